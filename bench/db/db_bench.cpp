// Database layer speed and memory: one large result read through the query object (a year
// of sales lines, as the sales export opens them), and many small lookups (as the exports
// run per row), on the embedded SQLite file and through ODBC with SQLite's driver.
//
//   db_bench [rows]          default 300000 sales lines
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "db/query.h"
#include "db/session.h"

namespace {

using namespace vandrel;
using Clock = std::chrono::steady_clock;

// ODBC is measured only when this driver file exists.
constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// ru_maxrss is a high-water mark in kilobytes on Linux, so a difference of two readings shows only
// growth past the earlier peak, for instance the one MakeSales reached.
long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Runs on the current session, so SetCurrentSession must come first.
void Exec(const std::string& sql) {
    db::Query q;
    q.Add(sql);
    q.ExecSQL();
}

// Three lines per ForsNr; e.g. i = 7 gives ForsNr 2, TerminalID 4, date 2024-08-08, time 12:07,
// Varukod '1007', Varugrupp 7, NettoBelopp 7.07.
void MakeSales(int rows) {
    Exec("Create Table Varuforsalj (LopNr INT IDENTITY(1,1) NOT NULL, ForsNr INT, TerminalID INT, Datum DATETIME, "
         "Klockslag CHAR(5), Varukod VARCHAR(20), Varugrupp INT, Qty INT, NettoBelopp MONEY, MomsBelopp MONEY, "
         "Sign VARCHAR(6))");
    Exec("CREATE INDEX XVaruforsaljForsNr ON Varuforsalj (ForsNr)");
    // All inserts share one transaction, so rows are not committed one by one.
    Exec("BEGIN");
    char sql[512];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(sql, sizeof sql,
                      "Insert into Varuforsalj (ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, "
                      "NettoBelopp, MomsBelopp, Sign) Values(%d, %d, '2024-%02d-%02d', '12:%02d', '%d', %d, 1, "
                      "%d.%02d, 12.5, 'ANNA')",
                      i / 3, i % 4 + 1, i % 12 + 1, i % 28 + 1, i % 60, 1000 + i % 500, i % 20, i % 300, i % 100);
        Exec(sql);
    }
    Exec("COMMIT");
}

// The lookups ask for ForsNr 0 to lookups-1; with 300000 rows ForsNr reaches 99999, so each of
// 20000 lookups counts 3 rows, found ends at 60000, and fewer rows leave the later lookups
// counting 0.
void Measure(const char* label, const std::string& connection, int lookups) {
    auto session = db::Session::Open(connection);
    db::SetCurrentSession(session);
    const long before = PeakKb();
    auto start = Clock::now();
    db::Query q;
    q.Add("select * from Varuforsalj");
    q.Add("where Datum >= '2024-01-01' and Datum <= '2024-12-31'");
    q.Open();
    const double open = Ms(start);
    start = Clock::now();
    double sum = 0;
    std::size_t chars = 0;
    // Every row's values are read and folded into sum and chars, which are printed, so the walk's
    // reading shows in the output.
    for (; !q.Eof(); q.Next()) {
        sum += q.AsFloat("NettoBelopp");
        chars += q.AsString("Datum").size() + q.AsString("Varukod").size() + q.AsString("MomsBelopp").size();
    }
    const double walk = Ms(start);
    const long grown = PeakKb() - before;
    const int rows = q.RecordCount();
    q.Close();

    start = Clock::now();
    long found = 0;
    for (int i = 0; i < lookups; ++i) {
        // A new Query per lookup, matching one statement per exported row.
        db::Query l;
        l.Add("SELECT IsNull(SUM(NettoBelopp*Qty),0) NettoBelopp, Count(*) Antal From VaruForsalj");
        l.Add("Where ForsNr = " + std::to_string(i));
        l.Open();
        found += l.AsInteger("Antal");
    }
    const double lookup = Ms(start);
    // grown / 1024 is whole megabytes; total milliseconds * 1000 / lookups gives microseconds per
    // lookup.
    std::printf("%-7s %d rows: open %.0f ms, walk %.0f ms, peak memory +%ld MB; %d lookups %.1f us each (%g %zu %ld)\n",
                label, rows, open, walk, grown / 1024, lookups, lookup * 1000 / lookups, sum, chars, found);
    db::SetCurrentSession(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300000;
    // The process id keeps concurrent runs in separate folders.
    const auto dir = std::filesystem::temp_directory_path() / ("vandrel-db-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "shop.db").string();
    {
        // The building session lives only in this block, before Measure opens its own.
        auto session = db::Session::Open("sqlite:" + file);
        db::SetCurrentSession(session);
        const auto start = Clock::now();
        MakeSales(rows);
        std::printf("made %d sales lines in %.0f ms\n", rows, Ms(start));
        db::SetCurrentSession(nullptr);
    }
    Measure("sqlite", "sqlite:" + file, 20000);
    if (std::filesystem::exists(kOdbcDriver))
        Measure("odbc", std::string("odbc:Driver=") + kOdbcDriver + ";Database=" + file + ";VandrelDialect=SQLite;", 20000);
    std::filesystem::remove_all(dir);
}
