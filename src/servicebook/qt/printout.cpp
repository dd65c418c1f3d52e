/*
 * Draws the service record printout in design pixels (96 per inch, 718 wide) and scales it onto
 * the printable area of each page. PaintPrintoutPages scales the painter once, then fills pages in
 * a loop: every page gets the page header and the column header, only the first gets the title
 * band, then as many detail rows as fit above the footer, and the footer at the same height on
 * every page. PaintPrintout opens a painter on a paged device and hands it the device's newPage.
 * SavePrintoutPdf and PreviewPrintout give their device the same A4 layout and paint through
 * PaintPrintout.
 */
#include "servicebook/qt/printout.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

#include "common/codec.h"

namespace vandrel::servicebook {
namespace {

// Model texts are Windows-1252; they reach Qt by way of UTF-8.
QString Q(const std::string& cp1252) { return QString::fromUtf8(Cp1252ToUtf8(cp1252)); }

// The design is in pixels at 96 per inch on a band 718 pixels wide.
constexpr double kDesignWidth = 718;
// Band heights in design pixels; the detail rows share whatever height is left between the column
// header and the footer.
constexpr double kHeaderHeight = 107, kTitleHeight = 25, kColumnHeaderHeight = 49, kDetailHeight = 22,
                 kFooterHeight = 185;
const QColor kGrey(219, 219, 219);
// Left edges of the four tick columns, 19 pixels apart; the fourth column ends at the divider at
// 451, which is drawn separately.
const int kColumnLeft[4] = {375, 394, 413, 432};
// Left edges of the tick boxes; the first box sits one pixel right of its column line.
const int kBoxLeft[4] = {376, 394, 413, 432};

QFont Font(double pixels, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Arial"));
    // setPixelSize takes an int, so 13.33 becomes 13.
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Used by both the PDF writer and the preview printer, so both work out the same printable area
// and the same page breaks.
QPageLayout A4Layout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// The shop's mark: a wheel with spokes and a lightning stroke.
void DrawLogo(QPainter& p, const QRectF& r) {
    // Saved and restored so the antialiasing, pens and brush set here do not carry over to the
    // bands drawn next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    // Half the shorter side, less 4 so the 5-pixel ring stays inside r; for the 89 by 105 header
    // rectangle that gives 44.5 - 4 = 40.5.
    const double radius = std::min(r.width(), r.height()) / 2 - 4;
    p.setPen(QPen(QColor(40, 40, 40), 5));
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    for (int i = 0; i < 12; ++i) {
        QLineF spoke(c, c + QPointF(radius, 0));
        // Steps of 30 degrees give 12 spokes round the full circle.
        spoke.setAngle(i * 30);
        p.drawLine(spoke);
    }
    // The stroke is one closed six-point outline around the centre, its height following the
    // radius.
    QPainterPath bolt;
    bolt.moveTo(c + QPointF(6, -radius * 0.7));
    bolt.lineTo(c + QPointF(-10, 4));
    bolt.lineTo(c + QPointF(2, 4));
    bolt.lineTo(c + QPointF(-6, radius * 0.7));
    bolt.lineTo(c + QPointF(12, -6));
    bolt.lineTo(c + QPointF(0, -6));
    bolt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 139, 87));
    p.drawPath(bolt);
    p.restore();
}

void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, int flags = Qt::AlignLeft | Qt::AlignTop) {
    p.setFont(font);
    p.drawText(r, flags, text);
}

void PageHeader(QPainter& p, const PrintoutModel& m) {
    DrawLogo(p, QRectF(0, 0, 89, 105));
    p.setPen(Qt::black);
    Text(p, QRectF(96, 8, 440, 32), Q(m.title), Font(27, true));
    Text(p, QRectF(544, 0, 174, 16), Q(m.printedAt), Font(13.33));
    Text(p, QRectF(96, 40, 617, 24), Q(m.caption), Font(19, true, true));
    p.drawLine(QLineF(0, kHeaderHeight, kDesignWidth, kHeaderHeight));
}

void TitleBand(QPainter& p, const PrintoutModel& m, double top) {
    Text(p, QRectF(0, top + 4, kDesignWidth, 18), Q(m.bicycleLine), Font(13, true));
    p.drawLine(QLineF(0, top + kTitleHeight, kDesignWidth, top + kTitleHeight));
}

void ColumnHeader(QPainter& p, const PrintoutModel& m, double top) {
    // Four interval lines stacked inside the 49-pixel header, about 11 pixels apart.
    const int lineTops[4] = {0, 12, 23, 34};
    for (int k = 0; k < 4; ++k) Text(p, QRectF(0, top + lineTops[k], 370, 13), Q(m.intervalLines[k]), Font(11));
    for (int k = 0; k < 4; ++k) {
        Text(p, QRectF(kColumnLeft[k], top + 16, 19, 24), QString::number(k + 1), Font(19, true),
             Qt::AlignHCenter | Qt::AlignTop);
        p.drawLine(QLineF(kColumnLeft[k], top, kColumnLeft[k], top + kColumnHeaderHeight));
    }
    p.drawLine(QLineF(451, top, 451, top + kColumnHeaderHeight));
    Text(p, QRectF(455, top + 32, 260, 17), Q(m.actionsHeading), Font(13, true));
    p.drawLine(QLineF(0, top + kColumnHeaderHeight, kDesignWidth, top + kColumnHeaderHeight));
}

void DetailBand(QPainter& p, const PrintoutRow& row, double top) {
    const QRectF band(0, top, kDesignWidth, kDetailHeight);
    // The band is filled first, so the boxes, texts and column lines drawn after it stay visible
    // on the grey rows.
    p.fillRect(band, row.grey ? kGrey : Qt::white);
    p.setPen(Qt::black);
    Text(p, QRectF(1, top, 365, kDetailHeight), Q(row.text), Font(11), Qt::AlignLeft | Qt::AlignVCenter);
    for (int k = 0; k < 4; ++k) {
        // Columns without a box stay empty; a ticked box gets an "x" just to its right.
        if (!row.boxes[k].shown) continue;
        const QRectF box(kBoxLeft[k], top + 4, 9, 9);
        p.fillRect(box, Qt::white);
        p.drawRect(box);
        if (row.boxes[k].ticked) Text(p, QRectF(kBoxLeft[k] + 11, top, 8, 14), QStringLiteral("x"), Font(11, true));
    }
    Text(p, QRectF(456, top, 261, kDetailHeight), Q(row.comment), Font(11), Qt::AlignLeft | Qt::AlignVCenter);
    for (int x : kColumnLeft) p.drawLine(QLineF(x, top, x, top + kDetailHeight));
    p.drawLine(QLineF(451, top, 451, top + kDetailHeight));
}

// The footer is drawn at top = detailsEnd, so it sits at the bottom of every page however many
// rows the page holds.
void PageFooter(QPainter& p, const PrintoutModel& m, double top) {
    p.setPen(Qt::black);
    p.drawLine(QLineF(0, top, kDesignWidth, top));
    Text(p, QRectF(0, top + 18, 370, 20), Q(kPrintoutValuable), Font(16, true));
    Text(p, QRectF(0, top + 42, 369, 62), Q(kPrintoutKeepReceipt), Font(13), Qt::AlignLeft | Qt::TextWordWrap);
    Text(p, QRectF(0, top + 122, 373, 38), Q(kPrintoutNotCovered), Font(13), Qt::AlignLeft | Qt::TextWordWrap);
    const QRectF grey(379, top + 23, 337, 157);
    p.fillRect(grey, kGrey);
    Text(p, QRectF(387, top + 30, 325, 28), Q(kPrintoutServiced), Font(11), Qt::AlignLeft | Qt::TextWordWrap);
    const char* captions[3] = {kPrintoutMechanic, kPrintoutShop, kPrintoutDate};
    // Captions and values are paired by index.
    const std::string* values[3] = {&m.signatures, &m.shop, &m.dates};
    const int captionTops[3] = {66, 98, 130};
    for (int i = 0; i < 3; ++i) {
        Text(p, QRectF(387, top + captionTops[i], 90, 20), Q(captions[i]), Font(16));
        const QRectF box(480, top + captionTops[i] - 3, 217, 25);
        p.fillRect(box, Qt::white);
        p.drawRect(box);
        Text(p, box.adjusted(3, 0, -3, 0), Q(*values[i]), Font(11), Qt::AlignLeft | Qt::AlignVCenter);
    }
    Text(p, QRectF(1, top + 170, 370, 14), Q(m.scheduleName), Font(11));
}

}  // namespace

// False when the painter cannot start on the device; otherwise the result of ending the painter.
bool PaintPrintout(QPagedPaintDevice& device, const PrintoutModel& model) {
    QPainter p;
    if (!p.begin(&device)) return false;
    PaintPrintoutPages(p, p.viewport(), [&] { device.newPage(); }, model);
    return p.end();
}

void PaintPrintoutPages(QPainter& p, const QRect& area, const std::function<void()>& newPage,
                        const PrintoutModel& model) {
    // Design pixels onto the printable area of the page.
    const double scale = area.width() / kDesignWidth;
    // The page height in design pixels. For instance, an area of 2244 by 3271 gives scale 2244 /
    // 718 ≈ 3.125 and height ≈ 1046.7, so detailsEnd ≈ 861.7.
    const double pageHeight = area.height() / scale;
    p.scale(scale, scale);

    const double detailsEnd = pageHeight - kFooterHeight;
    std::size_t next = 0;
    bool first = true;
    // A do-while loop, so a model without rows still yields one page with header, column header
    // and footer.
    do {
        // newPage is called only between pages, never before the first.
        if (!first) newPage();
        PageHeader(p, model);
        double top = kHeaderHeight;
        if (first) {
            TitleBand(p, model, top);
            top += kTitleHeight;
        }
        ColumnHeader(p, model, top);
        top += kColumnHeaderHeight;
        // next carries over between pages. With detailsEnd ≈ 861.7, the first page's rows start at
        // 107 + 25 + 49 = 181 and (861.7 - 181) / 22 gives 30 rows; later pages start at 156 and
        // take 32.
        for (; next < model.rows.size() && top + kDetailHeight <= detailsEnd; ++next, top += kDetailHeight)
            DetailBand(p, model.rows[next], top);
        PageFooter(p, model, detailsEnd);
        first = false;
    } while (next < model.rows.size());
}

bool SavePrintoutPdf(const PrintoutModel& model, const QString& path) {
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setPageLayout(A4Layout());
    pdf.setCreator(QStringLiteral("Vandrel"));
    pdf.setTitle(QStringLiteral("SERVICESCHEMA"));
    // True only when painting ended without error and the file is then present at the path.
    return PaintPrintout(pdf, model) && QFile::exists(path);
}

void PreviewPrintout(const PrintoutModel& model, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(A4Layout());
    QPrintPreviewDialog preview(&printer, parent);
    // paintRequested runs for every preview refresh and for printing; capturing the model by
    // reference holds because exec blocks until the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&model](QPrinter* device) { PaintPrintout(*device, model); });
    // When no preview widget is found, the zoom stays at the dialog's default.
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) view->fitToWidth();
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

}  // namespace vandrel::servicebook
