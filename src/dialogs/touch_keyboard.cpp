/*
 * Builds the five-row on-screen keyboard from one table of key definitions, one button per entry,
 * and turns clicks into key events for whichever widget has the focus. The constructor lays the
 * buttons out left to right in table order, so a key's table index is both its button's index and
 * the number its click reports. Click first offers the index to onKeyClicked, then either toggles
 * a modifier state or types. ShowCaptions then repaints every button from the shared Shift, Caps
 * Lock, Alt Gr, Ctrl and Alt flags, and the caption shown is what a character key types.
 */
#include "dialogs/touch_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "dialogs/touch_widgets.h"

namespace vandrel::dialogs {
namespace {

// Key widths are in these units less kGap: a width of 1.5 is 60 pixels, minus 3, so Tab is 57
// pixels wide.
constexpr int kUnit = 40;       // a letter key's pitch
constexpr int kRowPitch = 48;
constexpr int kGap = 3;

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OnScreenKeyboard"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    const QString none;
    // The keys in the order their click reports them (Enter is index 26); a Swedish
    // keyboard's shifted and Alt Gr characters. The space bar has no caption.
    keys_ = {
        {"^", QString::fromUtf8("°"), none, 0, 1}, {"1", "!", none, 0, 1}, {"2", "\"", "@", 0, 1},
        {"3", "#", QString::fromUtf8("£"), 0, 1}, {"4", QString::fromUtf8("¤"), "$", 0, 1},
        {"5", "%", QString::fromUtf8("€"), 0, 1}, {"6", "&", none, 0, 1}, {"7", "/", "{", 0, 1},
        {"8", "(", "[", 0, 1}, {"9", ")", "]", 0, 1}, {"0", "=", "}", 0, 1}, {"+", "?", "\\", 0, 1},
        {"Backspace", none, none, Qt::Key_Backspace, 3},
        // row 2
        {"->", none, none, Qt::Key_Tab, 1.5}, {"Q", none, none, 0, 1}, {"W", none, none, 0, 1},
        {"E", none, QString::fromUtf8("€"), 0, 1}, {"R", none, none, 0, 1}, {"T", none, none, 0, 1},
        {"Y", none, none, 0, 1}, {"U", none, none, 0, 1}, {"I", none, none, 0, 1}, {"O", none, none, 0, 1},
        {"P", none, none, 0, 1}, {QString::fromUtf8("Å"), none, none, 0, 1}, {"*", "'", "~", 0, 1},
        {"Enter", none, none, Qt::Key_Return, 1.5},
        // row 3
        {"Caps Lock", none, none, Qt::Key_CapsLock, 3}, {"A", none, none, 0, 1}, {"S", none, none, 0, 1},
        {"D", none, none, 0, 1}, {"F", none, none, 0, 1}, {"G", none, none, 0, 1}, {"H", none, none, 0, 1},
        {"J", none, none, 0, 1}, {"K", none, none, 0, 1}, {"L", none, none, 0, 1},
        {QString::fromUtf8("Ö"), none, none, 0, 1}, {QString::fromUtf8("Ä"), none, none, 0, 1},
        {"#", "'", none, 0, 1},
        // row 4
        {"Shift", none, none, Qt::Key_Shift, 1.5}, {"<", ">", "|", 0, 1}, {"Z", none, none, 0, 1},
        {"X", none, none, 0, 1}, {"C", none, none, 0, 1}, {"V", none, none, 0, 1}, {"B", none, none, 0, 1},
        {"N", none, none, 0, 1}, {"M", none, QString::fromUtf8("µ"), 0, 1}, {",", ";", none, 0, 1},
        {".", ":", none, 0, 1}, {"-", "_", none, 0, 1}, {"Shift", none, none, Qt::Key_Shift, 2.5},
        // row 5
        {"Ctrl", none, none, Qt::Key_Control, 1.5}, {"Alt", none, none, Qt::Key_Alt, 1.5},
        {none, none, none, Qt::Key_Space, 8.5}, {"Alt Gr", none, none, Qt::Key_AltGr, 1.5},
        {"Ctrl", none, none, Qt::Key_Control, 2},
    };
    // Rows end after Backspace, Enter, "#" and the right Shift.
    const int rowEnds[] = {12, 26, 39, 52};
    int row = 0;
    double x = 0;
    for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
        const KeyDefinition& k = keys_[i];
        // Every row adds up to 15 units, so at 40 pixels each plus the 1-pixel margin the rows
        // fill kWidth of 601. For example, Tab (index 13) starts row 1 at left 1, top 50, width 57
        // and height 45, and Q then starts at x 1.5, which is left 61.
        const int left = 1 + static_cast<int>(x * kUnit);
        const int width = static_cast<int>(k.width * kUnit) - kGap;
        QPushButton* button = MakeKey(k.caption, this, left, 2 + row * kRowPitch, width, kRowPitch - kGap);
        button->setObjectName(QStringLiteral("Key%1").arg(i));
        // Each lambda captures its own index, which is how Click and onKeyClicked know the key.
        connect(button, &QPushButton::clicked, this, [this, i] { Click(i); });
        buttons_.push_back(button);
        x += k.width;
        // rowEnds has four entries; the row < 4 check keeps the last row, which runs to the end of
        // the table, from reading past them.
        if (row < 4 && i == rowEnds[row]) {
            ++row;
            x = 0;
        }
    }
}

void OnScreenKeyboard::SetKeyCaption(int index, const QString& caption) {
    if (index < 0 || index >= KeyCount()) return;
    keys_[index].caption = caption;
    // Clearing the shifted and Alt Gr texts makes the new caption show in every state, though a
    // one-letter caption is still upper- or lower-cased by Shift and Caps Lock.
    keys_[index].shifted.clear();
    keys_[index].altGr.clear();
    ShowCaptions();
}

void OnScreenKeyboard::ShowCaptions() {
    for (int i = 0; i < KeyCount(); ++i) {
        const KeyDefinition& k = keys_[i];
        if (k.qtKey) {
            // Both Shift keys and both Ctrl keys share a code, so they light up together.
            const bool on = (k.qtKey == Qt::Key_Shift && shift_) || (k.qtKey == Qt::Key_CapsLock && capsLock_) ||
                            (k.qtKey == Qt::Key_AltGr && altGr_) || (k.qtKey == Qt::Key_Control && control_) ||
                            (k.qtKey == Qt::Key_Alt && alt_);
            buttons_[i]->setStyleSheet(on ? QStringLiteral("QPushButton { background: #9cb8e0; }") : QString());
            continue;
        }
        // A letter shows upper-case when exactly one of Shift and Caps Lock is on, so with both on
        // it is lower-case again; an Alt Gr character wins over both.
        const bool letter = k.caption.size() == 1 && k.caption[0].isLetter();
        QString caption = k.caption;
        if (altGr_ && !k.altGr.isEmpty()) caption = k.altGr;
        else if (letter) caption = (shift_ != capsLock_) ? k.caption.toUpper() : k.caption.toLower();
        else if (shift_ && !k.shifted.isEmpty()) caption = k.shifted;
        buttons_[i]->setText(caption);
    }
}

void OnScreenKeyboard::Click(int index) {
    // The hook runs before any state change, so a key it handles neither toggles a modifier nor
    // clears the one-shot ones.
    if (onKeyClicked && onKeyClicked(index)) return;
    const KeyDefinition& k = keys_[index];
    switch (k.qtKey) {
        case Qt::Key_Shift: shift_ = !shift_; break;
        case Qt::Key_CapsLock: capsLock_ = !capsLock_; break;
        case Qt::Key_AltGr: altGr_ = !altGr_; break;
        case Qt::Key_Control: control_ = !control_; break;
        case Qt::Key_Alt: alt_ = !alt_; break;
        default: {
            QString text;
            int qtKey = k.qtKey;
            // Control keys type their control character; the others type the button's current
            // caption, which ShowCaptions set from the modifier state before this click.
            if (qtKey == Qt::Key_Return) text = QStringLiteral("\r");
            else if (qtKey == Qt::Key_Tab) text = QStringLiteral("\t");
            else if (qtKey == Qt::Key_Backspace) text = QStringLiteral("\b");
            else if (qtKey == Qt::Key_Space) text = QStringLiteral(" ");
            else text = buttons_[index]->text();  // the caption of the current state
            // Qt numbers the keys of Latin-1 characters by their upper-case code.
            if (qtKey == 0 && !text.isEmpty()) qtKey = text.at(0).toUpper().unicode();
            Qt::KeyboardModifiers modifiers;
            if (control_) modifiers |= Qt::ControlModifier;
            if (alt_) modifiers |= Qt::AltModifier;
            // With Ctrl or Alt held the event carries no text, so the focused control sees a
            // shortcut rather than a typed character.
            TypeIntoFocus(qtKey, modifiers ? QString() : text, modifiers);
            // Shift, Alt Gr, Ctrl and Alt hold for one key; Caps Lock until pressed again.
            shift_ = altGr_ = control_ = alt_ = false;
        }
    }
    ShowCaptions();
}

}  // namespace vandrel::dialogs
