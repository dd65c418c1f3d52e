// TF_TxtInmatning: text entry on a touch screen, with a full on-screen keyboard, a number
// keypad and an optional list of choices.
#include "dialogs/text_input_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <vector>

#include "common/text.h"
#include "dialogs/touch_keyboard.h"
#include "dialogs/touch_widgets.h"
#include "ui/qt/placement.h"
#include "ui/qt/qt_text.h"

namespace vandrel::dialogs {
namespace {

using ui::FromQString;
using ui::ToQString;

// The dialog is kLeftWidth + kKeypadPanelWidth = 820 pixels wide: text controls, keyboard and
// buttons on the left, the number keypad in a column on the right.
constexpr int kLeftWidth = 601, kKeypadPanelWidth = 219;
constexpr int kTopPanelHeight = 91, kBottomPanelHeight = 41;
// Joins shown text and key, both in the keyed choices passed in ("key" then "shown") and in
// Result's answer ("shown" then "key").
constexpr char kKeySeparator = '\x02';

// A copy of `base` with its size in pixels and its weight replaced.
QFont PixelFont(const QFont& base, int pixels, bool bold) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The entries of a list written as "entry;entry;…;" (text after the last ";" is ignored).
std::vector<std::string> ListEntries(const std::string& list) {
    std::vector<std::string> entries;
    // The count of ';' sets how many fields are read, so "x;y;z" has two separators and gives "x"
    // and "y" only.
    const int count = CountChar(';', list);
    for (int n = 1; n <= count; ++n) entries.push_back(GetField(list, n, ';'));
    return entries;
}

class TextInputWindow : public QDialog {
public:
    TextInputWindow(QWidget* owner, bool clearOnCancel);

    void SetTexts(const std::string& caption, const std::string& label);
    void SwitchToBigText();
    void SetValue(const std::string& value) { entry_->setText(ToQString(value)); }
    void SetMaxLength(int maxLength);
    void SetPassword() { entry_->setEchoMode(QLineEdit::Password); }
    // A list entry; a keyed choice with its key (makes chosen entries read-only).
    void AddChoice(const std::string& shown, const std::string& key = {});
    void StartAutoClose(int milliseconds);

    // The typed or chosen text, cleaned; a keyed choice adds its key.
    std::string Result() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control that typing, keypad keys and chosen entries currently go to.
    QWidget* TextControl() const { return bigText_ ? static_cast<QWidget*>(box_) : entry_; }
    void Append(const QString& text);
    void Choose(QListWidgetItem* item);
    void PerformOk() { accept(); }
    void Cancel();

    bool bigText_ = false;
    bool clearOnCancel_ = true;
    // The box's length limit; 0 leaves the box uncut.
    int boxMaxLength_ = 0;
    std::vector<std::string> keys_;  // parallel to the list's entries ("" for a plain choice)
    bool keyed_ = false;             // the list holds keyed choices

    QWidget* topPanel_ = nullptr;
    QWidget* lowerPart_ = nullptr;   // keyboard, list and buttons, moved down in big-text mode
    QWidget* keypadPanel_ = nullptr; // pa_Knappar
    QLabel* label_ = nullptr;        // la_Text
    QLineEdit* entry_ = nullptr;     // ed_Text
    QPlainTextEdit* box_ = nullptr;  // mo_BigText
    QListWidget* list_ = nullptr;    // lb_DropDown
    QAction* dropDown_ = nullptr;
    OnScreenKeyboard* keyboard_ = nullptr;
    QTimer autoClose_;               // ti_AutoClose
};

TextInputWindow::TextInputWindow(QWidget* owner, bool clearOnCancel)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), clearOnCancel_(clearOnCancel) {
    setObjectName(QStringLiteral("F_TxtInmatning"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    setFont(arial);
    UseRoundedButtons(*this);
    setFixedSize(kLeftWidth + kKeypadPanelWidth, kTopPanelHeight + OnScreenKeyboard::kHeight + kBottomPanelHeight);

    topPanel_ = new QWidget(this);
    topPanel_->setObjectName(QStringLiteral("pa_Top"));
    topPanel_->setGeometry(0, 0, kLeftWidth, kTopPanelHeight);
    label_ = new QLabel(QStringLiteral("Text"), topPanel_);
    label_->setObjectName(QStringLiteral("la_Text"));
    label_->setFont(PixelFont(font(), 24, true));
    label_->setGeometry(4, 7, kLeftWidth - 8, 30);
    entry_ = new QLineEdit(topPanel_);
    entry_->setObjectName(QStringLiteral("ed_Text"));
    entry_->setGeometry(2, 40, 598, 40);
    entry_->setFont(PixelFont(font(), 27, false));
    box_ = new QPlainTextEdit(topPanel_);
    box_->setObjectName(QStringLiteral("mo_BigText"));
    box_->setGeometry(2, 40, 598, 169);
    box_->setFont(PixelFont(font(), 27, false));
    box_->hide();

    lowerPart_ = new QWidget(this);
    // The lower part starts right under the top panel. SwitchToBigText moves it down as a whole,
    // so keyboard, list and buttons stay in place relative to each other.
    lowerPart_->setGeometry(0, kTopPanelHeight, kLeftWidth, OnScreenKeyboard::kHeight + kBottomPanelHeight);
    keyboard_ = new OnScreenKeyboard(lowerPart_);
    keyboard_->move(0, 0);
    // Returns true only for Enter in big-text mode, after confirming; every other key returns
    // false.
    keyboard_->onKeyClicked = [this](int index) {
        // In the box Enter is a new line, so there the keyboard's Enter confirms.
        if (index == OnScreenKeyboard::kEnterKey && bigText_) {
            PerformOk();
            return true;
        }
        return false;
    };
    list_ = new QListWidget(lowerPart_);
    list_->setObjectName(QStringLiteral("lb_DropDown"));
    // The list covers the keyboard's area, so opening it hides the keyboard beneath it.
    list_->setGeometry(2, 0, 598, 226);
    list_->setFont(PixelFont(font(), 27, true));
    list_->setUniformItemSizes(true);
    list_->setStyleSheet(QStringLiteral("QListWidget::item { height: 32px; }"));
    // The list never takes focus, so the text control keeps it and the event filter still sees its
    // key presses.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->hide();
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(item); });

    auto* bottom = new QWidget(lowerPart_);
    bottom->setGeometry(0, OnScreenKeyboard::kHeight, kLeftWidth, kBottomPanelHeight);
    auto* ok = new QPushButton(QStringLiteral("&OK"), bottom);
    ok->setObjectName(QStringLiteral("bu_OK"));
    ok->setGeometry(393, 2, 116, 37);
    auto* cancel = new QPushButton(QStringLiteral("&Avbryt"), bottom);
    cancel->setObjectName(QStringLiteral("bu_Avbryt"));
    cancel->setGeometry(513, 2, 85, 37);
    // Neither button becomes the dialog's default, so Return and Enter follow the event filter's
    // rules instead of pressing a focused button.
    for (QPushButton* b : {ok, cancel}) b->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { PerformOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });

    keypadPanel_ = new QWidget(this);
    keypadPanel_->setObjectName(QStringLiteral("pa_Knappar"));
    keypadPanel_->setGeometry(kLeftWidth, 0, kKeypadPanelWidth, height());
    const char* const keys[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"-", "0", ","}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            const QString caption = QString::fromLatin1(keys[row][column]);
            // The keys form a 4×3 grid on a 72-pixel pitch, for example row 3, column 2 (",") at x
            // 150, y 256, 65 pixels square.
            QPushButton* key = MakeKey(caption, keypadPanel_, 6 + column * 72, 40 + row * 72, 65, 65);
            key->setObjectName(QStringLiteral("bu_Key_") + caption);
            key->setFont(PixelFont(font(), 24, true));
            connect(key, &QPushButton::clicked, this, [this, caption] { Append(caption); });
        }

    // The masking word hides what follows it.
    connect(entry_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The check ignores case and runs only while the echo mode is not yet Password, so the
        // switch happens once. The cursor is then put at the end without selecting.
        if (text.toLower().contains(QStringLiteral("ulmarab")) && entry_->echoMode() != QLineEdit::Password) {
            entry_->setEchoMode(QLineEdit::Password);
            entry_->end(false);
        }
    });
    autoClose_.setSingleShot(true);
    connect(&autoClose_, &QTimer::timeout, this, [this] { Cancel(); });
    // Filtering at application level sees key presses before the focused child (the line edit or
    // the box) acts on them.
    qApp->installEventFilter(this);
    entry_->setFocus();
}

void TextInputWindow::SetTexts(const std::string& caption, const std::string& label) {
    setWindowTitle(ToQString(caption));
    label_->setText(ToQString(label));
}

// The box reaches from y 40 to 209 while the top panel is 91 high. The growth is therefore 118:
// the top panel becomes 209 high, the lower part and the dialog move and grow by 118, and the
// keypad column is stretched to the new height.
void TextInputWindow::SwitchToBigText() {
    bigText_ = true;
    entry_->hide();
    box_->show();
    box_->setFocus();
    const int growth = box_->y() + box_->height() - topPanel_->height();
    topPanel_->resize(topPanel_->width(), box_->y() + box_->height());
    lowerPart_->move(lowerPart_->x(), lowerPart_->y() + growth);
    setFixedSize(width(), height() + growth);
    keypadPanel_->resize(keypadPanel_->width(), height());
}

// Sets the line edit's own limit and the box's limit together. The box's limit is kept by the
// handler connected below.
void TextInputWindow::SetMaxLength(int maxLength) {
    entry_->setMaxLength(maxLength);
    boxMaxLength_ = maxLength;
    // The box has no limit of its own: what goes past it is cut off.
    connect(box_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = box_->toPlainText();
        if (boxMaxLength_ > 0 && text.size() > boxMaxLength_) {
            box_->setPlainText(text.left(boxMaxLength_));
            box_->moveCursor(QTextCursor::End);
        }
    });
}

void TextInputWindow::AddChoice(const std::string& shown, const std::string& key) {
    if (!dropDown_) {
        // The arrow button is added on the first choice only; later choices go into the same list,
        // which the button shows and hides.
        dropDown_ = entry_->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        dropDown_->setObjectName(QStringLiteral("DropDownButton"));
        connect(dropDown_, &QAction::triggered, this, [this] { list_->setVisible(!list_->isVisible()); });
    }
    list_->addItem(ToQString(shown));
    keys_.push_back(key);
    // Once any choice has a key, keyed_ stays true for the rest of the dialog.
    keyed_ = keyed_ || !key.empty();
}

void TextInputWindow::StartAutoClose(int milliseconds) { autoClose_.start(milliseconds); }

// Keypad keys always append at the end, whatever the cursor or selection. Focus then returns to
// the control, so keyboard typing keeps landing there.
void TextInputWindow::Append(const QString& text) {
    if (bigText_) {
        box_->moveCursor(QTextCursor::End);
        box_->insertPlainText(text);
        box_->setFocus();
        return;
    }
    entry_->end(false);
    entry_->insert(text);
    entry_->deselect();
    entry_->setFocus();
}

void TextInputWindow::Choose(QListWidgetItem* item) {
    // The entry's text is copied in as it is shown in the list.
    if (bigText_) box_->setPlainText(item->text());
    else entry_->setText(item->text());
    QWidget* control = TextControl();
    control->setFocus();
    list_->hide();
    // A keyed choice stands for its key: it can no longer be edited.
    if (keyed_) {
        // Both controls become read-only, whichever one is shown. The shown control's background
        // takes the tooltip colour to mark the choice as fixed.
        entry_->setReadOnly(true);
        box_->setReadOnly(true);
        QPalette colours = control->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        control->setPalette(colours);
    }
}

void TextInputWindow::Cancel() {
    // Stopping the timer keeps a later timeout from cancelling again.
    autoClose_.stop();
    // With no current row, Result cannot return a keyed choice after a cancel.
    list_->setCurrentRow(-1);
    list_->clearSelection();
    // The box of big-text mode is never emptied, nor an entry that holds a condiment.
    if (clearOnCancel_ && !entry_->text().contains(QStringLiteral("KONDIMENT"))) entry_->clear();
    reject();
}

bool TextInputWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only presses aimed at the focused widget inside this dialog count, so keys for other
        // windows pass through untouched.
        if (widget == QApplication::focusWidget() && (widget == this || isAncestorOf(widget))) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape goes through Cancel, so the clearing rules apply instead of a plain reject.
            if (key == Qt::Key_Escape) {
                Cancel();
                return true;
            }
            // In big-text mode Return is let through, so the box gets its new line.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !bigText_) {
                PerformOk();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::string TextInputWindow::Result() const {
    if (bigText_) {
        // Lines end in CR LF, as everywhere in the library's texts.
        std::string text = FromQString(box_->toPlainText());
        ReplaceText("\n", text, "\r\n", true);
        return SanitizeFieldText(text);
    }
    std::string result = SanitizeFieldText(FromQString(entry_->text()));
    const int chosen = list_->currentRow();
    // A keyed answer needs the list's current row to hold a key and be selected. For example,
    // choosing "Red" with key "7" gives "Red", then kKeySeparator, then "7", with both parts
    // cleaned separately.
    if (keyed_ && chosen >= 0 && !keys_[chosen].empty() && list_->currentItem()->isSelected())
        result = SanitizeFieldText(FromQString(list_->item(chosen)->text())) + kKeySeparator +
                 SanitizeFieldText(keys_[chosen]);
    return result;
}

}  // namespace

// `value` is both the starting text and the answer. It is overwritten after cancel as well, with
// whatever the entry then holds (empty if cleared).
void TextInputDialog(const std::string& caption, std::string& value, int maxLength, const std::string& choices,
                     const std::string& keyedChoices, const std::string& label, bool clearOnCancel, bool password,
                     bool centre, bool bigText, int autoCloseMs) {
    // The window lives on the stack for the modal exec and is gone on return.
    TextInputWindow window(DialogOwner(), clearOnCancel);
    BelongToHost(window);
    window.SetTexts(caption, label);
    if (bigText) {
        window.SwitchToBigText();
        // A maxLength of 0 sets no limit on either control.
        if (maxLength != 0) window.SetMaxLength(maxLength);
    } else {
        window.SetValue(value);
        if (maxLength != 0) window.SetMaxLength(maxLength);
        if (password) window.SetPassword();
        // Choices are read only when the text holds at least one ';'; empty entries are skipped.
        if (choices.find(';') != std::string::npos)
            for (const std::string& choice : ListEntries(choices))
                if (!choice.empty()) window.AddChoice(choice);
        if (keyedChoices.find(';') != std::string::npos)
            for (const std::string& entry : ListEntries(keyedChoices)) {
                // Each keyed entry is "key", kKeySeparator, then "shown"; entries without a key
                // are dropped.
                const std::string key = GetField(entry, 1, kKeySeparator);
                if (key.empty()) continue;
                window.AddChoice(GetField(entry, 2, kKeySeparator), key);
            }
    }
    // Passing -1 for both coordinates asks the placement helper to centre the window.
    if (centre) ui::PlaceWindow(&window, -1, -1);
    // The auto-close timer is started only after everything is set up, just before exec. When it
    // fires, it cancels, so a timed-out dialog answers like a cancelled one.
    if (!bigText && autoCloseMs != 0) window.StartAutoClose(autoCloseMs);
    window.exec();
    value = window.Result();
}

}  // namespace vandrel::dialogs
