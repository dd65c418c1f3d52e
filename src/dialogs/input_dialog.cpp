// TF_InmDlg: the input dialog of the touch-screen tills. Its fields come from a field
// specification; the keypad, the period buttons and the pop-up keyboard type into the entry
// the user was last in.
#include "dialogs/input_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/regional.h"
#include "common/text.h"
#include "dialogs/calendar_dialog.h"
#include "dialogs/touch_keyboard.h"
#include "dialogs/touch_widgets.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_text.h"

namespace vandrel::dialogs {
namespace {

using ui::FromQString;
using ui::ToQString;

// A key is 65 pixels square on a 70-pixel pitch. Three columns end at 6 + 2 × 70 + 65 = 211 and
// five rows at 351, inside the 217 by 357 keypad.
constexpr int kKeySize = 65, kKeyPitch = 70, kKeyMargin = 6;
constexpr int kKeypadWidth = 217, kKeypadHeight = 357, kKeyboardButtonWidth = 50;
constexpr int kPeriodWidth = 181, kPeriodHeight = 263;
// The window's height is this plus 30 for each field, so three fields give 515 pixels.
constexpr int kBaseHeight = 425;  // the client height without fields
constexpr int kRowHeight = 30;

// D, Q and R are the date types. OpensCalendar adds T and H, so a double-click or F12 in those
// entries also opens the calendar.
bool IsDateType(char type) { return type == 'D' || type == 'Q' || type == 'R'; }
bool OpensCalendar(char type) { return IsDateType(type) || type == 'T' || type == 'H'; }

// The period buttons write this form. LeaveCheck turns it into the regional short date when the
// entry is checked.
std::string IsoDate(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

std::string ShortDate(double date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    return ShortDateText(y, m, d);
}

class InputWindow : public QDialog {
public:
    InputWindow(QWidget* owner, const std::string& caption, const std::string& specification);
    std::string Result() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // One Field per specification field, in order. A check box field sets check; every other type
    // sets entry.
    struct Field {
        char type;
        QLineEdit* entry = nullptr;   // all types but "C"
        QCheckBox* check = nullptr;   // "C"
    };

    void BuildFields(const std::vector<ui::InputField>& specs);
    void BuildKeypad(bool timeKeypad);
    void BuildPeriodPanel();
    void LayOut();
    Field* FieldOf(QObject* widget);
    bool LeaveCheck(Field& field);
    void CheckLater(QLineEdit* entry);
    void PickDate(Field& field);
    void KeypadType(const QString& text);
    void KeypadError();
    void ShowKeyboard();
    void SetPeriod(double start, double end);
    void PerformOk();
    void Cancel();

    std::vector<Field> fields_;
    // A QPointer, so it reads as null once the entry is destroyed. The keypad and the pop-up
    // keyboard's placement use it.
    QPointer<QLineEdit> current_;   // the entry the user was last in
    // The first two entries of type R. The period panel is built only when rangeEnd_ is set, which
    // implies rangeStart_ is set too.
    QLineEdit* rangeStart_ = nullptr;
    QLineEdit* rangeEnd_ = nullptr;
    // The first keypad key in the dialog clears the entry it types into, so an initial value is
    // replaced rather than extended. Later keys append.
    bool keypadUsed_ = false;
    // Set by PerformOk and Cancel so that deferred checks and the key filter stop acting while the
    // dialog closes.
    bool closing_ = false;
    // At least 224. BuildFields widens it to fit the labels and entries, and LayOut places the
    // keypad, OK and Avbryt within it.
    int fieldAreaWidth_ = 224;
    std::string result_;

    QFrame* bevel_ = nullptr;
    QWidget* keypad_ = nullptr;          // bu_Knappar
    QPushButton* keyboardButton_ = nullptr;
    QWidget* period_ = nullptr;          // pa_Period
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* keyboardWindow_ = nullptr;  // the pop-up touch keyboard
    // Restarted by every key pressed in the dialog. When it runs out while OK has the focus, the
    // dialog is confirmed.
    QTimer okTimer_;                     // ti_OK
};

InputWindow::InputWindow(QWidget* owner, const std::string& caption, const std::string& specification)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("F_InmDlg"));
    setWindowTitle(ToQString(caption));
    UseRoundedButtons(*this);

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel1"));
    bevel_->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The keypad is built before the fields, and OK and Avbryt before BuildFields, because
    // BuildFields puts them at the end of the tab order.
    const std::vector<ui::InputField> specs = ui::ParseFieldSpecification(specification);
    // A time field turns the keypad into a time keypad.
    const bool timeKeypad = std::any_of(specs.begin(), specs.end(), [](const ui::InputField& f) { return f.type == "T"; });
    BuildKeypad(timeKeypad);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("bu_OK"));
    ok_->resize(116, 36);
    cancel_ = new QPushButton(QStringLiteral("&Avbryt"), this);
    cancel_->setObjectName(QStringLiteral("bu_Avbryt"));
    cancel_->resize(85, 36);
    // Neither button becomes default on focus, so Enter is left to the Enter-as-Tab handling and
    // the OK timer.
    for (QPushButton* b : {ok_, cancel_}) b->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { PerformOk(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    BuildFields(specs);
    int clientWidth = fieldAreaWidth_;
    if (rangeEnd_) {
        BuildPeriodPanel();
        clientWidth += kPeriodWidth;
    }
    // The window is as wide as the field area, plus the period panel when there is one.
    setFixedSize(clientWidth, kBaseHeight + kRowHeight * static_cast<int>(fields_.size()));

    okTimer_.setSingleShot(true);
    // 300 ms gives the focus time to settle on OK after Enter has moved it there as Tab would.
    okTimer_.setInterval(300);
    connect(&okTimer_, &QTimer::timeout, this, [this] {
        if (ok_->hasFocus()) PerformOk();
    });
    // Enter moves on as Tab would; this dialog's own filter, installed after it, sees every
    // event of the application first (keys, and its entries' focus and clicks).
    ui::InstallEnterAsTab(this);
    qApp->installEventFilter(this);
    // Places the keypad, buttons and period panel for the fixed size just set.
    LayOut();
}

void InputWindow::BuildFields(const std::vector<ui::InputField>& specs) {
    QFont bold = font();
    bold.setBold(true);
    // Entry widths are counted in widths of the letter K.
    const int letterWidth = QFontMetrics(font()).horizontalAdvance(QLatin1Char('K'));
    int widestLabel = 0, widestEntry = 0;
    std::vector<QWidget*> controls;
    // Rows start 15 pixels down and are 30 apart.
    int y = 15;
    for (const ui::InputField& spec : specs) {
        // Only the first letter of the type counts, upper-cased. An empty type becomes a blank,
        // which gets a plain entry.
        const char type = spec.type.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(spec.type[0])));
        auto* label = new QLabel(ToQString(spec.label), this);
        label->adjustSize();
        label->move(10, y);
        widestLabel = std::max(widestLabel, label->width());
        Field field{type};
        if (type == 'C') {
            field.check = new QCheckBox(this);
            // Four pixels above the label's top, so that the control and the label line up.
            field.check->move(0, y - 4);
            // Checked only when the initial value is exactly J. PerformOk returns J or N.
            field.check->setChecked(spec.initial == "J");
            controls.push_back(field.check);
        } else {
            auto* entry = new QLineEdit(this);
            entry->setFont(bold);
            // The entry is size letters wide with a minimum of 30 pixels, and gets a maxLength
            // only for a positive size. A size of 0 therefore gives a 30-pixel entry with no
            // limit.
            entry->setFixedWidth(std::max(30, spec.size * letterWidth));
            entry->move(0, y - 4);
            if (spec.size > 0) entry->setMaxLength(spec.size);
            switch (type) {
                case 'A':
                    entry->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QString::fromUtf8("[A-Za-zÄÅÖäåö]*")), entry));
                    break;
                case 'N':
                    entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), entry));
                    break;
                case 'L': entry->setEchoMode(QLineEdit::Password); break;
                case 'D': {
                    // Every digit required, so that the mask's own completeness test tells a
                    // date with a blank left (Qt's text() leaves the blanks out).
                    const QString separator(QLatin1Char(Regional().dateSeparator));
                    entry->setInputMask(QStringLiteral("9999") + separator + QStringLiteral("99") + separator +
                                        QStringLiteral("99;_"));
                    // At least ten letters wide, for the ten places of the masked date.
                    entry->setFixedWidth(std::max(entry->width(), 10 * letterWidth));
                    break;
                }
                case 'R':
                    // A third R field takes no part in the period.
                    if (!rangeStart_) rangeStart_ = entry;
                    else if (!rangeEnd_) rangeEnd_ = entry;
                    break;
                default: break;
            }
            // The initial value goes in after the validator or mask is set, so a masked date shows
            // it through the mask.
            entry->setText(ToQString(spec.initial));
            field.entry = entry;
            widestEntry = std::max(widestEntry, entry->width());
            controls.push_back(entry);
        }
        fields_.push_back(field);
        y += kRowHeight;
    }
    // Room for the widest label and entry, with 30 pixels of margins. The controls are then
    // aligned 20 pixels right of the widest label.
    fieldAreaWidth_ = std::max(224, widestLabel + widestEntry + 30);
    for (QWidget* control : controls) control->move(widestLabel + 20, control->y());
    // Tab goes through the fields in order, then to OK and Avbryt.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) setTabOrder(previous, control);
        previous = control;
    }
    if (previous) setTabOrder(previous, ok_);
    setTabOrder(ok_, cancel_);
    // The first control gets the focus, and current_ the first entry, so the keypad types
    // somewhere before the user touches a field.
    if (!controls.empty()) controls.front()->setFocus();
    for (Field& f : fields_)
        if (f.entry) {
            current_ = f.entry;
            break;
        }
}

void InputWindow::BuildKeypad(bool timeKeypad) {
    keypad_ = new QWidget(this);
    keypad_->setObjectName(QStringLiteral("bu_Knappar"));
    // The fourth row's first key is ':' on a time keypad and '-' otherwise. The captions also name
    // the keys' objects.
    const QString captions[5][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"},
                                    {timeKeypad ? ":" : "-", "0", ","}, {"FEL", "/", "\\"}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) {
            const QString caption = captions[row][column];
            QPushButton* key = MakeKey(caption, keypad_, kKeyMargin + column * kKeyPitch, kKeyMargin + row * kKeyPitch,
                                       kKeySize, kKeySize);
            key->setObjectName(QStringLiteral("bu_Key_") + caption);
            if (caption == "FEL") {
                key->setStyleSheet(QStringLiteral("QPushButton { color: #d00000; font-weight: bold; }"));
                // FEL is the one key that types nothing.
                connect(key, &QPushButton::clicked, this, [this] { KeypadError(); });
                continue;
            }
            // A time needs none of the separators of dates and decimals.
            if (timeKeypad && (caption == "," || caption == "/" || caption == "\\")) key->hide();
            connect(key, &QPushButton::clicked, this, [this, caption] { KeypadType(caption); });
        }
    // In the fourth column, which the keypad only has when it is 50 pixels wider.
    const int keyboardLeft = kKeyMargin + 3 * kKeyPitch;
    keyboardButton_ = MakeKey(QString::fromUtf8("⌨"), keypad_, keyboardLeft, kKeyMargin + 3 * kKeyPitch,
                              kKeypadWidth + kKeyboardButtonWidth - kKeyMargin - keyboardLeft, kKeySize);
    keyboardButton_->setObjectName(QStringLiteral("bu_Tangentbord"));
    keyboardButton_->setToolTip(QString::fromUtf8("Tangentbord på skärmen"));
    QFont big = keyboardButton_->font();
    big.setPixelSize(28);
    keyboardButton_->setFont(big);
    connect(keyboardButton_, &QPushButton::clicked, this, [this] { ShowKeyboard(); });
}

void InputWindow::BuildPeriodPanel() {
    period_ = new QFrame(this);
    period_->setObjectName(QStringLiteral("pa_Period"));
    period_->resize(kPeriodWidth, kPeriodHeight);
    const double today = Today();
    int year, month, day;
    DecodeDate(today, year, month, day);
    const int previousMonth = month == 1 ? 12 : month - 1;
    const int previousYear = month == 1 ? year - 1 : year;
    // DayOfWeek counts from Sunday as 1, so a Monday (2) gives 0, a Tuesday 1 and a Sunday 6.
    const int mondayBack = (DayOfWeek(today) + 5) % 7;  // days since Monday, Monday 0
    // On a Wednesday (4) the weekend button runs from today − 4, a Saturday, to today − 3, the
    // Sunday after it.
    const int sundayFirst = DayOfWeek(today);
    struct PeriodButton {
        const char* name;
        std::string caption;
        double start, end;
    };
    const PeriodButton buttons[] = {
        {"bu_Idag", "Idag", today, today},
        // The latest Monday before today: on a Monday the one a week ago.
        {"bu_MandagIdag", "M\xE5ndag-idag", today - (mondayBack == 0 ? 7 : mondayBack), today},
        // The latest Saturday before today (a week ago on a Saturday) and the Sunday after it.
        {"bu_LordagSondag", "L\xF6rdag-S\xF6ndag", today - sundayFirst, today - sundayFirst + 1},
        {"bu_ForraManaden", Regional().longMonthNames[previousMonth - 1], EncodeDate(previousYear, previousMonth, 1),
         EncodeDate(previousYear, previousMonth, DaysInMonth(previousMonth))},
        {"bu_DennaManad", Regional().longMonthNames[month - 1], EncodeDate(year, month, 1),
         EncodeDate(year, month, DaysInMonth(month))},
    };
    int top = 8;
    for (const PeriodButton& b : buttons) {
        auto* button = new QPushButton(ToQString(b.caption), period_);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(8, top, kPeriodWidth - 16, 44);
        // The period buttons never take the focus, so pressing one causes no FocusOut check on the
        // entry the user is in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, start = b.start, end = b.end] { SetPeriod(start, end); });
        // Five buttons 44 pixels high on a 51-pixel pitch end at 8 + 4 × 51 + 44 = 256, within the
        // 263-pixel panel.
        top += 51;
    }
}

void InputWindow::LayOut() {
    const int w = width(), h = height();
    // The bevel covers everything but the bottom 45 pixels, where OK and Avbryt sit 5 pixels down.
    bevel_->setGeometry(0, 0, w, h - 45);
    // The keyboard button only where the field area leaves room for a wider keypad.
    const bool wide = fieldAreaWidth_ > 300;
    keyboardButton_->setVisible(wide);
    const int keypadWidth = kKeypadWidth + (wide ? kKeyboardButtonWidth : 0);
    // The keypad stands on the bevel's bottom edge, centred in the field area, and never further
    // left than x 1.
    keypad_->setGeometry(std::max(1, (fieldAreaWidth_ - keypadWidth) / 2), h - 45 - kKeypadHeight, keypadWidth,
                         kKeypadHeight);
    cancel_->move(fieldAreaWidth_ - cancel_->width() - 6, h - 40);
    // Avbryt ends 6 pixels inside the field area, and OK ends 6 pixels left of Avbryt.
    ok_->move(cancel_->x() - ok_->width() - 6, h - 40);
    if (period_) period_->move(fieldAreaWidth_, 8);
}

void InputWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // LayOut works from width() and height(), so it runs again after every resize.
    LayOut();
}

// Only entries match. A check box is never found, so it never becomes current_ and never gets a
// leave check.
InputWindow::Field* InputWindow::FieldOf(QObject* widget) {
    for (Field& f : fields_)
        if (f.entry == widget) return &f;
    return nullptr;
}

bool InputWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of every object in the application. FieldOf narrows this part to
    // this dialog's entries.
    if (Field* field = FieldOf(watched)) {
        switch (event->type()) {
            case QEvent::FocusIn: current_ = field->entry; break;
            case QEvent::FocusOut: {
                // Moving within the dialog checks the entry; another window (an error box, the
                // calendar) taking the focus does not.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CheckLater(field->entry);
                break;
            }
            case QEvent::MouseButtonDblClick:
                if (OpensCalendar(field->type)) {
                    PickDate(*field);
                    // Consumed, so the entry does not also act on the double-click.
                    return true;
                }
                break;
            default: break;
        }
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !closing_) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only the focused widget within this window passes. The key is seen once even though it
        // propagates to parents, and keys in the calendar or an error box, which are separate
        // windows, are left alone.
        if (widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget))) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                Cancel();
                return true;
            }
            if (key == Qt::Key_F12) {
                if (Field* f = FieldOf(widget); f && OpensCalendar(f->type)) {
                    PickDate(*f);
                    return true;
                }
            }
            okTimer_.start();  // Enter in the last entry reaches OK, which then confirms
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool InputWindow::LeaveCheck(Field& field) {
    QLineEdit* entry = field.entry;
    // Check boxes have nothing to check.
    if (!entry) return true;
    const std::string text = FromQString(entry->text());
    try {
        switch (field.type) {
            case 'Q':
                // Q may be left empty, while R passes even empty text to CheckDate. Text the
                // checks accept is rewritten in its regional form; an Error from any of them ends
                // in the message box below.
                if (!text.empty()) entry->setText(ToQString(ShortDate(CheckDate(text))));
                break;
            case 'R': entry->setText(ToQString(ShortDate(CheckDate(text)))); break;
            case 'T': {
                int h, m, s;
                DecodeTime(CheckTime(text), h, m, s);
                entry->setText(ToQString(LongTimeText(h, m, s)));
                break;
            }
            // An hour entry becomes hour:minute, as HourText and MinuteText read it.
            case 'H': entry->setText(ToQString(HourText(text) + ":" + MinuteText(text))); break;
            default: break;
        }
    } catch (const Error& e) {
        QMessageBox box(QMessageBox::Critical, windowTitle(), ToQString(e.what()), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MessageBox"));
        box.exec();
        // A false result makes CheckLater put the focus back on the entry. PerformOk ignores it.
        return false;
    }
    return true;
}

// After the focus has settled: going to Avbryt, or closing, needs no check.
void InputWindow::CheckLater(QLineEdit* entry) {
    // Deferred to the event loop so that focusWidget() is the widget that received the focus. The
    // QPointer drops the check for an entry destroyed in the meantime.
    QTimer::singleShot(0, this, [this, entry = QPointer<QLineEdit>(entry)] {
        if (!entry || closing_ || QApplication::focusWidget() == cancel_ || !isVisible()) return;
        Field* field = FieldOf(entry);
        if (field && !LeaveCheck(*field)) {
            activateWindow();  // back from the error box
            entry->setFocus();
        }
    });
}

void InputWindow::PickDate(Field& field) {
    double start = Today();
    try {
        const std::string text = FromQString(field.entry->text());
        // Only a date type with acceptable input, meaning a complete mask for D, seeds the
        // calendar. Times, hours and half-typed masks start at today.
        if (IsDateType(field.type) && !text.empty() && field.entry->hasAcceptableInput()) start = CheckDate(text);
    } catch (const Error&) {
        // Not a date: the calendar starts at today.
    }
    CalendarResult picked;
    // The entry is written only when the calendar is confirmed, and then as a short date.
    if (CalendarDialog(picked, start)) field.entry->setText(ToQString(ShortDate(picked.date)));
    // The focus returns to the entry whether or not a date was picked.
    activateWindow();
    field.entry->setFocus();
}

// The keys never take the focus, so pressing one never leaves the entry half-typed: the entry
// is checked only when the user moves on.
void InputWindow::KeypadType(const QString& text) {
    if (!current_) return;
    // keypadUsed_ covers the whole dialog, not each entry. After the first key, moving to another
    // entry and typing appends to its text.
    if (!keypadUsed_) {
        keypadUsed_ = true;
        current_->clear();
    }
    // The cursor goes to the end without selecting, so the key's text is appended.
    current_->end(false);
    current_->insert(text);
    current_->setFocus();
}

void InputWindow::KeypadError() {
    if (!current_) return;
    keypadUsed_ = true;
    // A masked entry's text keeps the separators when nothing is typed.
    const bool empty = current_->inputMask().isEmpty() ? current_->text().isEmpty()
                                                       : !current_->text().contains(QRegularExpression(QStringLiteral("[0-9]")));
    // FEL on an empty entry cancels the whole dialog. Otherwise it only clears the entry.
    if (empty) {
        Cancel();
        return;
    }
    current_->clear();
    current_->setFocus();
}

void InputWindow::ShowKeyboard() {
    // The keyboard window is built once, on the first press, and shown again on later presses.
    if (!keyboardWindow_) {
        // It is shown without being activated and cannot take the focus itself.
        keyboardWindow_ = new QWidget(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        keyboardWindow_->setObjectName(QStringLiteral("TouchKeyboard"));
        keyboardWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
        keyboardWindow_->setFocusPolicy(Qt::NoFocus);
        UseRoundedButtons(*keyboardWindow_);
        auto* keyboard = new OnScreenKeyboard(keyboardWindow_);
        keyboard->move(0, 0);
        keyboardWindow_->setFixedSize(keyboard->size());
        // The 25th key is the Swedish Å.
        keyboard->SetKeyCaption(24, QString::fromUtf8("Å"));
    }
    // Moved on each press to just below the current entry's top-left corner.
    if (current_) keyboardWindow_->move(current_->mapToGlobal(QPoint(0, 20)));
    keyboardWindow_->show();
    QTimer::singleShot(50, this, [this] {
        activateWindow();  // where the window system let the keyboard take it
        if (current_) current_->setFocus();
    });
}

void InputWindow::SetPeriod(double start, double end) {
    // Both entries get the ISO form. LeaveCheck in PerformOk rewrites them as short dates.
    rangeStart_->setText(ToQString(IsoDate(start)));
    rangeEnd_->setText(ToQString(IsoDate(end)));
}

void InputWindow::PerformOk() {
    okTimer_.stop();
    // Set before the checks below, so that pending CheckLater calls and the key filter stop acting
    // while LeaveCheck's message boxes are open.
    closing_ = true;
    std::vector<std::string> values;
    for (Field& f : fields_) {
        if (f.check) {
            values.push_back(f.check->isChecked() ? "J" : "N");
            continue;
        }
        LeaveCheck(f);  // a failed check is shown; the value is taken as typed
        // A masked date with a blank left counts as none.
        values.push_back(f.type != 'D' || f.entry->hasAcceptableInput() ? FromQString(f.entry->text()) : "");
    }
    // One result is built from the values in field order, with check boxes giving J or N.
    result_ = ui::InputDialogResult(values);
    accept();
}

void InputWindow::Cancel() {
    okTimer_.stop();
    closing_ = true;
    // The entries are cleared and result_ emptied, so a cancelled dialog hands back an empty
    // result.
    for (Field& f : fields_)
        if (f.entry) f.entry->clear();
    result_.clear();
    reject();
}

}  // namespace

std::string InputDialog(const std::string& caption, const std::string& fieldSpecification, QWidget* owner) {
    // Without an owner, the dialog takes DialogOwner().
    InputWindow window(owner ? owner : DialogOwner(), caption, fieldSpecification);
    BelongToHost(window);
    window.exec();
    // The result passes through SanitizeFieldText before it reaches the caller.
    return SanitizeFieldText(window.Result());
}

}  // namespace vandrel::dialogs
