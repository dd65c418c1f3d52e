/*
 * Runs the check-db command: it parses the words after the command, accepting only --db,
 * --fix-dates and --help, and opens the database. With --fix-dates it first rewrites the dates
 * that have one reading, so the check that follows already counts them as seen. It then reports
 * each column with unseen rows and turns the outcome into the exit code: 0 all seen, 1 some unseen
 * or an error, 2 a usage error.
 */
#include "check_db_command.h"

#include <iostream>
#include <stdexcept>

#include "command_line.h"
#include "common/codec.h"
#include "db/session.h"
#include "db/stored_forms.h"

namespace vandrel::cli {
namespace {

// Used when --db is absent; it goes through the same Windows-1252 check as a given value.
const char* const kDefaultDatabase = "sqlite:demo/shop.db";

void PrintHelp(std::ostream& out) {
    out << "Usage: vandrel check-db [--db CONNECTION] [--fix-dates]\n"
           "\n"
           "Lists, per table and column, the rows the exports cannot see: date-times stored in\n"
           "another form than 'yyyy-mm-dd' or 'yyyy-mm-dd hh:mm:ss[.fff]' (on SQLite; SQL Server\n"
           "keeps them natively), and receipt rows whose date, receipt number or register is NULL.\n"
           "\n"
           "  --db CONNECTION  database: sqlite:PATH or odbc:<ODBC connection string>\n"
           "                   (default sqlite:demo/shop.db)\n"
           "  --fix-dates      first rewrite, in one transaction, every date-time that has one\n"
           "                   reading (e.g. '2024-03-02T00:00:00', '2024-2-7', julian days, Unix\n"
           "                   seconds) into the stored form; day-first or month-first texts are\n"
           "                   left for a person to decide\n"
           "  --help           this help\n"
           "\n"
           "Exit code: 0 when every row can be seen, 1 when some cannot (or the check failed),\n"
           "2 for a command line that needs correcting.\n";
}

// Prints one line per entry, with "row" or "rows" by count, e.g. "Varuforsalj.Datum: 1 row where
// it is NULL"; names and examples are converted from Windows-1252 to UTF-8 for the console.
void Report(const std::vector<db::UnseenRows>& unseen) {
    for (const db::UnseenRows& u : unseen) {
        std::cout << Cp1252ToUtf8(u.table + "." + u.column) << ": " << u.rows << (u.rows == 1 ? " row " : " rows ");
        if (u.reason == db::UnseenRows::Reason::NullKey) {
            std::cout << "where it is NULL\n";
        } else {
            std::cout << "with a date-time not in the stored form, e.g. '" << Cp1252ToUtf8(u.example) << "'";
            if (u.fixable > 0) std::cout << " (" << u.fixable << " with one reading: --fix-dates rewrites them)";
            std::cout << '\n';
        }
    }
}

}  // namespace

int RunCheckDbCommand(const std::vector<std::string>& args) {
    CommandLine line;
    try {
        // fix-dates and help are flags; any other name, db included, takes a value.
        line = ParseCommandLine(args, {"fix-dates", "help"});
        if (!line.command.empty()) throw UsageError("unexpected argument \"" + line.command + "\"");
        // order holds every option given, so an unknown name is caught even though the parser
        // accepted it.
        for (const std::string& name : line.order)
            if (name != "db" && name != "fix-dates" && name != "help") throw UsageError("unknown option --" + name);
    } catch (const UsageError& e) {
        std::cerr << "vandrel check-db: " << e.what() << " (see: vandrel check-db --help)\n";
        return 2;
    }
    // Checked only after validation, so "--help --bogus" still exits with 2.
    if (line.Has("help")) {
        PrintHelp(std::cout);
        return 0;
    }
    try {
        // A connection text outside Windows-1252 raises UsageError here, which the handler below
        // turns into exit code 2 rather than 1.
        const std::string connection = LibraryText("db", line.Value("db").value_or(kDefaultDatabase));
        const auto session = db::Session::Open(connection, db::MissingDatabase::Fail);
        // Must come before CheckStoredForms, or the report would still list the rows just
        // rewritten.
        if (line.Has("fix-dates")) {
            const std::int64_t fixed = db::FixStoredDates(*session);
            std::cout << "rewrote " << fixed << (fixed == 1 ? " date-time" : " date-times") << " into the stored form\n";
        }
        const std::vector<db::UnseenRows> unseen = db::CheckStoredForms(*session);
        Report(unseen);
        if (unseen.empty()) {
            std::cout << "every row can be seen by the exports\n";
            return 0;
        }
        std::cout << unseen.size() << (unseen.size() == 1 ? " column has" : " columns have")
                  << " rows the exports cannot see\n";
        return 1;
    } catch (const UsageError& e) {
        std::cerr << "vandrel check-db: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        // Error texts are converted from Windows-1252 before printing.
        std::cerr << "vandrel check-db: " << Cp1252ToUtf8(e.what()) << '\n';
        return 1;
    }
}

}  // namespace vandrel::cli
