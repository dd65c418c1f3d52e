#pragma once
// Rows the exports cannot see. The exports find the rows of a period by comparing the date
// columns with 'yyyy-mm-dd' literals and find a receipt by its number and register; on
// SQLite a date-time stored in another form than the stored one (db/schema/dates.md:
// '2024-03-02 00:00:00', '2024-03-02T00:00:00', a julian or epoch number, '2024-2-7') falls
// out of every period or into the wrong one, and a row whose key is NULL belongs to no
// receipt. This finds them, and rewrites the dates that have one unambiguous reading.
// SQL Server keeps date-times natively: there only the NULL keys are looked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/session.h"
#include "db/value.h"

namespace vandrel::db {

// A table an export of a period reads: its date column and the columns it finds rows by.
struct PeriodTable {
    std::string table;
    std::string dateColumn = "Datum";
    std::vector<std::string> keyColumns;
};

// The tables the receipts of a period are read from (sales lines, returned lines, receipt
// heads, register events), with their keys.
const std::vector<PeriodTable>& ReceiptTables();

// One column's rows that the exports miss.
struct UnseenRows {
    enum class Reason { DateNotInStoredForm, NullKey };
    std::string table, column;
    Reason reason = Reason::DateNotInStoredForm;
    std::int64_t rows = 0;
    std::int64_t fixable = 0;  // dates with one unambiguous reading
    std::string example;       // one value as stored (Windows-1252); empty for NULL
};

// The whole database: every date-time column of every table (SQLite only), and the keys and
// date columns of `tables`. Tables that are not there are passed over.
std::vector<UnseenRows> CheckStoredForms(Session& session,
                                         const std::vector<PeriodTable>& tables = ReceiptTables());

// Rewrites every date-time value with one unambiguous reading into the stored form, in one
// transaction (all or nothing). Returns how many rows were rewritten. Nothing on SQL Server.
std::int64_t FixStoredDates(Session& session);

// The cheap part, for an export of the period fromIso to toIso ('yyyy-mm-dd', both days
// included): the rows of those tables that the period's comparisons would miss (dates in
// another form that read as a day of the period, dates that cannot be read at all, NULL keys
// on a day of the period). Empty when none.
std::vector<UnseenRows> CheckPeriodRows(Session& session, const std::vector<PeriodTable>& tables,
                                        std::string_view fromIso, std::string_view toIso);

// The one reading of a date-time value in another form than the stored one: year-first
// texts with "-", "/" or "." and one- or two-digit month and day, a "T" or blank before an
// optional time, yyyymmdd; numbers as the platform's day count (since 1899-12-30), julian
// days or Unix seconds or milliseconds, each in its own range of plausible years (1900 to
// 2099). nullopt for a value with no reading, or with a day-first or month-first order that
// cannot be told apart.
std::optional<DateTime> UnambiguousDateReading(const Value& value);

}  // namespace vandrel::db
