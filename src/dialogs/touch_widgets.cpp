/*
 * Helpers shared by the touch dialogs: a stylesheet for rounded buttons, key buttons that never
 * take the focus, the choice of window a dialog opens over, and synthetic key presses sent to the
 * focused control.
 */
#include "dialogs/touch_widgets.h"

#include <QApplication>
#include <QKeyEvent>

#include "common/errors.h"
#include "ui/qt/qt_ui.h"
#include "ui/ui.h"

namespace vandrel::dialogs {

void UseRoundedButtons(QWidget& dialog) {
    // Appends rather than replaces, so rules the dialog already set stay, while these later rules
    // win where both match the same buttons.
    dialog.setStyleSheet(dialog.styleSheet() + QStringLiteral(
        "QPushButton { border: 1px solid #7f8a99; border-radius: 9px; padding: 2px 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d9dee6); }"
        "QPushButton:hover { border-color: #3c6eb4; }"
        "QPushButton:pressed { background: #c3cad6; }"
        "QPushButton:focus { border: 2px solid #3c6eb4; }"
        "QPushButton:default { border: 2px solid #3c6eb4; }"
        "QPushButton:disabled { color: #9a9a9a; }"));
}

QPushButton* MakeKey(const QString& caption, QWidget* parent, int left, int top, int width, int height) {
    auto* key = new QPushButton(caption, parent);
    key->setGeometry(left, top, width, height);
    key->setFocusPolicy(Qt::NoFocus);
    // NoFocus keeps the entry focused while a key is pressed; turning auto-default off keeps the
    // key from becoming the dialog's default button.
    key->setAutoDefault(false);
    return key;
}

QWidget* DialogOwner() {
    // An application object without widget support cannot show a dialog, so this throws Error
    // instead of creating windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Error(ErrorKind::Other, "The dialogs need the library's windows (a display and its application)");
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (auto* windows = dynamic_cast<ui::QtUi*>(&ui::CurrentUi()))
        if (QWidget* parent = windows->DialogParent()) return parent;
    return QApplication::activeWindow();
}

void BelongToHost(QWidget& dialog) {
    if (auto* windows = dynamic_cast<ui::QtUi*>(&ui::CurrentUi())) windows->OwnByHost(dialog);
}

void TypeIntoFocus(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    // The focused control; while a keyboard window is in front, the one of the dialog below.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        if (QWidget* modal = QApplication::activeModalWidget()) target = modal->focusWidget();
    // Without any focused control the key is dropped silently.
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // sendEvent delivers synchronously, so the press and the release are both handled before this
    // returns.
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

}  // namespace vandrel::dialogs
