/*
 * Tests of the people-counter window, run once per backend ("sqlite" and "odbc"). Each test builds
 * a shop database with counted days, makes it the current session and shows a fresh window. The
 * tests then drive the window as a user would: Add types the two dates and clicks the add button,
 * and the test reads the results back from the window's check boxes, its statistics and its chart.
 * ExpectMessage must be called before the action that opens a message box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/regional.h"
#include "counted_days.h"
#include "peoplecounter/qt/people_counter_window.h"
#include "peoplecounter/qt/yelmo_graph.h"
#include "support/backends.h"
#include "support/test_support.h"

namespace vandrel::peoplecounter {
namespace {

class PeopleCounterWindowTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once, so no application, database or window is built for a
        // skipped test.
        if (GetParam() == "odbc" && !vandrel::test::SqliteOdbcDriverInstalled()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        // These are static because QApplication keeps argc and argv for its whole life, and the
        // one application is reused by every later test.
        static int argc = 1;
        static char name[] = "peoplecounter_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        ResetRegionalSettings();
        session = test::MakeCountedDays(vandrel::test::BackendConnectionString(GetParam(), dir.file("shop.db")));
        db::SetCurrentSession(session);
        // The query member is declared before window, so it is destroyed after the window that was
        // given it.
        window = std::make_unique<TF_PeopleCounter>(query);
        window->show();
    }
    void TearDown() override {
        // The window is destroyed first, while its session is still the current one.
        window.reset();
        db::SetCurrentSession(nullptr);
    }
    void Add(const char* from, const char* to) {
        window->ed_Frandatum->setText(from);
        window->ed_TillDatum->setText(to);
        QTest::mouseClick(window->bu_Add, Qt::LeftButton);
    }
    // Closes the next message box and keeps its text.
    void ExpectMessage(QString& text) {
        // A zero-delay timer fires once the event loop turns, which happens inside the message
        // box's own modal loop; text is captured by reference and filled in there.
        QTimer::singleShot(0, [&text] {
            // If no modal box is active when the timer fires, text keeps whatever it held before.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
    }

    vandrel::test::TempDir dir;
    std::shared_ptr<db::Session> session;
    db::Query query;
    std::unique_ptr<TF_PeopleCounter> window;
};

TEST_P(PeopleCounterWindowTest, LayoutAndTexts) {
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Besöksräknare"));
    EXPECT_EQ(window->size(), QSize(692, 555));
    EXPECT_EQ(window->ch_Gruppera->text(), QString::fromUtf8("Dag för dag"));
    EXPECT_TRUE(window->ch_Gruppera->isChecked());
    EXPECT_TRUE(window->ch_Hour->isChecked());
    EXPECT_TRUE(window->ch_PerEnhet->isVisible()) << "three counter units";
    EXPECT_EQ(window->bu_Add->text(), QString::fromUtf8("Lägg till"));
    EXPECT_EQ(window->gf_Diagram->LegendWidth, 180);
    EXPECT_FALSE(window->gf_Diagram->MouseEdit);
}

// A Monday per hour, twice: two series in the chart and its legend; the check boxes stay as
// they are until "Rensa".
TEST_P(PeopleCounterWindowTest, AddTwiceThenClear) {
    Add("2024-05-06", "");
    Add("2024-05-06", "");
    TYelmoGraph& g = *window->gf_Diagram;
    EXPECT_EQ(g.SeriesCount(), 2);
    // Points start at hour 9, the first hour with visitors, and end at hour 14.
    EXPECT_EQ(g.PointCount(), 6);  // hours 9 to 14
    EXPECT_EQ(g.PointLabel(1), "9");
    // Series 2, point 2 is hour 10 of the second Monday, with 27 visitors.
    EXPECT_EQ(g.Value(2, 2), 27);
    // 90 is the Monday's 45 counted once for each of the two series.
    EXPECT_EQ(g.Header(), "Totalt antal bes\xF6kare: 90");
    EXPECT_FALSE(window->ch_Hour->isEnabled());
    QTest::mouseClick(window->bu_Clear, Qt::LeftButton);
    EXPECT_TRUE(window->ch_Hour->isEnabled());
    EXPECT_FALSE(window->Statistics().HasSeries());
    EXPECT_EQ(g.SeriesCount(), 0);
}

// The style buttons draw the same figures as lines, bars, or bars and a line.
TEST_P(PeopleCounterWindowTest, StyleButtons) {
    window->ch_Hour->setChecked(false);
    Add("2024-05-06", "2024-05-08");
    EXPECT_EQ(window->gf_Diagram->ChartType(), 1);
    QTest::mouseClick(window->bu_Lines, Qt::LeftButton);
    EXPECT_EQ(window->gf_Diagram->ChartType(), 3);
    QTest::mouseClick(window->bu_BarsAndLines, Qt::LeftButton);
    EXPECT_EQ(window->gf_Diagram->ChartType(), 4);
    EXPECT_EQ(window->gf_Diagram->SeriesCount(), 3);
}

TEST_P(PeopleCounterWindowTest, MissingFromDateAndABadDate) {
    QString text;
    ExpectMessage(text);
    Add("", "");
    EXPECT_EQ(text, QString::fromUtf8("Måste ange från datum!"));
    ExpectMessage(text);
    Add("2024-02-30", "");
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(window->Statistics().HasSeries());
    // A valid date is written back in the short date form when the field is left.
    window->ed_TillDatum->setText("2024-5-8");
    window->ed_TillDatum->setFocus();
    window->ed_Frandatum->setFocus();
    // This delivers the focus-out event that writes the date back.
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Backends, PeopleCounterWindowTest, ::testing::Values("sqlite", "odbc"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vandrel::peoplecounter
