// Speed of the SQL Server → SQLite translation alone: every distinct statement text the
// finished exports send on the demo shop (recorded as the statement tests record them)
// translated over and over, and statements made of random pieces of SQL, as the translation
// tests make them.
//
//   translate_bench [rounds]                 default 200 rounds of the host statements
//   translate_bench --dump file [randoms]    every translation (or the error) written to file,
//                                            to compare the output of two builds
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "db/backends/sqlite3/translate.h"
#include "support/export_statements.h"
#include "support/sql_samples.h"

namespace {

using namespace vandrel;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The distinct statements the exports send on a demo shop made in a temporary folder.
std::vector<std::string> HostStatements() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrel-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const test::SentStatement& s : test::RecordExportStatements("sqlite:" + pattern + "/shop.db", pattern))
        if (seen.insert(s.text).second) out.push_back(s.text);
    std::filesystem::remove_all(pattern);
    return out;
}

using test::RandomStatements;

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
