// SAF-T export speed and peak memory on demo shops, beside a floor: the time the sqlite3
// shell takes to read the rows the export walks, once (bench/support/export_bench.h).
//
//   saft_bench [--strict] [receipts ...]     demo shops of these sizes (default 10000 100000)
//   saft_bench [--strict] --db shop.db       an existing shop
#include <algorithm>

#include "export_bench.h"
#include "host/export_window.h"
#include "saft/saft_export.h"
#include "ui/recording_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool strict = std::find(args.begin(), args.end(), "--strict") != args.end();
    const bench::ExportBench saftBench{strict ? "SAF-T export (schema-strict)" : "SAF-T export", "saft.xml",
                                       [strict](const std::string& out) {
                                           saft::Settings().schemaStrict = strict;
                                           ui::RecordingUi ui;
                                           TF_Vandrel window(ui, false);
                                           saft::ExportSAFT(window, bench::kBenchFrom, bench::kBenchTo, out);
                                       }};
    return bench::RunExportBench(saftBench, args);
}
