#pragma once
// The statements the finished exports send, recorded as they run on the demo shop: the
// statement tests check them, the translation benchmark translates them. Header-only, so
// that the benchmark needs no test library.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/paths.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "flatfile/item_export.h"
#include "flatfile/sales_export.h"
#include "flatfile/sales_per_day_export.h"
#include "host/export_window.h"
#include "invoices/extenda_invoices.h"
#include "invoices/visma_collector.h"
#include "journal/journal_export.h"
#include "peoplecounter/visitor_statistics.h"
#include "purply/purply_export.h"
#include "saft/saft_export.h"
#include "support/recording_connection.h"
#include "ui/recording_ui.h"

namespace vandrel::test {

// An item definition that asks for every lookup of the item export, of the suppliers whose
// note holds "portalen" (all of the demo shop's).
inline constexpr const char* kEveryItemLookup =
    "[GENERAL]\r\nSEPARATOR=;\r\nSUPPLIER_CODE=portalen\r\n"
    "[ITEM]\r\nITEMNO=1\r\nLABEL=2\r\nCONTENTDECL=3\r\nINFORMATION=4\r\nFREEFIELD5=7\r\n"
    "[SUPPLIER]\r\nSURCHARGE=5\r\n"
    "[CASHREGISTER]\r\nCOMPANYNAME=6\r\n";

// Makes the demo shop of a year (seed 11, 300 receipts over three registers) through
// `connectionString`, with its host directory in `directory`; then runs there the item export
// of the demo's "ARTIKLAR" definition and of one with every lookup (items-ARTIKLAR.txt,
// items-LOOKUPS.txt), the SAF-T file of the year read set by set (saft.xml) and read per
// receipt (saft-per-receipt.xml), the sales and sales-per-day
// exports of the demo definitions (sales.txt, sales-per-day.txt), the Purply export of the
// first quarter (purply.json), the journal-memory file of the year for register 1
// (journal.xml), the people counter's figures of July, the Visma Collector files of invoices
// 1 and 10 (a credit invoice) and the Extenda files of the year (with the VAT breakdown, with
// the invoice lines, and of a list of invoices). Returns every statement sent, in order; the
// exports' messages, if any, go to `messages`.
inline std::vector<SentStatement> RecordExportStatements(const std::string& connectionString,
                                                         const std::string& directory,
                                                         std::vector<std::string>* messages = nullptr) {
    namespace fs = std::filesystem;
    const fs::path dir(directory);
    auto shop = db::Session::Open(connectionString);
    demo::MakeDemoShop(*shop, {300, 11});
    demo::MakeDemoHostDirectory((dir / "host").string());
    fs::create_directories(dir / "host" / "EXPORT" / "LOOKUPS");
    std::ofstream((dir / "host" / "EXPORT" / "LOOKUPS" / "utdata.txt").string(), std::ios::binary) << kEveryItemLookup;

    auto sent = std::make_shared<std::vector<SentStatement>>();
    const auto previous = db::CurrentSession();
    db::SetCurrentSession(RecordingSession(shop, sent));
    ui::RecordingUi ui;
    try {
        for (const char* definition : {"ARTIKLAR", "LOOKUPS"}) {
            TF_Vandrel window(ui, false);
            flatfile::ExportItems(window, (dir / "host").string(), definition,
                                  (dir / ("items-" + std::string(definition) + ".txt")).string());
        }
        TF_Vandrel window(ui, false);
        saft::ExportSAFT(window, "2024-01-01", "2024-12-31", (dir / "saft.xml").string());
        // The per-receipt reading too, kept as the reference of the set reading.
        saft::Settings().perReceiptReading = true;
        try {
            saft::ExportSAFT(window, "2024-01-01", "2024-12-31", (dir / "saft-per-receipt.xml").string());
        } catch (...) {
            saft::Settings().perReceiptReading = false;
            throw;
        }
        saft::Settings().perReceiptReading = false;
        flatfile::ExportSales(window, (dir / "host").string(), "FORSALJNING", (dir / "sales.txt").string(),
                              "2024-01-01", "2024-12-31");
        flatfile::ExportSalesPerDay(window, (dir / "host").string(), "DAGSFORSALJNING",
                                    (dir / "sales-per-day.txt").string(), "2024-01-01", "2024-12-31");
        const std::string purplyPath = purply::Settings().outputPath;
        purply::Settings().outputPath = (dir / "purply.json").string();
        purply::PurplyExportTransactions(window, "2024-01-01", "2024-03-31", "1", "1");
        purply::Settings().outputPath = purplyPath;
        journal::ExportXMLJournal(window, "2024-01-01", "2024-12-31", (dir / "journal.xml").string(), 1);
        // The per-receipt reading too, kept as the reference of the set reading.
        journal::Settings().perReceiptReading = true;
        try {
            journal::ExportXMLJournal(window, "2024-01-01", "2024-12-31", (dir / "journal-per-receipt.xml").string(), 1);
        } catch (...) {
            journal::Settings().perReceiptReading = false;
            throw;
        }
        journal::Settings().perReceiptReading = false;
        // The people counter's statements, for a day and a month, per hour and per unit.
        for (const bool perHour : {true, false}) {
            for (const bool perUnit : {true, false}) {
                peoplecounter::VisitorStatistics statistics;
                std::string warning;
                statistics.AddPeriod(window.qu_Slask, "2024-07-01", "", {true, perHour, perUnit}, warning);
                statistics.AddPeriod(window.qu_Slask, "2024-07-01", "2024-07-31", {false, perHour, perUnit}, warning);
                if (!warning.empty()) ui.messages.push_back({ui::MessageKind::Warning, warning});
            }
        }
        // The invoice exports; their marker files in a program directory of their own.
        for (const char* invoice : {"1", "10"})
            invoices::ExportInvoiceVismaCollector(window, invoice, "4711", (dir / ("visma-" + std::string(invoice) + ".txt")).string());
        const std::string programPath = ProgramPath();
        fs::create_directories(dir / "program");
        SetProgramPath((dir / "program").string());
        const fs::path listFile = dir / "program" / invoices::kInvoiceListFile;
        const fs::path detailFile = dir / "program" / invoices::kInvoiceDetailFile;
        invoices::ExportInvoices_XML_Extenda(window, "1", "2024-01-01", "2024-12-31", (dir / "extenda.xml").string());
        std::ofstream(detailFile.string(), std::ios::binary).flush();
        invoices::ExportInvoices_XML_Extenda(window, "1", "2024-01-01", "2024-12-31", (dir / "extenda-lines.xml").string());
        fs::remove(detailFile);
        std::ofstream(listFile.string(), std::ios::binary) << "1\r\n10\r\n";
        invoices::ExportInvoices_XML_Extenda(window, "1", "", "", (dir / "extenda-listed.xml").string());
        SetProgramPath(programPath);
    } catch (...) {
        db::SetCurrentSession(previous);
        throw;
    }
    db::SetCurrentSession(previous);
    if (messages)
        for (const auto& m : ui.messages) messages->push_back(m.text);
    return std::move(*sent);
}

}  // namespace vandrel::test
