// Draws the progress window of an upload to the central service part way through, into a
// PNG (scripts/screenshot-transfer.sh runs it under Xvfb for the README's picture).
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "servicebook/central_sync.h"
#include "servicebook/qt/transfer_window.h"
#include "ui/qt/qt_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel::servicebook;
    if (argc != 2) {
        std::fprintf(stderr, "usage: transfer_screenshot WINDOW.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    vandrel::ui::QtUi qt;
    TF_TransferOffline w(nullptr);
    w.SetTotal(5);
    const char* frames[] = {"WZ123456", "WT200200", "WZ999999"};
    for (int n = 1; n <= 3; ++n) {
        w.SetNumber(n);
        w.Log(std::string("\xD6verf\xF6r: ") + frames[n - 1]);
        w.Log(n == 2 ? "Fick inget svar fr\xE5n servern, f\xF6rs\xF6k igen!" : "\xD6verf\xF6ring lyckades");
        w.Log("");
    }
    w.SetEstimate("Ber\xE4knad tid kvar: " + TimeEstimateText(5 - 3));
    w.show();
    int rc = 1;
    QTimer::singleShot(300, [&] {
        rc = w.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
