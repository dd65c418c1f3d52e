// Screenshots of the people-counter window for people to look at (scripts/screenshots.sh
// runs this under a virtual X server): an hourly chart of three days and a daily chart of a
// week, on the demo shop.
//   people_counter_screenshots SHOP.db HOURLY.png DAILY.png
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "db/query.h"
#include "db/session.h"
#include "peoplecounter/qt/people_counter_window.h"

using vandrel::peoplecounter::TF_PeopleCounter;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SHOP.db HOURLY.png DAILY.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    vandrel::db::SetCurrentSession(vandrel::db::Session::Open(std::string("sqlite:") + argv[1]));
    vandrel::db::Query query;
    TF_PeopleCounter window(query);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;

    for (const char* day : {"2024-06-03", "2024-06-04", "2024-06-05"}) window.AddPeriod(day, "");
    QTest::qWait(200);
    if (!window.grab().save(argv[2])) return 1;

    QTest::mouseClick(window.bu_Clear, Qt::LeftButton);
    window.ch_Hour->setChecked(false);
    window.ed_Frandatum->setText("2024-06-03");
    window.ed_TillDatum->setText("2024-06-09");
    window.AddPeriod("2024-06-03", "2024-06-09");
    QTest::qWait(200);
    if (!window.grab().save(argv[3])) return 1;
    vandrel::db::SetCurrentSession(nullptr);
    return 0;
}
