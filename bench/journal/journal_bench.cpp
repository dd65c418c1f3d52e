// Journal-memory export speed and peak memory on demo shops, beside the floor of the SAF-T
// benchmark (bench/support/export_bench.h).
//
//   journal_bench [--per-receipt] [receipts ...]     demo shops of these sizes (default 10000 100000)
//   journal_bench [--per-receipt] --db shop.db       an existing shop
//
// --per-receipt reads each receipt with statements of its own (the reference reading) instead
// of set by set.
#include <algorithm>

#include "export_bench.h"
#include "host/export_window.h"
#include "journal/journal_export.h"
#include "ui/recording_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool perReceipt = std::find(args.begin(), args.end(), "--per-receipt") != args.end();
    const bench::ExportBench journal{"Journal-memory export", "journal.xml", [perReceipt](const std::string& out) {
                                         journal::Settings().perReceiptReading = perReceipt;
                                         ui::RecordingUi ui;
                                         TF_Vandrel window(ui, false);
                                         journal::ExportXMLJournal(window, bench::kBenchFrom, bench::kBenchTo, out, 1);
                                     }};
    return bench::RunExportBench(journal, args);
}
