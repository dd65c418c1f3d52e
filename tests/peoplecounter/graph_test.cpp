#include <gtest/gtest.h>

#include <QApplication>
#include <QPdfWriter>
#include <QTest>

#include "common/paths.h"
#include "peoplecounter/qt/yelmo_graph.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

// Under the leak checker: fontconfig keeps its cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel::peoplecounter {
namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "peoplecounter_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        graph = std::make_unique<TYelmoGraph>();
        graph->resize(700, 400);
        graph->ResizeGraph();
        graph->Clear();
    }
    std::vector<std::string> YLabels(int count) {
        std::vector<std::string> labels;
        for (int k = 1; k <= count; ++k) labels.push_back(graph->YLabel(k));
        return labels;
    }
    std::unique_ptr<TYelmoGraph> graph;
};

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(3.135), 3);
    EXPECT_EQ(RoundHalfEven(0.275), 0);
}

// The scale Rescale derives: type, counts, step, zero offset and y labels.
TEST_F(GraphTest, RescaleCases) {
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, double>> values;
        int type, series, points, steps, zero;
        double step;
        std::vector<std::string> firstLabels;
    };
    const Case cases[] = {
        {"all zero", {}, 1, 0, 0, 1, 0, 1, {"0", "1"}},
        {"maximum 57", {{1, 1, 57}, {1, 2, 10}}, 1, 1, 2, 20, 0, 3, {"0", "3", "6"}},
        {"maximum 5", {{1, 1, 5}}, 1, 1, 1, 5, 0, 1, {"0", "1", "2"}},
        {"three series of maximum 5", {{1, 1, 5}, {2, 1, 4}, {3, 1, 5}}, 1, 3, 1, 15, 0, 1, {"0", "1"}},
        {"a negative value", {{1, 1, 100}, {1, 2, -12}}, 3, 1, 2, 20, 2, 6, {"-12", "-6", "0", "6"}},
    };
    for (const Case& c : cases) {
        graph->Clear();
        for (const auto& [s, p, v] : c.values) graph->SetValue(s, p, v);
        graph->Rescale();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(graph->ChartType(), c.type);
        EXPECT_EQ(graph->SeriesCount(), c.series);
        EXPECT_EQ(graph->PointCount(), c.points);
        EXPECT_EQ(graph->StepCount(), c.steps);
        EXPECT_EQ(graph->ZeroOffset(), c.zero);
        EXPECT_EQ(graph->Step(), c.step);
        EXPECT_EQ(YLabels(static_cast<int>(c.firstLabels.size())), c.firstLabels);
    }
    // Maximum 57: the grid reaches 60 at its 21st line.
    graph->Clear();
    graph->SetValue(1, 1, 57);
    graph->Rescale();
    EXPECT_EQ(graph->YLabel(21), "60");
    EXPECT_EQ(graph->YLabel(31), "90");  // the drawing loop reads one label past 30
}

// Indices outside the table are ignored and texts are cut to 70 characters.
TEST_F(GraphTest, OutOfRangeIndicesAndLongTexts) {
    graph->SetValue(0, 1, 5);
    graph->SetValue(101, 1, 5);
    graph->SetValue(1, 101, 5);
    graph->SetSeriesText(0, "x", "y");
    graph->SetPointLabel(101, "x");
    graph->Rescale();
    EXPECT_EQ(graph->SeriesCount(), 0);
    graph->SetHeader(std::string(80, 'h'));
    EXPECT_EQ(graph->Header(), std::string(70, 'h'));
    // A narrow control draws without dividing by zero.
    graph->resize(3, 3);
    graph->SetValue(1, 1, 5);
    graph->ResizeGraph();
    graph->Rescale();
    EXPECT_GE(graph->PlotWidth(), 10);
}

// The value box: outside the points "No values here!", on the second of three bars that
// series' value, on a line chart every series.
TEST_F(GraphTest, ValueBox) {
    for (int s = 1; s <= 3; ++s) {
        for (int p = 1; p <= 4; ++p) graph->SetValue(s, p, s * 10 + p);
        graph->SetSeriesText(s, "Serie " + std::to_string(s), "S" + std::to_string(s));
    }
    graph->SetPointLabel(2, "tisdag");
    graph->Rescale();
    const int L = graph->PlotLeft(), W = graph->PlotWidth(), y = graph->PlotTop() + 20;
    const int pw = RoundHalfEven(double(W - L) / 5);
    const int slot = RoundHalfEven(pw / 3.5);
    EXPECT_EQ(graph->ValueBoxLines(L + pw / 2 - 3, y), std::vector<std::string>{"No values here!"});
    EXPECT_EQ(graph->ValueBoxLines(L + 4 * pw + pw / 2 + 3, y), std::vector<std::string>{"No values here!"});
    // The middle of the second bar of point 2.
    const int x = L + 2 * pw - RoundHalfEven(pw / 2.0) + slot + slot / 2;
    EXPECT_EQ(graph->ValueBoxLines(x, y), (std::vector<std::string>{"tisdag", "Serie 2", "22,000"}));
    graph->ShowAsLines();
    EXPECT_EQ(graph->ValueBoxLines(L + 2 * pw, y),
              (std::vector<std::string>{"tisdag", "-", "1 : S1= 12,000", "2 : S2= 22,000", "3 : S3= 32,000"}));
    // A press and release take the box away again.
    QTest::mousePress(graph.get(), Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, QPoint(x, y));
}

// Dragging the border between plot and legend 40 pixels to the left narrows the plot by 40
// and widens the legend by 40.
TEST_F(GraphTest, LegendBorderDrag) {
    graph->SetValue(1, 1, 5);
    graph->Rescale();
    const int width = graph->PlotWidth(), legend = graph->LegendWidth;
    const int x = graph->PlotLeft() + width - 2, y = graph->PlotTop() + 10;
    QTest::mousePress(graph.get(), Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(graph.get(), Qt::LeftButton, {}, QPoint(x - 40, y));
    EXPECT_EQ(graph->PlotWidth(), width - 40);
    EXPECT_EQ(graph->LegendWidth, legend + 40);
}

// Colours come from KELPORT.INI in the program directory, as "$00BBGGRR" or a name; what the
// file does not set keeps its default.
TEST_F(GraphTest, ColourSchemeFromTheColourFile) {
    test::TempDir dir;
    SetProgramPath(dir.path().string());
    test::WriteFile(dir.file("KELPORT.INI"), "[Scheme2]\r\n1=$000000FF\r\n2=clNavy\r\n3=nonsense\r\n");
    graph->ColorScheme = 2;
    graph->DrawGraph();
    EXPECT_EQ(graph->SeriesColor(1), QColor(0xFF, 0, 0));
    EXPECT_EQ(graph->SeriesColor(2), QColor(0, 0, 0x80));
    EXPECT_EQ(graph->SeriesColor(3), QColor(0xFF, 0, 0));      // clRed, the default
    EXPECT_EQ(graph->SeriesColor(11), QColor(0x88, 0x88, 0x88));
    EXPECT_EQ(graph->SeriesColor(-1), QColor(Qt::white));
    graph->ColorScheme = 1;
    graph->DrawGraph();
    EXPECT_EQ(graph->SeriesColor(1), QColor(0, 0xFF, 0));      // clLime
    SetProgramPath("");
}

// Bars are drawn in their series' colour; every chart type draws without fault; an unknown
// type says so.
TEST_F(GraphTest, DrawsEveryChartType) {
    for (int p = 1; p <= 12; ++p) {
        graph->SetValue(1, p, p * 3);
        graph->SetValue(2, p, 40 - p);
    }
    graph->Rescale();
    const QImage& image = graph->Image();
    int lime = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lime += image.pixelColor(x, y) == QColor(0, 0xFF, 0);
    EXPECT_GT(lime, 100);
    ui::RecordingUi ui;
    ui::SetCurrentUi(std::shared_ptr<ui::Ui>(&ui, [](ui::Ui*) {}));
    for (int type = 1; type <= 9; ++type) {
        graph->DefaultGraphType = type;
        graph->Rescale();
    }
    EXPECT_TRUE(ui.messages.empty());
    graph->DefaultGraphType = 10;
    graph->Rescale();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "DefaultGraphType not supported");
    ui::SetCurrentUi(nullptr);
}

// Printed on a PDF page: a PDF file, and the screen's geometry is as it was.
TEST_F(GraphTest, PrintsOnAPage) {
    graph->SetValue(1, 1, 5);
    graph->SetValue(2, 1, 7);
    graph->Rescale();
    const int width = graph->PlotWidth(), legend = graph->LegendWidth;
    test::TempDir dir;
    {
        QPdfWriter pdf(QString::fromStdString(dir.file("chart.pdf")));
        graph->PrintOn(pdf);
    }
    EXPECT_EQ(test::ReadFile(dir.file("chart.pdf")).substr(0, 4), "%PDF");
    EXPECT_EQ(graph->PlotWidth(), width);
    EXPECT_EQ(graph->LegendWidth, legend);
}

}  // namespace
}  // namespace vandrel::peoplecounter
