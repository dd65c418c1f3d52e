// SAF-T export speed and peak memory on demo shops, beside a floor: the time the sqlite3
// shell takes to read the rows the export walks, once.
//
//   saft_bench [--strict] [--odbc] [--per-receipt] [receipts ...]
//                                            demo shops of these sizes (default 10000 100000)
//   saft_bench [--strict] [--odbc] [--per-receipt] --db shop.db       an existing shop
//
// --odbc reads the shop through unixODBC and the SQLite ODBC driver; --per-receipt reads each
// receipt with statements of its own (the reference reader) instead of set by set.
//
// Each export runs in a process of its own (this program, with --export), so that its peak
// resident memory is its own and not that of building the shop.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "host/export_window.h"
#include "saft/saft_export.h"
#include "ui/recording_ui.h"

extern char** environ;

namespace {

using namespace vandrel;

constexpr const char* kFrom = "2000-01-01";
constexpr const char* kTo = "2099-12-31";

struct Run {
    double seconds = 0;     // wall clock
    double cpuSeconds = 0;  // user and system time of the process
    long peakKb = 0;
    int status = 0;
};

// Runs a program, waits for it, and returns its wall time and peak resident memory.
Run Spawn(const std::vector<std::string>& args, const char* stdoutPath = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath) posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY | O_TRUNC | O_CREAT, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        run.status = -1;
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    run.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
    return run;
}

constexpr const char* kOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

struct Options {
    bool strict = false;
    bool odbc = false;
    bool perReceipt = false;
};

std::string ConnectionString(const std::string& dbPath, const Options& o) {
    if (o.odbc) return std::string("odbc:Driver=") + kOdbcDriver + ";Database=" + dbPath + ";VandrelDialect=SQLite;";
    return "sqlite:" + dbPath;
}

// Exports once; the statements it sent go to stdout.
int ExportOnce(const std::string& dbPath, const std::string& outPath, const Options& o) {
    try {
        db::SetCurrentSession(db::Session::Open(ConnectionString(dbPath, o)));
        saft::Settings().schemaStrict = o.strict;
        saft::Settings().perReceiptReading = o.perReceipt;
        ui::RecordingUi ui;
        TF_Vandrel window(ui, false);
        const auto before = db::StatementsSent();
        saft::ExportSAFT(window, kFrom, kTo, outPath);
        std::printf("%lld\n", static_cast<long long>(db::StatementsSent() - before));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export failed: %s\n", e.what());
        return 1;
    }
}

long ReceiptCount(const std::string& dbPath) {
    db::SetCurrentSession(db::Session::Open("sqlite:" + dbPath));
    db::Query q;
    q.Add("select Count(*) Antal from (select ForsNr from Varuforsalj where ForsNr <> -1");
    q.Add("union select ForsNr from Varuaterkop where ForsNr <> -1) R");
    q.Open();
    const long n = static_cast<long>(q.AsInteger("Antal"));
    q.Close();
    db::SetCurrentSession(nullptr);
    return n;
}

void Measure(const std::string& self, const std::string& dbPath, const std::string& dir, const Options& o) {
    const long receipts = ReceiptCount(dbPath);
    const std::string out = dir + "/saft.xml";
    const std::string counted = dir + "/statements.txt";
    std::vector<std::string> args = {self, "--export", dbPath, out};
    if (o.strict) args.push_back("--strict");
    if (o.odbc) args.push_back("--odbc");
    if (o.perReceipt) args.push_back("--per-receipt");
    const Run exportRun = Spawn(args, counted.c_str());
    if (exportRun.status != 0) {
        std::fprintf(stderr, "export of %s failed\n", dbPath.c_str());
        return;
    }
    // The floor: the rows the export walks per receipt, read once by the sqlite3 shell.
    const Run floor = Spawn({"sqlite3", dbPath,
                             "select * from Varuforsalj; select * from Varuaterkop; select * from KundStat;"
                             " select * from VaruForsDecimal; select * from VaruForsRab; select * from KassaBilj;"
                             " select * from KB_KortTrans; select * from Tillgodokvitton; select * from ForsControl;"
                             " select * from ForsKopiaUt;"},
                            "/dev/null");
    const double mb = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
    long long statements = 0;
    if (FILE* f = std::fopen(counted.c_str(), "r")) {
        if (std::fscanf(f, "%lld", &statements) != 1) statements = 0;
        std::fclose(f);
    }
    // Wall time suffers from whatever else the machine runs; CPU time is the steadier figure.
    // The ratio is of wall times: a server's share of the work shows there, not in our CPU.
    std::printf("%9ld receipts  export %8.2f s wall %8.2f s cpu  %7.0f receipts/s (wall)  %9lld statements"
                "  peak %7.1f MB  file %8.1f MB  |  sqlite3 read %6.2f s wall %6.2f s cpu  |  %5.1f x floor\n",
                receipts, exportRun.seconds, exportRun.cpuSeconds, receipts / exportRun.seconds, statements,
                exportRun.peakKb / 1024.0, mb, floor.seconds, floor.cpuSeconds,
                floor.seconds > 0 ? exportRun.seconds / floor.seconds : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::erase_if(args, [&](const std::string& a) {
        if (a == "--strict") return o.strict = true;
        if (a == "--odbc") return o.odbc = true;
        if (a == "--per-receipt") return o.perReceipt = true;
        return false;
    });
    if (!args.empty() && args[0] == "--export" && args.size() == 3) return ExportOnce(args[1], args[2], o);

    const std::string self = "/proc/self/exe";
    const std::string self_path = std::filesystem::read_symlink(self).string();
    char tmpl[] = "/tmp/vandrel-saft-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::printf("SAF-T export%s%s%s, range %s to %s\n", o.strict ? " (schema-strict)" : "",
                o.odbc ? " through ODBC" : "", o.perReceipt ? " (per-receipt reader)" : "", kFrom, kTo);
    if (args.size() == 2 && args[0] == "--db") {
        Measure(self_path, args[1], dir, o);
    } else {
        std::vector<int> sizes;
        for (const auto& a : args) sizes.push_back(std::atoi(a.c_str()));
        if (sizes.empty()) sizes = {10000, 100000};
        for (int receipts : sizes) {
            const std::string db = dir + "/shop" + std::to_string(receipts) + ".db";
            const auto start = std::chrono::steady_clock::now();
            {
                auto session = db::Session::Open("sqlite:" + db);
                demo::MakeDemoShop(*session, demo::DemoOptions{receipts, 1});
            }
            std::printf("demo shop of %d receipts made in %.1f s\n", receipts,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            Measure(self_path, db, dir, o);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}
