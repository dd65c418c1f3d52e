// Sales export speed on a demo shop beside its floor: the sqlite3 shell running the same
// statement (as SQLite runs it) and writing the rows as CSV.
//
//   sales_bench [receipts ...]    demo shops of these sizes (default 100000), the whole year
//
// The export uses the demo host directory's FORSALJNING definition (TAB, customer and
// supplier columns). Its statement is taken from the SQL dump, translated as the SQLite
// backend translates it, and handed to the shell.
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

#include "common/codec.h"
#include "common/paths.h"
#include "db/backends/sqlite3/translate.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "flatfile/sales_export.h"
#include "host/export_window.h"
#include "ui/recording_ui.h"

extern char** environ;

namespace {

using namespace vandrel;

struct Timing {
    double wall = 0;
    double cpu = 0;  // user and system time
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Runs a program with stdin and stdout redirected and gives its wall and CPU time.
Timing Spawn(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Timing t;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        return t;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return t;
}

std::string ReadAll(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

void Measure(int receipts, const std::string& dir) {
    const std::string db = dir + "/shop" + std::to_string(receipts) + ".db";
    const std::string host = dir + "/host";
    {
        auto session = db::Session::Open("sqlite:" + db);
        demo::MakeDemoShop(*session, demo::DemoOptions{receipts, 1});
    }
    demo::MakeDemoHostDirectory(host);

    // The export, with the SQL dump switched on to catch its statement.
    SetProgramPath(dir);
    const std::string dump = dir + "/vandrel.txt";
    std::fclose(std::fopen(dump.c_str(), "wb"));
    db::SetCurrentSession(db::Session::Open("sqlite:" + db));
    const std::string out = dir + "/sales.txt";
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    {
        ui::RecordingUi ui;
        TF_Vandrel window(ui, false);
        flatfile::ExportSales(window, host, "FORSALJNING", out, "2024-01-01", "2024-12-31");
        if (!ui.messages.empty()) std::fprintf(stderr, "export: %s\n", ui.messages[0].text.c_str());
    }
    Timing exported;
    exported.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    exported.cpu = Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) - Seconds(before.ru_stime);
    db::SetCurrentSession(nullptr);

    // The floor: the same statement in the sqlite3 shell, rows written as CSV.
    const std::vector<db::SqliteStatement> translated = db::TranslateToSqlite(ReadAll(dump));
    const std::string sql = dir + "/sales.sql";
    if (FILE* f = std::fopen(sql.c_str(), "wb")) {
        const std::string text = Cp1252ToUtf8(translated.at(0).sql) + ";\n";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const Timing floor = Spawn({"sqlite3", "-csv", db}, sql, dir + "/sales.csv");

    long lines = 0;
    for (const char c : ReadAll(out)) lines += c == '\n';
    std::printf("%7d receipts %8ld lines  export %6.2f s wall %6.2f s cpu  |  sqlite3 -csv %6.2f s wall %6.2f s cpu"
                "  |  ratio %4.2f wall %4.2f cpu  (file %.1f MB, csv %.1f MB)\n",
                receipts, lines, exported.wall, exported.cpu, floor.wall, floor.cpu, exported.wall / floor.wall,
                exported.cpu / floor.cpu, std::filesystem::file_size(out) / 1e6,
                std::filesystem::file_size(dir + "/sales.csv") / 1e6);
    std::fflush(stdout);
    std::filesystem::remove(db);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100000};
    char tmpl[] = "/tmp/vandrel-sales-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::printf("Sales export (FORSALJNING) of 2024 beside the sqlite3 shell running its statement\n");
    for (const int receipts : sizes) Measure(receipts, dir);
    std::filesystem::remove_all(dir);
    return 0;
}
