#pragma once
// The harness of the export benchmarks: demo shops of given sizes, each export run in a
// process of its own (so that its peak resident memory is its own and not that of building
// the shop), beside a floor: the time the sqlite3 shell takes to read the rows the exports
// walk per receipt, once.
//
//   NAME [receipts ...]     demo shops of these sizes (default 10000 100000)
//   NAME --db shop.db       an existing shop
#include <functional>
#include <string>
#include <vector>

#include "ui/recording_ui.h"

namespace vandrel::bench {

// The Ui of the benchmarks: the tests' recording Ui, but without keeping a progress line per
// receipt, which no console keeps either (it would count in the export's peak memory).
class BenchUi : public ui::RecordingUi {
public:
    void ShowConsoleProgress(const std::string& /*text*/) override {}
};

struct ExportBench {
    std::string title;      // the first line printed
    std::string fileName;   // of the output file, in the benchmark's temporary folder
    // Runs the export of the whole demo year of the shop at dbPath into outPath (the
    // session is open); raises on failure.
    std::function<void(const std::string& outPath)> run;
};

// Runs the benchmark for the command line (args without the program name); the exit code.
// The child processes are this program again, with "--export DB OUT" in front.
int RunExportBench(const ExportBench& bench, std::vector<std::string> args);

// The range the benchmarks export: every date of the demo shop.
inline constexpr const char* kBenchFrom = "2000-01-01";
inline constexpr const char* kBenchTo = "2099-12-31";

}  // namespace vandrel::bench
