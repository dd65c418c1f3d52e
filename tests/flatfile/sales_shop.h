#pragma once
// A small shop with a month of sales and returns for the sales exports' tests, and a fixture
// that runs an export against it on SQLite or, with the "odbc" parameter, through unixODBC
// and the SQLite ODBC driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/paths.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "host/export_window.h"
#include "support/backends.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::flatfile::test_shop {

// Groups: Kläder (1), Cyklar (2), Barn's (3, an apostrophe in the name). Suppliers 7 and 8;
// a surcharge row for number 3, the customer's running number, that must never be read.
// Customer 3: Anna Berg. In March 2024, terminals 1 and 3:
//   sales   1 (1001, T3, 03-01 10:15) Cykel, customer Anna Berg, 500 discount
//           2 (1001, T3, 03-01 10:15) no article code, after the line with one
//           3 (1002, T1, 03-01 09:05) 2 x Tröja
//           4 (invoice, T1, 03-02 14:00) Tröja
//           5 (1003, T3, 03-31 23:59) Barnsits
//           6 (1004, T3, 04-01) outside the month
//   returns 1 (1005, T3, 03-02 11:00) 2 x Tröja, customer Anna Berg
//           2 (1006, T1, 03-05 12:00) Cykel: a day with returns only
//           3 (invoice, T1, 03-02 15:00) Tröja
inline const char* const kShop[] = {
    "insert into Foretag (OrgNr, Namn) values ('556000-1234', 'Cykel & Kl\xE4" "der AB')",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Pris, IKonto, FKonto, LKONTO, Makro, Marginal, TransSREG, Forsaljning)"
    " values (1, 'Kl\xE4" "der', 25, '2611', 10, '3001', 'P1', '1460', 'M1', 40, 'N', 0)",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Pris, IKonto, FKonto, LKONTO, Makro, Marginal, TransSREG, Forsaljning)"
    " values (2, 'Cyklar', 25, '2612', 20, '3002', 'P2', '1461', 'M2', 30, 'J', 0)",
    "insert into Vargrupp (GruppID, Text, Moms, Konto, Pris, Forsaljning) values (3, 'Barn''s', 12, '2613', 30, 0)",
    "insert into Levreg (LopNr, Nr, Namn, Adress1, PostNr, Ort, OrgNr, Telefon, Notering, Adress, Valuta, ValutaKurs)"
    " values (7, 'L7', 'Cykelgrossen', 'Storgatan 1', '11122', 'Stockholm', '556777-0001', '08-111',"
    " 'Leverant\xF6r' || char(13) || char(10) || 'rad2' || char(9) || 'x', 'K100', 'SEK', 2)",
    "insert into Levreg (LopNr, Nr, Namn, PostNr, Ort, Notering, Adress, Valuta, ValutaKurs)"
    " values (8, 'L8', 'Textil AB', '41101', 'G\xF6teborg', 'XYZ', 'K200', 'EUR', 0)",
    "insert into LevRegMarginal (LopNrLevReg, Marginal) values (7, 12.5)",
    "insert into LevRegMarginal (LopNrLevReg, Marginal) values (3, 99)",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, InPris, Pris,"
    " momskod, Lagersaldo, Enhet, TransSREG)"
    " values (1, '100', 'A-100', 'Tr\xF6ja', 1, 8, '7310001', 50, 199, 1, 5, 'st', 'J')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Streckkod, InPris, Pris,"
    " momskod, Lagersaldo, Enhet, TransSREG)"
    " values (2, '12''A', 'A-12''A', 'Cykel', 2, 7, '7310002', 3000, 4999.5, 1, 2, 'st', 'N')",
    "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Pris, momskod)"
    " values (3, '300', 'A-300', 'Barnsits', 3, 7, 125, 1)",
    "insert into KonfektyrBarcode (Varukod, Streckkod) values ('12''A', '111')",
    "insert into KonfektyrBarcode (Varukod, Streckkod) values ('12''A', '222')",
    "insert into Kundregister (LopNr, KundNr, Fornamn, Efternamn, Foretag, Adress, PostNr, Ort, OrgNr, Telefon, Mobil,"
    " Fax, EpostAdr, Referens, Notering, BonusKortID)"
    " values (3, 'K-1', 'Anna', 'Berg', 'Berg AB', 'Ringv\xE4gen 2', '11826', 'Stockholm', '800101-1234', '08-222',"
    " '070-333', '08-444', 'anna@berg.se', 'Bo', 'Stamkund' || char(13) || char(10) || 'sedan 2019', 'B77')",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (1, 1001, 3, '2024-03-01', '2024-03-01', '10:15', '12''A', 2, 1, 3999.6, 999.9)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (2, 1001, 3, '2024-03-01', '2024-03-01', '10:15', '', 1, 1, 80, 20)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (3, 1002, 1, '2024-03-01', '2024-03-01', '09:05', '100', 1, 2, 159.2, 39.8)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (4, -1, 1, '2024-03-02', '2024-03-02', '14:00', '100', 1, 1, 159.2, 39.8)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (5, 1003, 3, '2024-03-31', '2024-03-31', '23:59', '300', 3, 1, 111.61, 13.39)",
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (6, 1004, 3, '2024-04-01', '2024-04-01', '08:00', '100', 1, 1, 159.2, 39.8)",
    "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, RabTyp, Rabatt) values (1, 1001, 1, 1, 500)",
    "insert into KundStat (LopNr, LopNrKund, LopNrVF, LopNrVA) values (1, 3, 1, null)",
    "insert into KundStat (LopNr, LopNrKund, LopNrVF, LopNrVA) values (2, 3, null, 1)",
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (1, 1005, 3, '2024-03-02', '2024-03-02', '11:00', '100', 1, 2, 159.2, 39.8)",
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (2, 1006, 1, '2024-03-05', '2024-03-05', '12:00', '12''A', 2, 1, 3999.6, 999.9)",
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, SaldDatum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp)"
    " values (3, -1, 1, '2024-03-02', '2024-03-02', '15:00', '100', 1, 1, 159.2, 39.8)",
};

// The export under test: window, host directory, definition name, output, from, until.
using Export = std::function<void(TF_Vandrel&, const std::string&, const std::string&, const std::string&,
                                  const std::string&, const std::string&)>;

class SalesShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRegionalSettings();
        std::filesystem::create_directories(dir.path() / "host" / "EXPORT" / "DEF");
        std::filesystem::create_directories(dir.path() / "program");
        SetProgramPath(dir.file("program"));
        session = db::Session::Open("sqlite:" + dir.file("shop.db"));
        demo::ApplyHostSchema(*session);
        for (const char* statement : kShop) Execute(statement);
        test::WriteFile(dir.file("host/tembra.ini"), "[NATVERK]\r\nKlient_ID=4\r\n[EXPORTFTGTRANS]\r\nFILNAMN=BUTIK1\r\n");
        db::SetCurrentSession(session);
    }
    void TearDown() override {
        db::SetCurrentSession(nullptr);
        ResetRegionalSettings();
    }
    // Reopens the shop through unixODBC and the SQLite ODBC driver.
    void UseOdbc() {
        session = db::Session::Open(test::BackendConnectionString("odbc", dir.file("shop.db")));
        db::SetCurrentSession(session);
    }
    void Execute(const std::string& statement) { session->connection().Run(statement, false); }
    void Definition(const std::string& text) { test::WriteFile(dir.file("host/EXPORT/DEF/utdata.txt"), text); }
    // Runs the export; `failed` tells whether it stopped with a failure it showed itself.
    void Run(const Export& run, const std::string& from = "2024-03-01", const std::string& until = "2024-03-31") {
        TF_Vandrel window(ui, true);
        run(window, dir.file("host"), "DEF", output, from, until);
        failed = window.Failed();
    }
    bool failed = false;
    // The lines of the output (CR LF after each).
    std::vector<std::string> Lines() const {
        const std::string text = test::ReadFile(output);
        EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "the last line ends in CR LF";
        return test::CrLfLines(text);
    }
    // Runs with a semicolon definition of the sections and gives the lines; no message expected.
    std::vector<std::string> RunWith(const Export& run, const std::string& sections, const std::string& general = "") {
        Definition("[GENERAL]\nSEPARATOR=;\n" + general + sections);
        std::filesystem::remove(output);
        Run(run);
        EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].text);
        return std::filesystem::exists(output) ? Lines() : std::vector<std::string>{};
    }
    std::string Message() const { return ui.messages.empty() ? "" : ui.messages.back().text; }

    test::TempDir dir;
    std::string output = dir.file("out.txt");
    std::shared_ptr<db::Session> session;
    ui::RecordingUi ui;
};

}  // namespace vandrel::flatfile::test_shop
