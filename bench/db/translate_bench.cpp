// Speed of the SQL Server → SQLite translation alone: every statement text the exports send
// (tests/db/host_statements.sql, with its sample values) translated over and over, and
// statements made of random pieces of SQL, as the translation tests make them.
//
//   translate_bench [rounds]                 default 200 rounds of the host statements
//   translate_bench --dump file [randoms]    every translation (or the error) written to file,
//                                            to compare the output of two builds
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/errors.h"
#include "db/backends/sqlite3/translate.h"

namespace {

using namespace vandrel;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The statements of the list, each as the query object sends it: lines joined by CR LF.
std::vector<std::string> HostStatements() {
    std::ifstream file(VANDREL_SOURCE_DIR "/tests/db/host_statements.sql", std::ios::binary);
    std::stringstream in;
    in << file.rdbuf();
    std::vector<std::string> out;
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else if (!(line.rfind("-- ", 0) == 0 && current.empty())) {
            current += (current.empty() ? "" : "\r\n") + Utf8ToCp1252(line);
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

std::vector<std::string> RandomStatements(int count) {
    const char* const pieces[] = {
        "select", "SELECT", "top", "TOP", "1", "(", ")", "(", ")", ",", "IsNull", "SubString", "Len", "Cast", "as",
        "INT", "CHAR", "varchar", "Convert", "Grouping", "group", "by", "with", "rollup", "having", "order", "union",
        "all", "IF", "EXISTS", "NOT", "else", "ELSE", "case", "when", "then", "end", "BEGIN", "END", "create", "table",
        "unique", "index", "on", "[PRIMARY]", "[dbo]", ".", "dbo", "alter", "add", "identity", "Decimal", "'x'",
        "'2024-01-31 00:00:00'", "'", "\"", "[", "]", "--", "/*", "*/", "\r\n", "\t", " ", "+", "-", "*", "/", "=",
        "<=", ";", "N'\xE5'", "Hour", "Sum", "Count", "from", "where", "A", "B.C", "sysobjects", "sys", "objects",
        "INFORMATION_SCHEMA", "COLUMNS", "OBJECT_ID", "DateAdd", "day", "DateDiff", "DatePart", "GetDate", "Left",
        "Right", "CharIndex", "PRIMARY", "KEY", "constraint", "percent", "distinct", "truncate", "SET", "PRINT",
        "ROLLUP", "Grouping(A)", "except", "intersect", "120", "Values", "insert", "into", "Year", "Month",
        "'a''b'", "[x]]y]", "\"q\"\"r\"", "@@IDENTITY", "CURRENT_TIMESTAMP", "Space", "Ceiling", "Floor", "DataLength",
        "ObjectProperty", "'IsUserTable'", "NONCLUSTERED", "TEXTIMAGE_ON", "include", "collate", "Latin1_CI_AS",
        "default", "money", "datetime", "column", "1.5e3", ".5", "!=", "<>", "||"};
    const std::size_t count_ = sizeof pieces / sizeof pieces[0];
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(seed >> 33);
    };
    std::vector<std::string> out;
    for (int round = 0; round < count; ++round) {
        std::string sql;
        const std::size_t length = 1 + next() % 40;
        for (std::size_t i = 0; i < length; ++i) sql += std::string(pieces[next() % count_]) + (next() % 3 ? " " : "");
        out.push_back(sql);
    }
    return out;
}

std::string Translated(const std::string& sql) {
    try {
        std::string out;
        for (const db::SqliteStatement& s : db::TranslateToSqlite(sql))
            out += "[" + s.probe + "][" + s.sql + "][" + s.otherwise + "]";
        return out;
    } catch (const DatabaseError& e) {
        return std::string("error: ") + e.what();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> host = HostStatements();
    if (argc > 2 && std::string(argv[1]) == "--dump") {
        std::ofstream out(argv[2], std::ios::binary);
        for (const std::string& s : host) out << s << "\n=> " << Translated(s) << "\n";
        for (const std::string& s : RandomStatements(argc > 3 ? std::atoi(argv[3]) : 100000))
            out << s << "\n=> " << Translated(s) << "\n";
        return 0;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    std::size_t chars = 0;
    const double start = CpuSeconds();
    for (int r = 0; r < rounds; ++r)
        for (const std::string& s : host)
            for (const db::SqliteStatement& t : db::TranslateToSqlite(s)) chars += t.probe.size() + t.sql.size();
    const double hostSeconds = CpuSeconds() - start;
    const std::vector<std::string> randoms = RandomStatements(20000);
    const double randomStart = CpuSeconds();
    for (const std::string& s : randoms) chars += Translated(s).size();
    const double randomSeconds = CpuSeconds() - randomStart;
    std::printf("host statements: %zu x %d, %.2f us each; random statements: %zu, %.2f us each (%zu)\n", host.size(),
                rounds, hostSeconds * 1e6 / (static_cast<double>(host.size()) * rounds), randoms.size(),
                randomSeconds * 1e6 / static_cast<double>(randoms.size()), chars);
}
