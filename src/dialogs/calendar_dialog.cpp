// TF_Kalender: a month calendar with ISO week numbers and the Swedish public holidays in red.
#include "dialogs/calendar_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <functional>
#include <vector>

#include "common/dates.h"
#include "common/regional.h"
#include "dialogs/calendar_rules.h"
#include "dialogs/touch_widgets.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_text.h"

namespace vandrel::dialogs {
namespace {

using ui::ToQString;

// Seven rows of 27 pixels take 189 pixels, which fits inside the 196-pixel height that both grids
// get in the constructor.
constexpr int kRowHeight = 27;
constexpr int kDayWidth = 50;
// Windows-1252 captions, Monday first, matching the grid columns. Column 6 is Sunday and is drawn
// red.
const char* const kWeekdayHeaders[] = {"M\xE5n", "Tis", "Ons", "Tor", "Fre", "L\xF6r", "S\xF6n"};
const char* const kMonthNames[] = {"JANUARI", "FEBRUARI", "MARS",      "APRIL",   "MAJ",      "JUNI",
                                   "JULI",    "AUGUSTI",  "SEPTEMBER", "OKTOBER", "NOVEMBER", "DECEMBER"};

QFont Bold16(const QFont& base) {
    QFont font = base;
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// A grid of fixed cells without headers or scroll bars.
QTableWidget* MakeGrid(QWidget* parent, const char* name, int columns, int columnWidth, QRect geometry) {
    // Both grids have seven rows. Row 0 is the header row, holding the weekday names or "V." in
    // the week grid, and rows 1 to 6 hold the weeks.
    auto* grid = new QTableWidget(7, columns, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(geometry);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Lowered to one pixel so that the fixed column widths and row heights set below are not
    // raised to the header's default minimum.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setFont(Bold16(grid->font()));
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, columnWidth);
    for (int r = 0; r < 7; ++r) grid->setRowHeight(r, kRowHeight);
    // Every cell gets its item here, so LayOutMonth and ConfirmOk can call item() without checking
    // for null.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    return grid;
}

// A month on, or back: the same day, or the new month's last when that is shorter.
double AddMonths(double date, int months) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Counting months as y × 12 + (m − 1) lets a step cross years. From 31 January 2024, minus one
    // month gives index 24287, which is December 2023, day 31. Plus one gives February 2024, where
    // the clamp makes day 31 into 29.
    int index = y * 12 + (m - 1) + months;
    y = index / 12;
    m = index % 12 + 1;
    return EncodeDate(y, m, std::min(d, DaysOfMonth(y, m)));
}

// A year on, or back: 29 February becomes 28 February first.
double AddYears(double date, int years) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Without this, 29 February 2024 plus one year would ask EncodeDate for 29 February 2025. With
    // it the result is 28 February 2025, and a step of four years also lands on the 28th.
    if (m == 2 && d == 29) d = 28;
    return EncodeDate(y + years, m, d);
}

class CalendarWindow : public QDialog {
public:
    CalendarWindow(QWidget* owner, double startDate);

    double date() const { return date_; }
    int week() const { return week_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetDate(double date);
    void LayOutMonth();
    int DayInCell(int row, int column) const;
    const Holiday* HolidayOn(int month, int day) const;
    void ShowHint(int row, int column);
    void ConfirmOk();

    // The shown date as a day count. The year, month and day fields below are decoded from it in
    // LayOutMonth.
    double date_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
    // Comes from MonthGridOffset. Both DayInCell and the current-cell arithmetic in LayOutMonth
    // rely on it.
    int offset_ = 0;
    int week_ = 0;
    // The year that holidays_ was computed for. It starts at 0, so the first layout always
    // computes the holidays.
    int holidayYear_ = 0;
    std::vector<Holiday> holidays_;
    // True while LayOutMonth moves the current cell, so that the grid's currentCellChanged signal
    // does not call SetDate again from inside the layout.
    bool redrawing_ = false;

    QTableWidget* weeks_ = nullptr;  // gr_Week
    QTableWidget* days_ = nullptr;   // gr_Cal
    QLabel* dateText_ = nullptr;     // la_Datum
    QWidget* hint_ = nullptr;        // pa_Hint
    QLabel* hintText_ = nullptr;     // la_Hint
};

CalendarWindow::CalendarWindow(QWidget* owner, double startDate)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("F_Kalender"));
    setWindowTitle(QStringLiteral("Kalender"));
    setFixedSize(409, 273);
    UseRoundedButtons(*this);
    setMouseTracking(true);

    weeks_ = MakeGrid(this, "gr_Week", 1, 41, QRect(5, 5, 43, 196));
    // Disabled so it cannot be clicked. Its current row is still set alongside the day grid's, and
    // ConfirmOk reads the week number from it.
    weeks_->setEnabled(false);
    days_ = MakeGrid(this, "gr_Cal", 7, kDayWidth, QRect(48, 5, 358, 196));
    days_->setMouseTracking(true);
    // The viewport receives the grid's mouse events, so the filter watches it for Leave and for
    // double-clicks.
    days_->viewport()->installEventFilter(this);

    dateText_ = new QLabel(this);
    dateText_->setObjectName(QStringLiteral("la_Datum"));
    dateText_->move(8, 206);
    dateText_->setMinimumWidth(390);

    struct ButtonSpec {
        const char* name;
        const char* caption;
        int left, width;
        std::function<void()> act;
    };
    // Every step goes through SetDate, which ignores a result that is not a valid date value, so
    // the date then stays as it was.
    const ButtonSpec buttons[] = {
        {"bu_Idag", "Idag", 5, 52, [this] { SetDate(Today()); }},
        {"bu_ArMinus", "- \xC5r ", 59, 36, [this] { SetDate(AddYears(date_, -1)); }},
        {"bu_ManMinus", "- M\xE5n", 96, 36, [this] { SetDate(AddMonths(date_, -1)); }},
        {"bu_DagMinus", "- Dag", 133, 36, [this] { SetDate(date_ - 1); }},
        {"bu_DagPlus", "Dag +", 199, 36, [this] { SetDate(date_ + 1); }},
        {"bu_ManPlus", "M\xE5n +", 237, 36, [this] { SetDate(AddMonths(date_, 1)); }},
        {"bu_ArPlus", "\xC5r +", 274, 36, [this] { SetDate(AddYears(date_, 1)); }},
    };
    // The narrow step buttons need their whole width for the caption.
    setStyleSheet(styleSheet() + QStringLiteral("QPushButton { padding: 0px; }"));
    QFont small = font();
    small.setPixelSize(12);
    for (const ButtonSpec& spec : buttons) {
        auto* button = new QPushButton(ToQString(spec.caption), this);
        button->setFont(small);
        button->setObjectName(QString::fromLatin1(spec.name));
        button->setGeometry(spec.left, 228, spec.width, 40);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, spec.act);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bu_OK"));
    ok->setGeometry(349, 228, 55, 40);
    // OK is the only default button. The step buttons have autoDefault off, so Enter confirms even
    // after one of them was pressed.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { ConfirmOk(); });

    // A red panel with white text naming the holiday under the pointer. ShowHint sizes and places
    // it; leaving the grid or moving over the dialog hides it.
    hint_ = new QWidget(this);
    hint_->setObjectName(QStringLiteral("pa_Hint"));
    hint_->setAutoFillBackground(true);
    QPalette hintColours = hint_->palette();
    hintColours.setColor(QPalette::Window, Qt::red);
    hintColours.setColor(QPalette::WindowText, Qt::white);
    hint_->setPalette(hintColours);
    hintText_ = new QLabel(hint_);
    hintText_->setObjectName(QStringLiteral("la_Hint"));
    QFont hintFont = hintText_->font();
    hintFont.setPixelSize(11);
    hintText_->setFont(hintFont);
    hint_->hide();

    connect(days_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // LayOutMonth's own setCurrentCell also emits this signal, and returning here keeps it
        // from recursing.
        if (redrawing_) return;
        const int day = DayInCell(row, column);
        // A cell without a day cannot be chosen: the date's cell stays the current one.
        SetDate(day ? EncodeDate(year_, month_, day) : date_);
    });
    // cellEntered fires as the pointer enters a cell, because the grid has mouse tracking on.
    connect(days_, &QTableWidget::cellEntered, this, [this](int row, int column) { ShowHint(row, column); });

    // floor drops any time of day from the start date. A start that is not a valid date value
    // opens the calendar at today.
    SetDate(IsValidDateValue(startDate) ? std::floor(startDate) : Today());
}

void CalendarWindow::SetDate(double date) {
    if (!IsValidDateValue(date)) return;
    date_ = date;
    LayOutMonth();
}

// For a month starting on a Wednesday the offset is −1. Row 1, column 2 gives 2 − 1 + 0 = 1, while
// columns 0 and 1 give −1 and 0 and so stay empty.
int CalendarWindow::DayInCell(int row, int column) const {
    if (row < 1) return 0;
    const int n = column + offset_ + 7 * (row - 1);
    return n >= 1 && n <= DaysOfMonth(year_, month_) ? n : 0;
}

const Holiday* CalendarWindow::HolidayOn(int month, int day) const {
    for (const Holiday& h : holidays_)
        if (h.monthDay == month * 100 + day) return &h;
    return nullptr;
}

void CalendarWindow::LayOutMonth() {
    redrawing_ = true;
    DecodeDate(date_, year_, month_, day_);
    // Holidays are recomputed only when the shown year changes, not on every day or month step.
    if (year_ != holidayYear_) {
        holidays_ = SwedishHolidays(year_);
        holidayYear_ = year_;
    }
    offset_ = MonthGridOffset(year_, month_);
    const QColor normal = palette().color(QPalette::Text);
    for (int c = 0; c < 7; ++c) {
        QTableWidgetItem* header = days_->item(0, c);
        header->setText(ToQString(kWeekdayHeaders[c]));
        // Enabled but not selectable, the same as the empty day cells below.
        header->setFlags(Qt::ItemIsEnabled);
        header->setBackground(palette().color(QPalette::Button));
        header->setForeground(c == 6 ? QColor(Qt::red) : normal);
    }
    for (int r = 1; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* cell = days_->item(r, c);
            const int day = DayInCell(r, c);
            cell->setText(day ? QString::number(day) : QString());
            // A cell without a day cannot be selected.
            cell->setFlags(day ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
            // Red for Sundays and for holidays, which also covers holidays on a Saturday such as
            // Midsommardagen.
            cell->setForeground(day && (c == 6 || HolidayOn(month_, day)) ? QColor(Qt::red) : normal);
        }
        // The week of the row, by its Sunday, or else its Monday.
        const int sunday = DayInCell(r, 6), monday = DayInCell(r, 0);
        // Row 1 always has its Sunday in the month, since the offset is at least −5. A later row
        // uses its Monday when its Sunday lies in the next month, and stays blank when it has
        // neither.
        const int day = sunday ? sunday : monday;
        weeks_->item(r, 0)->setText(day ? QString::number(IsoWeekNumber(EncodeDate(year_, month_, day))) : QString());
    }
    // The seventh row holds days only when a 31-day month starts on a Saturday or Sunday.
    weeks_->item(0, 0)->setText(QStringLiteral("V."));
    // The inverse of DayInCell; day_ − offset_ is never negative, since offset_ is at most 1. For
    // a month starting on a Wednesday (offset −1), day 1 gives row (1 + 1) / 7 + 1 = 1 and column
    // 2.
    const int row = (day_ - offset_) / 7 + 1, column = ((day_ - offset_) % 7 + 7) % 7;
    days_->setCurrentCell(row, column);
    // Keeps the week grid's current row on the date's week, where ConfirmOk reads it.
    weeks_->setCurrentCell(row, 0);

    setWindowTitle(QStringLiteral(" ") + ToQString(kMonthNames[month_ - 1]) + QStringLiteral("  ") +
                   QString::number(year_));
    const RegionalSettings& r = Regional();
    // DayOfWeek is 1-based, hence the − 1 when indexing the regional long day names.
    dateText_->setText(ToQString(r.longDayNames[DayOfWeek(date_) - 1] + " " + std::to_string(day_) + " " +
                                 r.longMonthNames[month_ - 1] + " " + std::to_string(year_)));
    dateText_->adjustSize();
    redrawing_ = false;
}

void CalendarWindow::ShowHint(int row, int column) {
    const int day = DayInCell(row, column);
    // Empty cells and ordinary days hide the hint.
    const Holiday* holiday = day ? HolidayOn(month_, day) : nullptr;
    if (!holiday) {
        hint_->hide();
        return;
    }
    hintText_->setText(QStringLiteral(" ") + ToQString(holiday->name));
    hintText_->adjustSize();
    // Six pixels beyond the text's advance leave room for the leading blank and for the label's
    // inset at x 2.
    const int width = hintText_->fontMetrics().horizontalAdvance(hintText_->text()) + 6;
    hint_->resize(width, hintText_->height() + 2);
    hintText_->move(2, 1);
    // Just below the cell, a little right of it; from Friday on ending near the cell's right
    // edge, so that it stays inside the window.
    const QRect cell = days_->visualRect(days_->model()->index(row, column));
    // The 54-pixel shift is applied to the cell's viewport coordinates. Columns 4 to 6 (Friday to
    // Sunday) align the hint's right end instead of its left.
    const int left = column >= 4 ? cell.right() - width + 54 : cell.left() + 54;
    // The cell's bottom is mapped from the viewport into the dialog's coordinates, and the hint
    // goes six pixels below it.
    const int top = days_->viewport()->mapTo(this, cell.bottomLeft()).y() + 6;
    // Clamped to the window's width for any column, so a long name neither starts left of 0 nor
    // runs off the right edge.
    hint_->move(std::max(0, std::min(left, this->width() - width)), top);
    hint_->raise();
    hint_->show();
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == days_->viewport() && event->type() == QEvent::Leave) hint_->hide();
    // A double-click on a day is OK. Watched here: the click before it has already laid the
    // month out again, which the grid's own double-click signal does not survive.
    if (watched == days_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex cell = days_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A double-click on an empty cell falls through to the grid unhandled.
        if (cell.isValid() && DayInCell(cell.row(), cell.column()) != 0) {
            SetDate(EncodeDate(year_, month_, DayInCell(cell.row(), cell.column())));
            ConfirmOk();
            // Returning true keeps the grid from seeing a double-click that has already accepted
            // the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CalendarWindow::mouseMoveEvent(QMouseEvent* event) {
    // The dialog itself has mouse tracking on, so a move over it hides the hint.
    hint_->hide();
    QDialog::mouseMoveEvent(event);
}

void CalendarWindow::ConfirmOk() {
    // The current row is always the date's row, set in LayOutMonth. toInt on a blank cell would
    // give 0.
    week_ = weeks_->item(weeks_->currentRow(), 0)->text().toInt();
    accept();
}

}  // namespace

bool CalendarDialog(CalendarResult& result, double startDate) {
    CalendarWindow window(DialogOwner(), startDate);
    BelongToHost(window);
    // Centred on the screen of the window it belongs to.
    window.adjustSize();
    ui::PlaceWindow(&window, -1, -1);
    // Closing or cancelling returns here, before result is touched.
    if (window.exec() != QDialog::Accepted) return false;
    int y, m, d;
    DecodeDate(window.date(), y, m, d);
    result.date = window.date();
    // All the parts are narrowed to 16 bits to fit the CalendarResult fields.
    result.week = static_cast<std::uint16_t>(window.week());
    result.year = static_cast<std::uint16_t>(y);
    result.month = static_cast<std::uint16_t>(m);
    result.day = static_cast<std::uint16_t>(d);
    return true;
}

}  // namespace vandrel::dialogs
