#pragma once
// Three counted days of a shop with three door counters, on any backend.
#include <memory>
#include <string>

#include "db/demo/demo_shop.h"
#include "db/session.h"

namespace vandrel::peoplecounter::test {

// 2024-05-06 (a Monday): unit 1 counts 10, 20 and 5 in hours 9, 10 and 14, unit 3 counts 7
// and 3 in hours 10 and 11: 45 in all. 2024-05-07: unit 1 counts 4 in hour 8, unit 2 counts
// 0 in hour 12. 2024-05-08: unit 1 counts 11 and unit 3 counts 1 in hour 16.
inline std::shared_ptr<db::Session> MakeCountedDays(const std::string& connection) {
    auto session = db::Session::Open(connection);
    demo::ApplyHostSchema(*session);
    for (const char* statement : {
             "insert into PC_Date (LopNr, Datum) values (1, '2024-05-06'), (2, '2024-05-07'), (3, '2024-05-08')",
             "insert into PC_Values (PCD_LopNr, Hour, Value, UnitID) values "
             "(1, 9, 10, 1), (1, 10, 20, 1), (1, 14, 5, 1), (1, 10, 7, 3), (1, 11, 3, 3), "
             "(2, 8, 4, 1), (2, 12, 0, 2), (3, 16, 11, 1), (3, 16, 1, 3)",
         })
        session->connection().Run(statement, false);
    return session;
}

}  // namespace vandrel::peoplecounter::test
