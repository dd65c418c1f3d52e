#include "db/backends/sqlite3/translate.h"

namespace vandrel::db {

SqliteStatement TranslateToSqlite(std::string_view sqlServerText) {
    SqliteStatement s;
    s.sql = std::string(sqlServerText);
    return s;
}

}  // namespace vandrel::db
