/*
 * A self-drawn chart widget that holds a table of up to kMaxSeries series by kMaxPoints values,
 * each addressed from 1. The setters store values and texts. Rescale scans the whole table to
 * choose the y step, the zero row, the used series and point counts and the averages, then draws.
 * DrawGraph paints into the cached image_, which paintEvent only copies to the screen. Draw serves
 * both the screen and PrintOn; PrintOn swaps in page-based layout fields and restores them
 * afterwards. The ShowAs calls restore the step, steps and zero that the last Draw saved.
 */
#include "peoplecounter/qt/yelmo_graph.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/codec.h"
#include "common/paths.h"
#include "common/regional.h"
#include "ui/ui.h"

namespace vandrel::peoplecounter {

// Non-finite input gives 0 and the result is clamped to the int range; under the default rounding
// mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::nearbyint(value);  // the default rounding: halves to even
    return static_cast<int>(std::clamp(r, -2147483647.0, 2147483647.0));
}

namespace {

// Every header, axis, legend and label text is cut to at most 70 bytes.
constexpr std::size_t kTextLimit = 70;
std::string Cut(const std::string& text) { return text.substr(0, std::min(text.size(), kTextLimit)); }
QString Q(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

// The colours a colour file names, beside "$00BBGGRR".
QColor NamedColour(const std::string& name, bool& known) {
    // A name matches a table entry case-insensitively and at the exact same length. A "$" followed
    // by eight hex digits is read with its low byte as red, so "$000000FF" gives pure red.
    static const std::pair<const char*, QRgb> kNames[] = {
        {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000}, {"clOlive", 0x808000},
        {"clNavy", 0x000080},  {"clPurple", 0x800080}, {"clTeal", 0x008080},  {"clGray", 0x808080},
        {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},   {"clLime", 0x00FF00},  {"clYellow", 0xFFFF00},
        {"clBlue", 0x0000FF},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF}, {"clWhite", 0xFFFFFF},
    };
    known = true;
    for (const auto& [n, rgb] : kNames)
        if (name.size() == std::strlen(n) && strncasecmp(name.c_str(), n, name.size()) == 0) return QColor(rgb);
    if (name.size() == 9 && name[0] == '$') {
        char* end = nullptr;
        const unsigned long bgr = std::strtoul(name.c_str() + 1, &end, 16);
        // The rest of the string must all be hex; otherwise known ends false and an invalid QColor
        // comes back.
        if (end && *end == '\0') return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }
    known = false;
    return {};
}

const char* DefaultColourName(int index) {
    switch (index) {
        // Index -1 is the chart background, -2 the value box background and 0 the ink. Series
        // indices without a case here fall back to a grey.
        case -2: case -1: return "clWhite";
        case 0: case 9: return "clBlack";
        case 1: return "clLime";
        case 2: return "clBlue";
        case 3: return "clRed";
        case 4: return "clGreen";
        case 5: return "clMaroon";
        case 6: return "clOlive";
        case 7: return "clSilver";
        case 8: return "clTeal";
        case 10: return "clAqua";
        default: return "$00888888";
    }
}

std::string ValueText(double v) {
    // Fixed with three decimals; the exponent form once the integer part passes 7 digits.
    char text[64];
    // The regional decimal separator then replaces the point in both forms, so 1234.5 becomes
    // "1234,500" where the separator is a comma.
    std::snprintf(text, sizeof text, std::fabs(v) >= 1e8 ? "%.3E" : "%.3f", v);
    std::string s = text;
    std::replace(s.begin(), s.end(), '.', Regional().decimalSeparator);
    return s;
}

}  // namespace

// One drawing: the painter, whether it goes to paper, and the geometry of the plot.
struct TYelmoGraph::Canvas {
    QPainter& p;
    bool printing;
    // pw is the width of one point column, sh the height of one y step, and B the y of the zero
    // line; Draw fills them in before anything uses them.
    int pw = 1, sh = 1, B = 0;  // point width, step height, zero line

    // The background is opaque white, so text drawn over grid lines hides the lines behind it.
    void Fonted(const QString& family, int size, const QColor& colour) {
        QFont f(family);
        f.setPointSize(size);
        p.setFont(f);
        p.setPen(colour);
        p.setBackground(Qt::white);
        p.setBackgroundMode(Qt::OpaqueMode);
    }
    int TextWidth(const QString& s) const { return p.fontMetrics().horizontalAdvance(s); }
    int TextHeight(const QString& s) const { return p.fontMetrics().boundingRect(s).height(); }
    int LineHeight() const { return p.fontMetrics().height(); }
    // y is the top of the text: the ascent plus one pixel turns it into the baseline that drawText
    // expects.
    void TextOut(int x, int y, const QString& s) { p.drawText(x, y + 1 + p.fontMetrics().ascent(), s); }
    void Centred(int x, int y, const QString& s) { TextOut(x - RoundHalfEven(TextWidth(s) / 2.0), y, s); }
    void RightCentred(int x, int y, const QString& s) {
        // The text ends at x and is centred vertically on y.
        TextOut(x - TextWidth(s), y - RoundHalfEven(LineHeight() / 2.0) - 1, s);
    }
    // A filled rectangle in the manner of the platform's canvas: right and bottom edges out.
    void Rect(int x1, int y1, int x2, int y2, const QColor& fill, const QColor* outline) {
        // The corners are normalised and the right and bottom edges left out, so Rect(0,0,10,5)
        // fills pixels 0 to 9 across and 0 to 4 down. The outline sits inside that area.
        const QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                              QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
        p.fillRect(r, fill);
        if (outline) {
            p.setPen(QPen(*outline, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    void Line(int x1, int y1, int x2, int y2, const QColor& colour, int width,
              Qt::PenStyle style = Qt::SolidLine) {
        p.setPen(QPen(colour, width, style));
        p.drawLine(x1, y1, x2, y2);
    }
};

// Sample data in four series of 25 points fills the table, so an unused widget shows a chart;
// owners call Clear before giving it real values.
TYelmoGraph::TYelmoGraph(QWidget* parent) : QWidget(parent) {
    resize(25, 25);
    Clear();
    header_ = "Header";
    xAxisText_ = "x-axis header";
    legends_.fill("Series Legend");
    for (int p = 1; p <= 25; ++p) {
        SetValue(1, p, 3.65 * p);
        SetValue(2, p, 0.5 * p);
        SetValue(3, p, 100 - 3 * p);
        SetValue(4, p, (p % 3) * 13.2);
    }
    image_ = QImage(25, 25, QImage::Format_RGB32);
    Rescale();
}

// Clear resets the values, texts and scale fields and sets the point labels back to "1", "2" and
// so on. It neither draws nor touches type_, the image or the public style fields.
void TYelmoGraph::Clear() {
    negatives_ = false;
    header_.clear();
    xAxisText_.clear();
    for (auto& t : legends_) t.clear();
    for (auto& t : shortTexts_) t.clear();
    series_ = 1;
    points_ = 0;
    steps_ = DefaultYLegends;
    zero_ = 0;
    step_ = 1;
    for (auto& s : values_) s.fill(0);
    averages_.fill(0);
    for (int p = 0; p < kMaxPoints; ++p) pointLabels_[p] = std::to_string(p + 1);
}

void TYelmoGraph::SetValue(int series, int point, double value) {
    if (series < 1 || series > kMaxSeries || point < 1 || point > kMaxPoints) return;
    // negatives_ is only a hint here; Rescale sets it again from the real minimum.
    if (value <= -1) negatives_ = true;
    values_[series - 1][point - 1] = value;
    Redraw();
}

void TYelmoGraph::SetHeader(const std::string& text) { header_ = Cut(text); Redraw(); }
void TYelmoGraph::SetXAxisText(const std::string& text) { xAxisText_ = Cut(text); Redraw(); }

void TYelmoGraph::SetSeriesText(int series, const std::string& legend, const std::string& shortText) {
    if (series < 1 || series > kMaxSeries) return;  // outside the table: nothing to name
    legends_[series - 1] = Cut(legend);
    shortTexts_[series - 1] = Cut(shortText);
    Redraw();
}

void TYelmoGraph::SetPointLabel(int point, const std::string& text) {
    if (point < 1 || point > kMaxPoints) return;
    pointLabels_[point - 1] = Cut(text);
    Redraw();
}

void TYelmoGraph::ComputeYLabels() {
    for (int k = 1; k <= static_cast<int>(yLabels_.size()); ++k)
        yLabels_[k - 1] = std::to_string(RoundHalfEven((k - zero_ - 1) * step_));
}

void TYelmoGraph::Rescale() {
    type_ = DefaultGraphType;
    // Unfilled cells are 0 and are scanned too, so unless every cell is filled, min is at most 0
    // and max at least 0.
    double min = 99999999, max = -99999999;
    int lastPoint = 0, lastSeries = 0;
    for (int s = 1; s <= kMaxSeries; ++s)
        for (int p = 1; p <= kMaxPoints; ++p) {
            const double v = values_[s - 1][p - 1];
            min = std::min(min, v);
            max = std::max(max, v);
            if (v != 0) {
                lastPoint = std::max(lastPoint, p);
                lastSeries = std::max(lastSeries, s);
            }
        }
    const int legends = std::max(1, DefaultYLegends);
    // For instance a maximum of 200 over ten legends gives step_ round(22.0) = 22, leaving a tenth
    // of headroom above the tallest value.
    step_ = RoundHalfEven(max * 1.1 / legends);
    if (type_ == 2) step_ = RoundHalfEven((max + min) / 1.9 / legends * lastSeries);
    negatives_ = false;
    // With negatives the step spans max minus min, the chart switches to lines, and zero_ counts
    // the steps below zero: min -30 and max 70 over ten legends give step_ 11 and zero_
    // round(2.73) = 3.
    if (min < 0) {
        negatives_ = true;
        step_ = RoundHalfEven((max - min) * 1.1 / legends);
        if (step_ == 0) step_ = 1;
        type_ = 3;
        zero_ = RoundHalfEven(-min / step_);
    }
    // A zero step happens when the values are tiny, for example a maximum of 4 over ten legends.
    // Then each step is 1 and steps_ becomes max times lastSeries, at least 1.
    if (step_ == 0) {
        step_ = 1;
        steps_ = RoundHalfEven(max * lastSeries);
        if (steps_ == 0) steps_ = 1;
    }
    // series_ and points_ become the highest series and point that hold a nonzero value, so
    // trailing all-zero series and points are not drawn.
    series_ = lastSeries;
    points_ = lastPoint;
    ComputeYLabels();
    for (int p = 1; p <= kMaxPoints; ++p) {
        double sum = 0;
        for (int s = 1; s <= kMaxSeries; ++s) sum += values_[s - 1][p - 1];
        // The sum covers every series, but it is divided by series_, the count of used series.
        averages_[p - 1] = series_ != 0 ? sum / series_ : 0;
    }
    DrawGraph();
}

QColor TYelmoGraph::SeriesColor(int index) const {
    bool known = false;
    const std::string value =
        colours_.Read("Scheme" + std::to_string(ColorScheme), std::to_string(index), DefaultColourName(index));
    QColor c = NamedColour(value, known);
    if (!known) c = NamedColour(DefaultColourName(index), known);
    return c;
}

void TYelmoGraph::DrawGraph() {
    // The colours are read again from KELPORT.INI in the program directory on every draw, so edits
    // to the file show at the next redraw.
    colours_ = IniFile::Load(WithTrailingBackslash(ProgramPath()) + "KELPORT.INI");
    if (image_.isNull()) image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    {
        QPainter painter(&image_);
        // The painter's scope ends before update, so the image is complete when paintEvent copies
        // it.
        Draw(painter, false);
    }
    update();
}

void TYelmoGraph::Draw(QPainter& painter, bool printing) {
    Canvas c{painter, printing};
    const QColor background = SeriesColor(-1), ink = SeriesColor(0);
    // The background rectangle covers the whole layout, legend strip included, and wipes the
    // previous drawing.
    c.Rect(0, 0, 3 * left_ + width_ + LegendWidth, 5 * top_ + height_, background, &background);

    // steps_, points_ and series_ are clamped to the table sizes here because later loops index
    // yLabels_, values_ and the labels with them.
    if (steps_ > kMaxYLabels) steps_ = kMaxYLabels;
    if (steps_ <= 0) steps_ = 1;
    points_ = std::clamp(points_, 0, kMaxPoints);
    series_ = std::clamp(series_, 0, kMaxSeries);
    if (step_ == 0) step_ = 1;

    if (!printing) {
        // The header's height decides where the plot starts; its bottom stays where it was.
        c.Fonted("Arial", HeaderFontSize, HeaderFontColor);
        const int newTop = c.TextHeight("Mg") + 8;
        height_ += top_ - newTop;
        top_ = newTop;
    }
    ComputeYLabels();
    const int keptZero = zero_;
    // Stacked (2) and percentage (5) charts draw from zero row 0; the saved values let a later
    // ShowAs call bring back the real scale.
    if (type_ == 2 || type_ == 5) {
        savedZero_ = zero_;
        zero_ = 0;
    } else {
        savedZero_ = zero_;
    }
    savedStep_ = step_;
    savedSteps_ = steps_;
    // The percentage chart uses a fixed scale of 0 to 100 in ten steps.
    if (type_ == 5) {
        step_ = 10;
        steps_ = 10;
        for (int k = 1; k <= 11; ++k) yLabels_[k - 1] = std::to_string((k - 1) * 10);
    }
    // The deviation chart centres zero among the steps; the kept value is put back after the
    // series are drawn.
    if (type_ == 9) zero_ = steps_ / 2;

    c.Fonted("Arial", AxisFontSize, AxisFontColor);
    // Each point gets one column and there is one spare: a width_ of 600 with left_ 40 and 27
    // points gives pw round(560/28) = 20.
    c.pw = std::max(1, RoundHalfEven(double(width_ - left_) / (points_ + 1)));
    c.sh = std::max(1, RoundHalfEven(double(height_) / (steps_ + 1)));
    // B lies steps_ - zero_ rows below top_, so the zero_ rows for negative values sit beneath it.
    c.B = top_ + (steps_ - zero_) * c.sh;
    const int right = left_ + (points_ + 1) * c.pw;

    c.Line(left_, top_, left_, top_ + (steps_ + 1) * c.sh, ink, AxisLineWidth);
    if (type_ != 9) {
        for (int k = 1; k <= steps_ + 1; ++k) {
            const int y = c.B - (k - zero_ - 1) * c.sh;
            c.p.setPen(AxisFontColor);
            c.RightCentred(left_ - 3, y, Q(yLabels_[k - 1]));
            c.Line(left_, y, right, y, ink, 1, Qt::DotLine);
        }
        c.Line(left_, c.B, right, c.B, ink, AxisLineWidth);
    }

    DrawLabelsAndLegends(c);

    c.Fonted("Arial", HeaderFontSize, HeaderFontColor);
    c.Centred(left_ + RoundHalfEven(width_ / 2.0), top_ - c.TextHeight(Q(header_)) - 2, Q(header_));
    c.Fonted("Arial", AxisFontSize, AxisFontColor);
    const int axisTextHeight = c.TextHeight(Q(xAxisText_));
    // The axis text goes under the plot's bottom edge when there are negatives or a deviation
    // chart, and otherwise under the zero line.
    const int axisTextY = (negatives_ || type_ == 9) ? top_ + height_ + axisTextHeight : c.B + axisTextHeight;
    c.Centred(left_ + RoundHalfEven(width_ / 2.0), axisTextY, Q(xAxisText_));

    DrawSeries(c);
    if (type_ == 9) zero_ = keptZero;
    // The unsupported-type message comes only after the drawing has been done.
    if (type_ <= 0 || type_ >= 10) ui::CurrentUi().ShowMessage(ui::MessageKind::Information, "DefaultGraphType not supported");
}

void TYelmoGraph::DrawSeries(Canvas& c) {
    const double step = step_ != 0 ? step_ : 1;
    // y converts a value into v/step steps of sh pixels above the zero line B.
    auto y = [&](double v) { return c.B - RoundHalfEven(v / step * c.sh); };
    const QColor ink = SeriesColor(0);
    auto bar = [&](int x1, int y1, int x2, int y2, int colour) {
        if (y1 == y2 || x1 == x2) return;  // a bar of no height leaves no mark
        const QColor fill = SeriesColor(colour);
        // On screen a bar is outlined in its own fill colour; on paper it is filled only.
        c.Rect(x1, y1, x2, y2, fill, c.printing ? nullptr : &fill);
    };
    auto polyline = [&](int s, auto value) {
        QPen pen(s == 0 ? ink : SeriesColor(s), ThickLineWidth);
        c.p.setPen(pen);
        for (int p = 2; p <= points_; ++p)
            c.p.drawLine(left_ + (p - 1) * c.pw, y(value(p - 1)), left_ + p * c.pw, y(value(p)));
    };
    auto markers = [&](int s) {
        c.p.setPen(QPen(SeriesColor(s), 1));
        c.p.setBrush(Qt::NoBrush);
        for (int p = 1; p <= points_; ++p) {
            const int x0 = left_ + p * c.pw, y0 = y(values_[s - 1][p - 1]);
            const QPoint diamond[] = {{x0, y0 - markerSize_}, {x0 + markerSize_, y0}, {x0, y0 + markerSize_}, {x0 - markerSize_, y0}};
            c.p.drawPolygon(diamond, 4);
        }
    };

    switch (type_) {
        case 1:
        case 4: {
            // One series gets a slot of pw/1.1; more series share pw/(series+0.5). With pw 20 and
            // three series each slot is 6 pixels, and the group starts half a column left of the
            // point.
            const int slot = std::max(1, series_ == 1 ? RoundHalfEven(c.pw / 1.1) : RoundHalfEven(c.pw / (series_ + 0.5)));
            for (int s = 1; s <= series_; ++s)
                for (int p = 1; p <= points_; ++p) {
                    const int x = left_ + p * c.pw - RoundHalfEven(c.pw / 2.0);
                    bar(x + (s - 1) * slot, y(values_[s - 1][p - 1]), x + s * slot, c.B, s);
                }
            // Type 4 adds the per-point average as a line in the ink colour.
            if (type_ == 4) polyline(0, [&](int p) { return averages_[p - 1]; });
            break;
        }
        case 2:
        case 5: {
            // Plots 201 pixels wide or more leave 3 pixels between stacks, and narrower plots 1.
            const int gap = width_ >= 201 ? 3 : 1;
            for (int p = 1; p <= points_; ++p) {
                double pointSum = 0;
                for (int s = 1; s <= series_; ++s) pointSum += values_[s - 1][p - 1];
                double below = 0;
                for (int s = 1; s <= series_; ++s) {
                    double v = values_[s - 1][p - 1];
                    // In the percentage chart each value becomes its share of the point's total,
                    // and a zero total gives 0.
                    if (type_ == 5) v = pointSum != 0 ? v / pointSum * 100 : 0;
                    const int x = left_ + p * c.pw - RoundHalfEven(c.pw / 2.0);
                    // Each segment runs from the running total below it up to that total plus its
                    // own value, so the series stack in order.
                    bar(x, y(below + v), left_ + (p + 1) * c.pw - RoundHalfEven(c.pw / 2.0) - gap, y(below), s);
                    below += v;
                }
            }
            break;
        }
        // Type 3 draws lines only; type 7 adds a diamond at each value.
        case 3:
        case 7:
            for (int s = 1; s <= series_; ++s) {
                polyline(s, [&](int p) { return values_[s - 1][p - 1]; });
                if (type_ == 7) markers(s);
            }
            break;
        case 8:
            for (int s = 1; s <= series_; ++s) markers(s);
            break;
        // The pie uses only the first series, over a shadow disc offset by 2 pixels. drawPie takes
        // sixteenths of a degree, so values 1 and 3 give spans of 90 and 270 degrees.
        case 6: {
            const int d = std::max(1, std::min(width_, height_));
            const int x = width_ >= height_ ? left_ + RoundHalfEven((width_ - height_) / 2.0) : left_;
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(ink);
            c.p.drawEllipse(x + 2, top_ + 2, d, d);
            double total = 0;
            for (int p = 1; p <= points_; ++p) total += values_[0][p - 1];
            if (total != 0) {
                double angle = 90;  // twelve o'clock, then counter-clockwise
                for (int p = 1; p <= points_; ++p) {
                    const double span = values_[0][p - 1] / total * 360;
                    c.p.setBrush(SeriesColor(p));
                    c.p.drawPie(x, top_, d, d, RoundHalfEven(angle * 16), RoundHalfEven(span * 16));
                    angle += span;
                }
            }
            break;
        }
        case 9: {
            // Deviation from each point's average, in columns of one step around a zero column.
            const int columns = steps_ + 1;
            const int cw = std::max(1, RoundHalfEven(double(width_ - left_) / columns));
            const int rowHeight = std::max(1, points_ > 0 ? RoundHalfEven(double(height_ - top_) / points_) : 1);
            // The zero column is column steps_/2; a negative deviation runs left of it, and Rect's
            // normalising handles the reversed corners.
            const int zeroX = left_ + (steps_ / 2) * cw;
            c.Fonted("Arial", AxisFontSize, AxisFontColor);
            for (int k = 0; k < columns; ++k) {
                const int x = left_ + k * cw;
                c.Line(x, top_, x, top_ + height_, ink, 1, Qt::DotLine);
                c.Centred(x, top_ + height_ + 2, QString::number(RoundHalfEven((k - steps_ / 2) * step)));
            }
            c.Line(left_, top_, left_ + columns * cw, top_, ink, 1);
            c.Line(left_, top_ + height_, left_ + columns * cw, top_ + height_, ink, 1);
            c.Line(zeroX, top_, zeroX, top_ + height_, ink, AxisLineWidth);
            const int barHeight = std::max(1, rowHeight / std::max(1, series_));
            for (int p = 1; p <= points_; ++p)
                for (int s = 1; s <= series_; ++s) {
                    // The deviation is converted to pixels as steps of width cw: with step 10, cw
                    // 30 and a value 5 above its average, the bar is 15 pixels long.
                    const double deviation = (values_[s - 1][p - 1] - averages_[p - 1]) / step * cw;
                    const int y0 = top_ + (p - 1) * rowHeight + (s - 1) * barHeight;
                    bar(zeroX, y0, zeroX + RoundHalfEven(deviation), y0 + barHeight, s);
                }
            break;
        }
        default:
            break;
    }
    c.p.setPen(ink);
}

void TYelmoGraph::DrawLabelsAndLegends(Canvas& c) {
    c.Fonted("Arial", LegendFontSize, LegendFontColor);
    // chars is how many digit widths fit the legend, minus 3 when it lies between 4 and 34: a
    // LegendWidth of 180 with 7-pixel digits gives 26, then 23.
    const int one = std::max(1, c.TextWidth("1"));
    int chars = RoundHalfEven(double(LegendWidth) / one);
    if (chars > 3 && chars < 35) chars -= 3;
    chars = std::max(0, chars);
    const int h = RoundHalfEven(c.TextHeight("Mg") * 1.1);
    const int legendX = left_ + width_;
    const QColor ink = SeriesColor(0), box = SeriesColor(-1);

    // Any label over 9 bytes, or a deviation chart, puts numbers on the axis and lists the labels
    // in a point legend instead.
    bool longLabels = type_ == 9;
    for (int p = 1; p <= points_; ++p) longLabels = longLabels || pointLabels_[p - 1].size() > 9;
    // The labels sit under the plot when there are negatives, and otherwise under the zero line.
    const int labelRow = negatives_ ? height_ + 3 : c.B + 2;
    int shift = 0;

    c.Fonted("Arial", AxisFontSize, AxisFontColor);
    auto labelUnder = [&](int point, const QString& text) { c.Centred(left_ + point * c.pw, labelRow, text); };
    if (longLabels) {
        // Numbers on the axis, the labels in a point legend.
        if (type_ == 9) {
            const int r = std::max(1, points_ > 0 ? RoundHalfEven(double(height_ - top_) / points_) : 1);
            for (int k = 1; k <= points_; ++k) c.RightCentred(left_ - 2, top_ + (k - 1) * r + r / 2, QString::number(k));
        } else if (points_ >= 50) {
            // With 50 points or more only every tenth point is labelled: 10, 20, and so on.
            for (int i = 1; i <= points_ / 10; ++i) labelUnder(10 * i, QString::number(10 * i));
        } else {
            for (int k = 1; k <= points_; ++k) labelUnder(k, QString::number(k));
        }
        if (ShowLegend) {
            c.Fonted("Arial", LegendFontSize, LegendFontColor);
            c.Rect(legendX + 6, top_ - h + 10, legendX + LegendWidth + 6, top_ + (points_ - 1) * h + 11, ink, nullptr);
            c.Rect(legendX + 3, top_ - h + 7, legendX + LegendWidth + 3, top_ + (points_ - 1) * h + 8, box, &ink);
            for (int k = 1; k <= points_; ++k)
                c.TextOut(legendX + 7, top_ + (k - 2) * h + 7,
                          QString::number(k) + "." + Q(pointLabels_[k - 1].substr(0, chars)));
            // shift moves the series legend below the point legend, with a little more space on
            // paper than on screen.
            shift = points_ * h + (c.printing ? 17 : 12);
        }
    } else {
        c.p.setPen(ink);
        if (points_ >= 50) {
            for (int i = 1; i <= points_ / 10; ++i) labelUnder(10 * i, Q(pointLabels_[10 * i - 1]));
        } else {
            for (int k = 1; k <= points_; ++k) labelUnder(k, Q(pointLabels_[k - 1]));
        }
    }

    // A single series gets no series legend.
    if (series_ != 1 && ShowLegend) {
        c.Fonted("Arial", LegendFontSize, LegendFontColor);
        const int swatch = c.TextWidth("12");
        // A shadow in the ink colour, 3 pixels down and right, is drawn first; the box and its
        // entries then cover most of it.
        c.Rect(legendX + 6, top_ + shift + 6, legendX + LegendWidth + 6, top_ + series_ * h + shift + 11, ink, nullptr);
        c.Rect(legendX + 3, top_ + shift + 3, legendX + LegendWidth + 3, top_ + series_ * h + shift + 8, box, &ink);
        for (int s = 1; s <= series_; ++s) {
            const int ys = top_ + (s - 1) * h + shift + 7;
            const QColor colour = SeriesColor(s);
            c.Rect(legendX + 7, ys, legendX + 5 + swatch, ys + h - 2, colour, &colour);
            c.p.setPen(ink);
            c.TextOut(legendX + 7 + swatch, ys, QString::number(s) + "." + Q(legends_[s - 1].substr(0, chars)));
        }
    }
}

void TYelmoGraph::ResizeGraph() {
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // Both sizes are at least 10. With left_ 40, a LegendWidth of 180 and a 692-pixel widget,
    // width_ is 692 - 60 - 180 = 452.
    height_ = std::max(10, image_.height() - 2 * top_);
    width_ = ShowLegend ? RoundHalfEven(image_.width() - 1.5 * left_ - LegendWidth)
                        : RoundHalfEven(image_.width() - 0.5 * left_);
    width_ = std::max(10, width_);
    DrawGraph();
}

void TYelmoGraph::PrintOn(QPagedPaintDevice& printer) {
    // The layout fields are saved and restored, so printing leaves the screen layout unchanged
    // even when begin fails.
    const int keptLeft = left_, keptTop = top_, keptWidth = width_, keptHeight = height_, keptLegend = LegendWidth;
    colours_ = IniFile::Load(WithTrailingBackslash(ProgramPath()) + "KELPORT.INI");
    QPainter painter;
    if (painter.begin(&printer)) {
        const int pageWidth = painter.device()->width(), pageHeight = painter.device()->height();
        // The legend keeps the share of the page width that it had of the screen width.
        LegendWidth = RoundHalfEven(double(pageWidth) * LegendWidth / std::max(1, width_ + LegendWidth));
        left_ = RoundHalfEven(pageWidth * 0.08);
        top_ = RoundHalfEven(pageHeight * 0.1);
        width_ = RoundHalfEven(pageWidth - LegendWidth * 1.2) - left_;
        // The plot height is capped at its width.
        height_ = std::min(RoundHalfEven(pageHeight * 0.75), width_);
        Draw(painter, true);
        painter.end();
    }
    left_ = keptLeft;
    top_ = keptTop;
    width_ = keptWidth;
    height_ = keptHeight;
    LegendWidth = keptLegend;
}

bool TYelmoGraph::PrintGraph() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    PrintOn(printer);
    return true;
}

// Each ShowAs call restores the scale the last Draw saved, then selects bars (1), lines (3) or
// bars with an average line (4).
void TYelmoGraph::ShowAsBars() { zero_ = savedZero_; step_ = savedStep_; steps_ = savedSteps_; type_ = 1; DrawGraph(); }
void TYelmoGraph::ShowAsLines() { zero_ = savedZero_; step_ = savedStep_; steps_ = savedSteps_; type_ = 3; DrawGraph(); }
void TYelmoGraph::ShowAsBarsAndLines() { zero_ = savedZero_; step_ = savedStep_; steps_ = savedSteps_; type_ = 4; DrawGraph(); }

void TYelmoGraph::PointAndSeriesAt(int x, int& point, int& series) const {
    // The column layout is run backwards: the point is the nearest point column. In a bar chart
    // the offset inside that column picks the series slot, with the same slot widths as in
    // drawing.
    const int pw = RoundHalfEven(double(width_ - left_) / (points_ + 1));
    point = pw != 0 ? RoundHalfEven(double(x - left_) / pw) : 0;
    series = 0;
    if ((type_ == 1 || type_ == 4) && pw != 0) {
        const int o = RoundHalfEven(pw / 2.0) + x - (left_ + pw * point);
        const int slot = series_ == 1 ? RoundHalfEven(pw / 1.1) : RoundHalfEven(pw / (series_ + 0.5));
        if (slot != 0) series = series_ == 1 ? RoundHalfEven(double(o) / slot + 0.1) : RoundHalfEven(double(o) / slot + 0.5);
    }
    // 0 means no point or no series, and out-of-range results are turned into 0.
    if (point < 0 || point > points_) point = 0;
    if (series > series_ || series < 0) series = 0;
}

std::vector<std::string> TYelmoGraph::ValueBoxLines(int x, int y) const {
    // No box appears outside the plot, in the 5-pixel strip at its right edge, or on pie and
    // deviation charts.
    if (!(top_ < y && y < top_ + height_ && left_ < x && x < left_ + width_ + 10)) return {};
    if (x > left_ + width_ - 5 || type_ == 6 || type_ == 9) return {};
    int point = 0, series = 0;
    PointAndSeriesAt(x, point, series);
    if (point == 0) return {"No values here!"};
    // A hit on a bar gives point label, series legend and value. Otherwise the point label, a "-"
    // and one line per series follow.
    if (series != 0)
        return {pointLabels_[point - 1], legends_[series - 1], ValueText(values_[series - 1][point - 1])};
    std::vector<std::string> lines = {pointLabels_[point - 1], "-"};
    for (int k = 1; k <= series_; ++k)
        lines.push_back(std::to_string(k) + " : " + shortTexts_[k - 1] + "= " + ValueText(values_[k - 1][point - 1]));
    return lines;
}

void TYelmoGraph::DrawValueBox(int x, int y) {
    const std::vector<std::string> lines = ValueBoxLines(x, y);
    if (lines.empty()) return;
    QPainter painter(&image_);
    Canvas c{painter, false};
    c.Fonted("Arial", AxisFontSize, AxisFontColor);
    const int h = RoundHalfEven(c.TextHeight("No values here!") * 1.07);
    const QColor ink = SeriesColor(0);
    if (lines.size() == 1) {
        const int w = c.TextWidth("No values here!");
        c.Rect(x + 3, y + 3, x + w + 8, y + h + 3, ink, nullptr);
        c.Rect(x, y, x + w + 5, y + h, SeriesColor(-1), &ink);
        c.TextOut(x + 2, y, "No values here!");
    } else {
        int widest = std::max(c.TextWidth("No values here!"), c.TextWidth(Q(lines[0])));
        if (lines.size() == 3 && lines[1] != "-") widest = std::max(widest, c.TextWidth(Q(lines[1])));
        // The box is as wide as the widest of its first texts plus a fixed 125 pixels for the
        // values.
        const int bw = widest + 125;
        const int bh = static_cast<int>(lines.size()) * h + 4;
        c.Rect(x + 3, y + 3, x + bw + 3, y + bh + 3, ink, nullptr);
        c.Rect(x, y, x + bw, y + bh, SeriesColor(-2), &ink);
        for (std::size_t i = 0; i < lines.size(); ++i) c.TextOut(x + 2, y + static_cast<int>(i) * h, Q(lines[i]));
    }
    painter.end();
    // The box is drawn straight into the image, so the flag makes the mouse release redraw the
    // chart and erase it.
    infoBox_ = true;
    update();
}

void TYelmoGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

// The image is not rebuilt here; the owner has to call ResizeGraph, as the dialog does.
void TYelmoGraph::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void TYelmoGraph::mousePressEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
    // With MouseEdit on, a click above the plot edits the header and a click below it edits the
    // axis text. The chart is redrawn even when the dialog is cancelled.
    if (MouseEdit && (y < top_ || y > top_ + height_)) {
        std::string& text = y < top_ ? header_ : xAxisText_;
        bool ok = false;
        const QString entered = QInputDialog::getText(this, "YelmoGraph", Q(text) + "->", QLineEdit::Normal, Q(text), &ok);
        if (ok) text = Cut(Utf8ToCp1252(entered.toStdString()));
        DrawGraph();
        return;
    }
    if (!MouseInfo) return;
    downX_ = x;
    downY_ = y;
    dragLegend_ = false;
    if (!(top_ < y && y < top_ + height_ && left_ < x && x < left_ + width_ + 10)) return;
    // A press within 5 pixels of the plot's right edge starts dragging the border between plot and
    // legend.
    if (x > left_ + width_ - 5) {
        dragLegend_ = true;
        setCursor(Qt::SplitHCursor);
        return;
    }
    DrawValueBox(x, y);
}

void TYelmoGraph::mouseReleaseEvent(QMouseEvent* event) {
    unsetCursor();
    const int x = event->position().toPoint().x();
    if (dragLegend_) {
        // The border follows the mouse: a press at x 500 released at 460 widens the legend by 40
        // and narrows the plot by 40.
        LegendWidth += downX_ - x;
        width_ += x - downX_;
        DrawGraph();
    }
    if (infoBox_) {
        DrawGraph();
        infoBox_ = false;
    }
    dragLegend_ = false;
}

}  // namespace vandrel::peoplecounter
