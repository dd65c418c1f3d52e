#include <gtest/gtest.h>

#include "dialog_driver.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

// Fontconfig keeps its cache for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace vandrel::dialogs::test {

void EnsureApplication() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "dialogs_qt_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the test program
}

void WhenModal(std::function<void(QWidget*)> act) {
    // The dialog to come is the modal window in front once it is no longer the one in front
    // now. Looked for by a timer of its own, so that it is found from inside any dialog's
    // event loop.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, before, tries] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == before.data() || !dialog || !dialog->isVisible()) {
            if (++*tries > 300) {
                poll->deleteLater();
                ADD_FAILURE() << "no dialog came up";
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        // Active, and still so a little later: the offscreen platform may hand the activation
        // of a window shown just before (an export window) over after the dialog's own.
        for (int i = 0; i < 40; ++i) {
            if (QApplication::activeWindow() != dialog) dialog->activateWindow();
            QTest::qWait(25);
            if (i >= 3 && QApplication::activeWindow() == dialog) break;
        }
        EXPECT_EQ(QApplication::activeWindow(), dialog);
        act(dialog);
    });
    poll->start(10);
    QTimer::singleShot(60000, [] {
        while (QWidget* open = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "dialog left open: " << open->objectName().toStdString();
            open->close();
        }
    });
}

void Click(QWidget* dialog, const char* name) {
    if (auto* button = Child<QPushButton>(dialog, name)) QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

void Settle(int milliseconds) { QTest::qWait(milliseconds); }

}  // namespace vandrel::dialogs::test
