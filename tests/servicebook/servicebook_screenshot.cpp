// Draws the service book window of the test shop's city bike, partly filled in, and the
// first page of its printout into PNGs (scripts/screenshot-servicebook.sh runs it under
// Xvfb for the README's pictures).
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <cstdio>

#include "servicebook/schedule_store.h"
#include "servicebook/printout_model.h"
#include "servicebook/qt/blankett_window.h"
#include "servicebook/qt/printout.h"
#include "servicebook_fixture.h"
#include "ui/qt/qt_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel::servicebook;
    if (argc != 3) {
        std::fprintf(stderr, "usage: servicebook_screenshot WINDOW.png PRINTOUT.png\n");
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

    // The printout's first page at 96 pixels per inch: A4 with 10 mm margins.
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PaintPrintoutPages(painter, QRect(38, 38, 718, 1047), [] {},
                           BuildPrintout(window, "WZ123456", "Elcykel Zodaru City 7", test::kCityBike));
    }
    if (!page.save(QString::fromLocal8Bit(argv[2]))) return 1;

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
