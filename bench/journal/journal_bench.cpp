// Journal-memory export speed and peak memory on demo shops, beside the floor of the SAF-T
// benchmark (bench/support/export_bench.h).
//
//   journal_bench [receipts ...]     demo shops of these sizes (default 10000 100000)
//   journal_bench --db shop.db       an existing shop
#include "export_bench.h"
#include "host/export_window.h"
#include "journal/journal_export.h"
#include "ui/recording_ui.h"

int main(int argc, char** argv) {
    using namespace vandrel;
    const bench::ExportBench journal{"Journal-memory export", "journal.xml", [](const std::string& out) {
                                         ui::RecordingUi ui;
                                         TF_Vandrel window(ui, false);
                                         journal::ExportXMLJournal(window, bench::kBenchFrom, bench::kBenchTo, out, 1);
                                     }};
    return bench::RunExportBench(journal, std::vector<std::string>(argv + 1, argv + argc));
}
