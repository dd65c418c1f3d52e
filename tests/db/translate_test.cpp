// Table-driven tests of the SQL Server → SQLite translation.
#include <gtest/gtest.h>

#include "db/backends/sqlite3/translate.h"
