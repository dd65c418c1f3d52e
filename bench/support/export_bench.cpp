#include "export_bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"

extern char** environ;

namespace vandrel::bench {
namespace {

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

// The peak resident memory of this process's own image. The rusage figures will not do: a
// spawned child starts in its parent's memory, and its peak counts the parent's (the demo
// shop the parent built) until it runs an image of its own.
long OwnPeakKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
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

void Measure(const ExportBench& bench, const std::string& self, const std::string& dbPath,
             const std::string& dir, const std::vector<std::string>& extra) {
    const long receipts = ReceiptCount(dbPath);
    const std::string out = dir + "/" + bench.fileName;
    std::vector<std::string> args = {self, "--export", dbPath, out};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string counted = dir + "/statements.txt";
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
    long long statements = 0;  // the child prints the statements it sent and its peak memory
    long peakKb = exportRun.peakKb;
    if (FILE* f = std::fopen(counted.c_str(), "r")) {
        if (std::fscanf(f, "%lld %ld", &statements, &peakKb) != 2) statements = 0;
        std::fclose(f);
    }
    // Wall time suffers from whatever else the machine runs; CPU time is the steadier figure.
    std::printf("%9ld receipts  export %8.2f s wall %8.2f s cpu  %7.0f receipts/s (cpu)  %9lld statements"
                "  peak %7.1f MB  file %8.1f MB  |  sqlite3 read %6.2f s wall %6.2f s cpu  |  %5.1f x floor (wall)"
                " %5.1f x (cpu)\n",
                receipts, exportRun.seconds, exportRun.cpuSeconds, receipts / exportRun.cpuSeconds, statements,
                peakKb / 1024.0, mb, floor.seconds, floor.cpuSeconds,
                floor.seconds > 0 ? exportRun.seconds / floor.seconds : 0.0,
                floor.cpuSeconds > 0 ? exportRun.cpuSeconds / floor.cpuSeconds : 0.0);
    std::fflush(stdout);
}

}  // namespace

int RunExportBench(const ExportBench& bench, std::vector<std::string> args) {
    // Options the export itself takes ("--strict") go on to the child.
    std::vector<std::string> extra;
    std::erase_if(args, [&](const std::string& a) {
        if (!a.starts_with("--") || a == "--export" || a == "--db") return false;
        extra.push_back(a);
        return true;
    });
    if (!args.empty() && args[0] == "--export" && args.size() == 3) {
        try {
            // --odbc: the shop through unixODBC and the SQLite ODBC driver. StepAPI=1 makes the
            // driver hand rows over as SQLite steps to them, as a server's driver streams them;
            // without it the driver copies each whole result first (a year's lines: 60 MB).
            const bool odbc = std::find(extra.begin(), extra.end(), "--odbc") != extra.end();
            db::SetCurrentSession(db::Session::Open(
                odbc ? "odbc:Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=" + args[1] +
                           ";VandrelDialect=SQLite;StepAPI=1;"
                     : "sqlite:" + args[1]));
            ResetRegionalSettings();
            const auto before = db::StatementsSent();
            bench.run(args[2]);
            std::printf("%lld %ld\n", static_cast<long long>(db::StatementsSent() - before), OwnPeakKb());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "export failed: %s\n", e.what());
            return 1;
        }
    }

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char tmpl[] = "/tmp/vandrel-export-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::printf("%s, range %s to %s\n", bench.title.c_str(), kBenchFrom, kBenchTo);
    if (args.size() == 2 && args[0] == "--db") {
        Measure(bench, self, args[1], dir, extra);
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
            Measure(bench, self, db, dir, extra);
        }
    }
    std::filesystem::remove_all(dir);
    return 0;
}

}  // namespace vandrel::bench
