// SAF-T export speed and peak memory on demo shops, beside a floor: the time the sqlite3
// shell takes to read the rows the export walks, once (bench/support/export_bench.h).
//
//   saft_bench [--strict] [--odbc] [--per-receipt] [receipts ...]
//                                            demo shops of these sizes (default 10000 100000)
//   saft_bench [--strict] [--odbc] [--per-receipt] --db shop.db       an existing shop
//
// --odbc reads the shop through unixODBC and the SQLite ODBC driver; --per-receipt reads each
// receipt with statements of its own (the reference reading) instead of set by set.
#include <algorithm>

#include "export_bench.h"
#include "host/export_window.h"
#include "saft/saft_export.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool strict = std::find(args.begin(), args.end(), "--strict") != args.end();
    const bool perReceipt = std::find(args.begin(), args.end(), "--per-receipt") != args.end();
    const bench::ExportBench saftBench{strict ? "SAF-T export (schema-strict)" : "SAF-T export", "saft.xml",
                                       [strict, perReceipt](const std::string& out) {
                                           saft::Settings().schemaStrict = strict;
                                           saft::Settings().perReceiptReading = perReceipt;
                                           bench::BenchUi ui;
                                           TF_Vandrel window(ui, false);
                                           saft::ExportSAFT(window, bench::kBenchFrom, bench::kBenchTo, out);
                                       }};
    return bench::RunExportBench(saftBench, args);
}
