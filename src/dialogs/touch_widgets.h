#pragma once
// What the touch dialogs share: the rounded button look, big keys that never take the focus,
// the window that owns a dialog, and typing into the focused entry.
#include <QPushButton>
#include <QString>

class QWidget;

namespace vandrel::dialogs {

// The rounded look of every button of the touch dialogs, set on the dialog for all its
// buttons.
void UseRoundedButtons(QWidget& dialog);

// A key of a keypad or an on-screen keyboard: pressing it leaves the focus where it is, so
// that the key types into the entry the user was in.
QPushButton* MakeKey(const QString& caption, QWidget* parent, int left, int top, int width, int height);

// The window a dialog opens over: the modal window in front (a dialog opened from another
// dialog), else the library's dialog parent while a call runs, else the active window.
// Throws when the process cannot show windows.
QWidget* DialogOwner();

// A dialog without a parent window belongs to the host's window when that is a window of
// another process, so that it stays in front of it.
void BelongToHost(QWidget& dialog);

// Sends a key press and release to the focused control, as if typed.
void TypeIntoFocus(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace vandrel::dialogs
