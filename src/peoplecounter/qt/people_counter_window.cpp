/*
 * A modal dialog where the user types or picks a date range, adds that period's visitor counts to
 * a chart, and redraws the chart as bars, lines or both. OnAdd checks both date fields through
 * CheckDateField and hands their texts to the VisitorStatistics member. DrawChart then copies the
 * resulting ChartData into the graph widget, which rescales and draws it. lastChart_ and style_
 * let a style button redraw the last chart without reading data again. OnClear resets the
 * statistics and the graph and unlocks the option boxes.
 */
#include "peoplecounter/qt/people_counter_window.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "common/codec.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/paths.h"
#include "common/regional.h"
#include "dialogs/calendar_dialog.h"
#include "host/export_window.h"
#include "peoplecounter/qt/yelmo_graph.h"
#include "saft/saft_sql.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_ui.h"

namespace vandrel::peoplecounter {

namespace {

// Q turns CP1252 bytes into a QString by way of UTF-8, and Text does the reverse for a field's
// contents, so every string passed on to the rest of the program stays CP1252.
QString Q(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
std::string Text(const QLineEdit* field) { return Utf8ToCp1252(field->text().toStdString()); }

// The date value is split into year, month and day first, because ShortDateText formats from those
// three parts.
std::string ShortDate(double date) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return ShortDateText(y, m, d);
}

// The picture buttons' pictures: bars, lines, both, a printer, a sheet of figures.
QIcon Picture(int kind) {
    // Each kind paints onto its own transparent 28x28 pixmap, and only the branch whose kind
    // matches draws anything.
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bars[] = {QColor(0, 160, 0), QColor(0, 0, 220), QColor(220, 0, 0)};
    if (kind == 0 || kind == 2)
        for (int i = 0; i < 3; ++i) p.fillRect(4 + i * 7, 24 - (i + 2) * 5, 6, (i + 2) * 5, bars[i]);
    if (kind == 1 || kind == 2) {
        // In kind 2 the line is black so it stays visible over the coloured bars.
        p.setPen(QPen(kind == 2 ? Qt::black : QColor(0, 0, 220), 2));
        const QPoint line[] = {{3, 20}, {10, 12}, {17, 16}, {25, 5}};
        p.drawPolyline(line, 4);
    }
    if (kind == 3) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(210, 210, 210));
        p.drawRect(3, 11, 22, 10);
        p.setBrush(Qt::white);
        p.drawRect(8, 3, 12, 8);
        p.drawRect(8, 18, 12, 7);
    }
    if (kind == 4) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(6, 2, 16, 24);
        // The loop draws four ruled lines, at y 7, 11, 15 and 19.
        for (int y = 7; y <= 21; y += 4) p.drawLine(9, y, 19, y);
    }
    return QIcon(pixmap);
}

}  // namespace

// Every widget gets a fixed geometry here, and resizeEvent later stretches the top panel, graph
// and Close button to the window size.
TF_PeopleCounter::TF_PeopleCounter(db::Query& query, QWidget* parent) : QDialog(parent), query_(query) {
    setObjectName("F_PeopleCounter");
    setWindowTitle(QString::fromUtf8("Besöksräknare"));
    resize(692, 555);
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);

    auto* top = new QWidget(this);
    top->setObjectName("pa_Top");
    top->setGeometry(0, 0, 692, 65);
    auto label = [&](const char* text, int x, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), top);
        l->move(x, y + 3);
    };
    label("Från datum:", 8, 8);
    label("Till datum:", 8, 32);
    ed_Frandatum = new QLineEdit(top);
    ed_Frandatum->setObjectName("ed_Frandatum");
    ed_Frandatum->setGeometry(88, 8, 105, 21);
    ed_TillDatum = new QLineEdit(top);
    ed_TillDatum->setObjectName("ed_TillDatum");
    ed_TillDatum->setGeometry(88, 32, 105, 21);
    auto check = [&](const char* name, const char* text, int y, bool ticked) {
        auto* c = new QCheckBox(QString::fromUtf8(text), top);
        c->setObjectName(name);
        c->setGeometry(194, y, 105, 17);
        c->setChecked(ticked);
        return c;
    };
    ch_Gruppera = check("ch_Gruppera", "Dag för dag", 7, true);
    ch_Hour = check("ch_Hour", "Per timme", 23, true);
    ch_PerEnhet = check("ch_PerEnhet", "Per enhet", 39, false);
    // The box starts hidden and is shown below only when PC_Values holds more than one UnitId.
    ch_PerEnhet->hide();
    auto button = [&](const char* name, const char* text, int x, int width) {
        auto* b = new QPushButton(QString::fromUtf8(text), top);
        b->setObjectName(name);
        b->setGeometry(x, 17, width, 32);
        return b;
    };
    bu_Add = button("bu_Add", "Lägg till", 301, 66);
    bu_Clear = button("bu_Clear", "Rensa", 371, 66);
    bu_Bars = button("bu_Bars", "", 441, 42);
    bu_Lines = button("bu_Lines", "", 487, 42);
    bu_BarsAndLines = button("bu_BarsAndLines", "", 533, 42);
    bu_Print = button("bu_Print", "", 579, 42);
    bu_Export = button("bu_Export", "", 625, 42);
    const std::pair<QPushButton*, const char*> pictures[] = {
        {bu_Bars, "Staplar"}, {bu_Lines, "Linjer"}, {bu_BarsAndLines, "Staplar och linje"},
        {bu_Print, "Skriv ut"}, {bu_Export, "Exportera till fil"}};
    // kind increases in array order, so pictures 0 to 4 land on Bars, Lines, BarsAndLines, Print
    // and Export in that order.
    int kind = 0;
    for (const auto& [b, hint] : pictures) {
        b->setIcon(Picture(kind++));
        b->setIconSize(QSize(28, 28));
        b->setToolTip(QString::fromUtf8(hint));
    }

    gf_Diagram = new TYelmoGraph(this);
    gf_Diagram->setObjectName("gf_Diagram");
    gf_Diagram->ColorScheme = 2;
    gf_Diagram->LegendWidth = 180;
    gf_Diagram->ThickLineWidth = 2;
    gf_Diagram->MouseEdit = false;

    bu_Close = new QPushButton(QString::fromUtf8("Stäng"), this);
    bu_Close->setObjectName("bu_Close");

    // The filter lets a double-click or F12 open the calendar, and a lost focus trigger date
    // checking, on both date fields.
    for (QLineEdit* field : {ed_Frandatum, ed_TillDatum}) field->installEventFilter(this);
    connect(bu_Add, &QPushButton::clicked, this, &TF_PeopleCounter::OnAdd);
    connect(bu_Clear, &QPushButton::clicked, this, &TF_PeopleCounter::OnClear);
    // The numbers match style_: 1 lines, 2 bars, 3 bars and lines.
    connect(bu_Lines, &QPushButton::clicked, this, [this] { OnStyle(1); });
    connect(bu_Bars, &QPushButton::clicked, this, [this] { OnStyle(2); });
    connect(bu_BarsAndLines, &QPushButton::clicked, this, [this] { OnStyle(3); });
    connect(bu_Print, &QPushButton::clicked, this, [this] { gf_Diagram->PrintGraph(); });
    connect(bu_Export, &QPushButton::clicked, this, [this] { ExportCounts(); });
    connect(bu_Close, &QPushButton::clicked, this, &QDialog::accept);

    // Created: an empty chart of bars; "Per enhet" only where the shop has several counters.
    gf_Diagram->Clear();
    gf_Diagram->ThickLineWidth = 2;
    // If the count query throws, the exception is swallowed and the box stays hidden, so the
    // dialog still opens. The query is closed on both paths.
    try {
        saft::OpenQuery(query_, {"select Count(Distinct UnitId ) Antal from PC_Values"});
        ch_PerEnhet->setVisible(query_.AsInteger("Antal") > 1);
    } catch (const std::exception&) {
    }
    query_.Close();
    ui::InstallEnterAsTab(this);
    ui::CentreOnMonitor(this);
}

CountOptions TF_PeopleCounter::Options() const {
    // perUnit is true only when the box is both visible and ticked, so a ticked but hidden box
    // never asks for per-unit charts.
    return {ch_Gruppera->isChecked(), ch_Hour->isChecked(), ch_PerEnhet->isVisible() && ch_PerEnhet->isChecked()};
}

void TF_PeopleCounter::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    // The top panel is looked up by the object name set in the constructor. The graph fills the
    // space between the 65-pixel panel and a 44-pixel strip for Close, so at 692x555 the graph is
    // 692x446 at y 65.
    if (auto* top = findChild<QWidget*>("pa_Top")) top->setGeometry(0, 0, w, 65);
    bu_Close->setGeometry(w - 90, h - 37, 80, 30);
    gf_Diagram->setGeometry(0, 65, w, h - 65 - 44);
    // ResizeGraph rebuilds the graph's image at its new size and draws it again.
    gf_Diagram->ResizeGraph();
}

void TF_PeopleCounter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Resizing here makes the graph's image match the size the widget has when it first appears.
    gf_Diagram->ResizeGraph();
}

void TF_PeopleCounter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TF_PeopleCounter::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Only the two date fields are handled here; every other object and event goes on to QDialog.
    if (field && (field == ed_Frandatum || field == ed_TillDatum)) {
        if (event->type() == QEvent::MouseButtonDblClick ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12)) {
            PickDate(field);
            // Returning true consumes the double-click or F12, so the field does not also act on
            // it.
            return true;
        }
        // The focus-out is not consumed, and the check's result is ignored here; on a bad date
        // CheckDateField shows the error and takes the focus back itself.
        if (event->type() == QEvent::FocusOut) CheckDateField(field);
    }
    return QDialog::eventFilter(watched, event);
}

void TF_PeopleCounter::PickDate(QLineEdit* field) {
    // The calendar opens on today when the field is empty or unreadable, because ReadTypedDate's
    // exception is swallowed.
    double start = Today();
    try {
        start = ReadTypedDate(Text(field));
    } catch (const std::exception&) {
    }
    dialogs::CalendarResult picked;
    // The field changes only when the calendar dialog returns true.
    if (dialogs::CalendarDialog(picked, start)) field->setText(Q(ShortDate(picked.date)));
}

bool TF_PeopleCounter::CheckDateField(QLineEdit* field) {
    const std::string text = Text(field);
    // An empty field counts as valid, so an empty Till date passes; OnAdd alone demands a From
    // date.
    if (text.empty()) return true;
    try {
        // A readable date is written back in regional short form, so later reads see one format.
        field->setText(Q(ShortDate(ReadTypedDate(text))));
        return true;
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), Q(e.what()));
        // The focus is set through a zero-delay timer so that it runs after the focus change
        // already under way has finished.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return false;
    }
}

void TF_PeopleCounter::OnAdd() {
    if (ed_Frandatum->text().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8("Måste ange från datum!"));
        ed_Frandatum->setFocus();
        return;
    }
    // The check short-circuits: an invalid From date stops before the Till date is checked, so at
    // most one error box appears.
    if (!CheckDateField(ed_Frandatum) || !CheckDateField(ed_TillDatum)) return;
    AddPeriod(Text(ed_Frandatum), Text(ed_TillDatum));
}

void TF_PeopleCounter::AddPeriod(const std::string& fromText, const std::string& toText) {
    std::string warning;
    // Warnings come back through the out string. ChartKind::None means there is nothing to draw,
    // and then the graph is left as it was.
    const ChartKind kind = statistics_.AddPeriod(query_, fromText, toText, Options(), warning);
    if (!warning.empty()) QMessageBox::warning(this, windowTitle(), Q(warning));
    if (kind != ChartKind::None) DrawChart(kind);
}

void TF_PeopleCounter::DrawChart(ChartKind kind) {
    // The kind is remembered so that OnStyle can redraw the same chart in another style.
    lastChart_ = kind;
    TYelmoGraph& g = *gf_Diagram;
    g.ShowLegend = false;
    g.ResizeGraph();
    g.Clear();
    const bool hourly = kind == ChartKind::Hourly;
    // Once the statistics hold data of the charted kind, the option boxes are locked, so later
    // periods are added with the same grouping. Only OnClear unlocks them.
    if (hourly ? statistics_.HasSeries() : statistics_.HasDayEntries())
        for (QCheckBox* c : {ch_Gruppera, ch_Hour, ch_PerEnhet}) c->setEnabled(false);
    const ChartData chart = hourly ? statistics_.HourlyChart(Options().perUnit) : statistics_.DailyChart();
    for (const auto& v : chart.values) g.SetValue(v.series, v.point, v.value);
    for (const auto& [point, label] : chart.pointLabels) g.SetPointLabel(point, label);
    for (const auto& s : chart.seriesTexts) g.SetSeriesText(s.series, s.legend, s.shortText);
    // An empty header leaves the header that Clear emptied.
    if (!chart.header.empty()) g.SetHeader(chart.header);
    g.SetXAxisText(chart.xAxisText);
    // ShowLegend goes back on before Rescale, which recomputes the scale and draws.
    g.ShowLegend = true;
    g.Rescale();
    // The style is applied after Rescale: each ShowAs call restores the scale that the last draw
    // saved. Any style other than 1 or 3 gives bars.
    if (style_ == 1) g.ShowAsLines();
    else if (style_ == 3) g.ShowAsBarsAndLines();
    else g.ShowAsBars();
    // ResizeGraph runs again because the width left for the plot depends on ShowLegend, which was
    // false at the first call and is true now.
    g.ResizeGraph();
}

void TF_PeopleCounter::OnClear() {
    statistics_.Clear();
    gf_Diagram->Clear();
    gf_Diagram->ThickLineWidth = 2;
    gf_Diagram->ShowLegend = false;
    for (QCheckBox* c : {ch_Gruppera, ch_Hour, ch_PerEnhet}) c->setEnabled(true);
    // With no chart remembered, a style button afterwards only clears the graph.
    lastChart_ = ChartKind::None;
    gf_Diagram->Rescale();
}

void TF_PeopleCounter::OnStyle(int style) {
    // The graph is cleared even when there is no chart to draw again.
    gf_Diagram->Clear();
    gf_Diagram->ThickLineWidth = 2;
    gf_Diagram->ShowLegend = false;
    gf_Diagram->Rescale();
    style_ = style;
    if (lastChart_ != ChartKind::None) DrawChart(lastChart_);
}

std::string TF_PeopleCounter::ExportCounts() {
    // The Per timme box decides whether hourly or daily lines are written; an empty result writes
    // no file and returns an empty path.
    const std::vector<std::string> lines = statistics_.ExportLines(ch_Hour->isChecked());
    if (lines.empty()) return {};
    const std::string path = SaveCountStat(lines, Today());
    ShellOpen(path);
    return path;
}

void ShowPeopleCounter(TF_Vandrel& window) {
    // Only the Qt user interface can host the window; any other interface raises an Error.
    auto* qt = dynamic_cast<ui::QtUi*>(&window.Ui());
    if (!qt) throw Error(ErrorKind::Other, "The people counter is a window: it needs a display");
    TF_PeopleCounter dialog(window.qu_Slask, qt->DialogParent());
    // The dialog is handed to the host before exec, which blocks until it closes.
    qt->OwnByHost(dialog);
    dialog.exec();
}

}  // namespace vandrel::peoplecounter
