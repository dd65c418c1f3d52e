#pragma once
// Drives the modal touch dialogs from a test: the dialog call blocks in its own event loop,
// so what the user does is queued before the call and runs once the dialog is up.
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>

#include <ostream>

// Qt's texts in the test messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vandrel::dialogs::test {

// The offscreen application the dialogs run in (made on first use).
void EnsureApplication();

// Runs `act` on the next modal dialog once it is shown and active. A dialog still open a
// minute later is closed, so that a failed test does not hang.
void WhenModal(std::function<void(QWidget* dialog)> act);

// The named child, failing the test when it is missing.
template <class T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child) ADD_FAILURE() << "no " << name;
    return child;
}

// Clicks the named button of the dialog and lets the events run.
void Click(QWidget* dialog, const char* name);
void Settle(int milliseconds = 20);

}  // namespace vandrel::dialogs::test
