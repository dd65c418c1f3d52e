#pragma once
// TYelmoGraph: the self-drawn chart of the people-counter window. Up to 100 series of 100
// points, grouped or stacked bars, lines, markers, a pie or deviation bars, with a header,
// y labels over a dotted grid, point labels, an x-axis text and a legend. Everything is
// drawn into an image that the control shows, or onto a printer page.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <string>

#include "common/ini.h"

class QPagedPaintDevice;
class QPainter;

namespace vandrel::peoplecounter {

class TYelmoGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSeries = 100;
    static constexpr int kMaxPoints = 100;
    static constexpr int kMaxYLabels = 30;

    explicit TYelmoGraph(QWidget* parent = nullptr);

    // Published properties: a change shows at the next drawing.
    int ColorScheme = 1;
    int DefaultGraphType = 1;
    int DefaultYLegends = 20;
    bool AutoUpdateGraph = false;
    bool MouseEdit = true;
    bool MouseInfo = true;
    bool ShowLegend = true;
    int LegendWidth = 150;
    int ThickLineWidth = 3;
    int AxisLineWidth = 3;
    int HeaderFontSize = 16;
    int LegendFontSize = 7;
    int AxisFontSize = 9;
    QColor HeaderFontColor{0x00, 0x00, 0x80};
    QColor LegendFontColor{0x00, 0x00, 0x80};
    QColor AxisFontColor{0x00, 0x00, 0x80};

    // Data and texts (Windows-1252). Indices run from 1; others are ignored.
    void Clear();
    void SetValue(int series, int point, double value);
    void SetHeader(const std::string& text);
    void SetXAxisText(const std::string& text);
    void SetSeriesText(int series, const std::string& legend, const std::string& shortText);
    void SetPointLabel(int point, const std::string& text);

    void Rescale();
    void DrawGraph();
    void ResizeGraph();
    // The platform's print dialog, then one page; false when cancelled.
    bool PrintGraph();
    // One page on a printer (or a PDF writer), without a dialog.
    void PrintOn(QPagedPaintDevice& printer);
    void ShowAsBars();
    void ShowAsLines();
    void ShowAsBarsAndLines();
    // The colour of an index: -2 value box, -1 background and legend boxes, 0 axes and
    // texts, 1 to 100 the series; from "KELPORT.INI" in the program directory when it has one.
    QColor SeriesColor(int index) const;

    // What the chart holds, for those who check it.
    int ChartType() const { return type_; }
    int PointCount() const { return points_; }
    int SeriesCount() const { return series_; }
    int StepCount() const { return steps_; }
    double Step() const { return step_; }
    int ZeroOffset() const { return zero_; }
    bool Negatives() const { return negatives_; }
    std::string YLabel(int k) const { return yLabels_.at(k - 1); }
    std::string PointLabel(int p) const { return pointLabels_.at(p - 1); }
    std::string Header() const { return header_; }
    double Value(int series, int point) const { return values_[series - 1][point - 1]; }
    double Average(int point) const { return averages_[point - 1]; }
    int PlotLeft() const { return left_; }
    int PlotTop() const { return top_; }
    int PlotWidth() const { return width_; }
    int PlotHeight() const { return height_; }
    const QImage& Image() const { return image_; }
    // The lines of the value box for a mouse press at (x, y); empty when none would show.
    std::vector<std::string> ValueBoxLines(int x, int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Canvas;
    void Draw(QPainter& painter, bool printing);
    void DrawSeries(Canvas& c);
    void DrawLabelsAndLegends(Canvas& c);
    void DrawValueBox(int x, int y);
    void Redraw() { if (AutoUpdateGraph) DrawGraph(); }
    void PointAndSeriesAt(int x, int& point, int& series) const;
    void ComputeYLabels();

    std::array<std::array<double, kMaxPoints>, kMaxSeries> values_{};
    std::array<double, kMaxPoints> averages_{};
    std::array<std::string, kMaxPoints> pointLabels_;
    std::array<std::string, kMaxYLabels + 1> yLabels_;  // room for every label the grid reads
    std::array<std::string, kMaxSeries> legends_, shortTexts_;
    std::string header_, xAxisText_;
    int type_ = 1, points_ = 0, steps_ = 20, series_ = 1, zero_ = 0;
    double step_ = 1;
    int left_ = 45, top_ = 40, width_ = 360, height_ = 250;
    int markerSize_ = 3;
    bool negatives_ = false;
    // The scale the style operations come back to.
    int savedZero_ = 0, savedSteps_ = 10;
    double savedStep_ = 1.0;

    QImage image_;
    IniFile colours_;
    bool dragLegend_ = false, infoBox_ = false;
    int downX_ = 0, downY_ = 0;
};

// rnd: the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace vandrel::peoplecounter
