#pragma once
// The on-screen keyboard of the touch dialogs: a Swedish QWERTZ-style layout whose keys never
// take the focus and type into whichever control has it.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QPushButton;

namespace vandrel::dialogs {

class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    // Index of the Enter key in the keys' order (see touch_keyboard.cpp).
    static constexpr int kEnterKey = 26;
    static constexpr int kWidth = 601, kHeight = 244;

    explicit OnScreenKeyboard(QWidget* parent);

    // Called with the key's index when a key is clicked, before the key types; returning true
    // keeps the key from typing (the dialog acted on it).
    std::function<bool(int index)> onKeyClicked;

    // Gives the key another caption (and character) in every shift state.
    void SetKeyCaption(int index, const QString& caption);
    int KeyCount() const { return static_cast<int>(keys_.size()); }
    QPushButton* Key(int index) const { return buttons_[index]; }

private:
    struct KeyDefinition {
        QString caption, shifted, altGr;  // what the key types in each state
        int qtKey;                        // the key's code for the control keys, else 0
        double width;                     // in key units
    };
    void Click(int index);
    void ShowCaptions();

    std::vector<KeyDefinition> keys_;
    std::vector<QPushButton*> buttons_;
    bool shift_ = false, capsLock_ = false, altGr_ = false, control_ = false, alt_ = false;
};

}  // namespace vandrel::dialogs
