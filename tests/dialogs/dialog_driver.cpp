#include <gtest/gtest.h>

#include "dialog_driver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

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
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        for (int i = 0; !dialog && i < 100; ++i) {
            QTest::qWait(10);
            dialog = QApplication::activeModalWidget();
        }
        if (!dialog) {
            ADD_FAILURE() << "no dialog came up";
            return;
        }
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        act(dialog);
    });
    QTimer::singleShot(10000, [] {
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
