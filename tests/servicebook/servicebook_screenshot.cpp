// Draws the service book window of the test shop's city bike, partly filled in, into a PNG
// (scripts/screenshot-servicebook.sh runs it under Xvfb for the README's picture).
#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

#include "servicebook/schedule_store.h"
#include "servicebook/window/blankett_window.h"
#include "servicebook_fixture.h"
#include "ui/qt/qt_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel::servicebook;
    if (argc != 2) {
        std::fprintf(stderr, "usage: servicebook_screenshot OUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    vandrel::ui::QtUi qt;
    test::Shop shop("sqlite");
    vandrel::TF_Vandrel window(qt, false);
    EnsureServiceTables(window);
    if (!ImportSchedule(window, "", kStandardScheduleName) ||
        !CreateEmptyValues(window, kStandardScheduleName, test::kCityBike))
        return 1;
    shop.Exec("Update BlankettVarde set Varde1 = 'J', Sign = 'AB', Datum = '2024-05-02' where LopNr in (1, 2, 3, 5, 8)");
    shop.Exec("Update BlankettVarde set Varde2 = 'Bytt ventil, kunden informerad' where LopNr = 3");

    TF_Blankett w(window, nullptr);
    w.SetSign("AB");
    w.ShowLocal(test::kCityBike);
    w.setWindowTitle(QStringLiteral("Serviceschema offline. Version 3.6"));
    w.resize(1030, 726);
    w.show();
    int rc = 1;
    QTimer::singleShot(300, [&] {
        rc = w.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        w.reject();
    });
    w.exec();
    return rc;
}
