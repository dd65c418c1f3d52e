#pragma once
// What every backend does the same way when it reads a result: how a column's declared
// type decides the value type, how date-time texts are read, and how repeated column names
// are told apart.
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace vandrel::db {

// How the values of a column are typed.
enum class ColumnKind {
    AsStored,  // by what the engine holds in each row (expressions, integer and text columns)
    Float,     // money, decimal, numeric and floating-point columns: always Float
    DateTime,  // date and date-time columns: their texts read as DateTime
};

// The kind that a declared column type (as written in the schema, e.g. "DECIMAL(18,2)",
// "[datetime]", "MONEY") calls for. Null or empty gives AsStored.
ColumnKind KindOfDeclaredType(const char* declaredType);

// Reads 'yyyy-mm-dd', 'yyyy-mm-dd hh:mm', 'yyyy-mm-dd hh:mm:ss' and
// 'yyyy-mm-dd hh:mm:ss.fff' (a 'T' may stand for the blank). False when the text is
// anything else or not a real calendar date.
bool ParseDateTimeText(std::string_view text, DateTime& out);

// The storage text of a date-time: 'yyyy-mm-dd' at midnight, else 'yyyy-mm-dd hh:mm:ss',
// with '.fff' only when there are milliseconds. Such texts compare with the host's
// 'yyyy-mm-dd' literals as the dates do on SQL Server.
std::string DateTimeStorageText(const DateTime& value);

// The first of several columns with the same name (case-insensitive) keeps it; each later
// one gets "_1", "_2" … appended, in select-list order, skipping names already present.
void MakeColumnNamesUnique(std::vector<std::string>& names);

}  // namespace vandrel::db
