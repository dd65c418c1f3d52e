// The journal export reads its receipts set by set; the per-receipt reader it replaced is kept
// as the reference. Both must write the same file, byte for byte, in every receipt mode (sales
// or training, copies, returns, copies of returns), on shops made to trip a set reading up, on
// the SQLite file and through ODBC alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "host/export_window.h"
#include "journal/journal_export.h"
#include "journal_fixture.h"
#include "support/backends.h"
#include "support/export_run.h"
#include "support/recording_connection.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::journal {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::TempDir;

// The head of an insert of sold lines. Sql appends a values list to it, so each variant spells out
// only its rows.
const char* const kSold =
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Pkop, Qty, "
    "NettoBelopp, MomsBelopp, Sign) values ";
// Takes the same columns as kSold, so a returned row can repeat a sold row's LopNr, ForsNr and
// TerminalID, as in DuplicateReceiptNumbersOnTwoRegisters.
const char* const kReturned =
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Pkop, Qty, "
    "NettoBelopp, MomsBelopp, Sign) values ";

std::string Sql(const char* head, const char* values) { return std::string(head) + values; }

// A shop: the journal fixture with some statements run on it (rows stored in LopNr order, as
// the host numbers them), or a demo shop; and the receipt elements its file must hold, so that
// two files alike because neither has receipts do not pass.
struct Variant {
    // The name also becomes part of the test's name through VariantName.
    const char* name;
    // Run in order by test::Exec after MakeFixtureShop, on the same session. Empty for the fixture
    // itself and for the demo shop.
    std::vector<std::string> statements;
    // Substrings searched for in the reference file only. The sets file is held to the reference
    // as a whole by FirstDifference.
    std::vector<const char*> elements;
    // When nonzero, the demo shop is built with this many receipts instead of the fixture. It also
    // picks the year as the period and sets how many fewer statements the set reading must send.
    int demoReceipts = 0;

    // The period: the fixture's month, or the demo shop's year.
    const char* From() const { return demoReceipts ? "2024-01-01" : "2024-03-01"; }
    const char* To() const { return demoReceipts ? "2024-12-31" : "2024-03-31"; }
};

// Built once on first use. The instantiation takes its size, SetUp takes the entry at
// VariantIndex() and VariantName takes the name, so all three see the same order.
const std::vector<Variant>& Variants() {
    // NullsInTheColumnsRead puts NULL into key, join and value columns alike, so a set reading
    // that joins or groups on them must still match the per-receipt reader. The variants that drop
    // ForsBord, VaruForsDecimal or VaruForsRab expect the error events' names instead of receipts,
    // so both readers must fail at the same points. The optional tables dropped in
    // WithoutTheOptionalTables must not stop the receipts.
    static const std::vector<Variant> variants = {
        {"Fixture", {}, {"<Kassakvitto>", "<KopiaAvKassakvitto>", "<Returkvitto>"}},
        {"TrainingReceipts", {"update Foretag set DLR = 'N'"}, {"<Ovningskvitto>", "<KopiaAvKassakvitto>"}},
        {"DuplicateReceiptNumbersOnTwoRegisters",
         {Sql(kSold, "(20, 101, 2, '2024-03-04', '09:20', '102', 1, '', 1, 30, 3.6, 'BB'), "
                     "(21, 2001, 2, '2024-03-11', '10:00', '101', 2, '', 1, 64, 16, 'BB'), "
                     "(22, 2001, 3, '2024-03-11', '10:05', '102', 1, '', 2, 30, 3.6, 'CC')"),
          // A returned line with the id of a sold line of the receipt, and an earlier time.
          Sql(kReturned, "(22, 2001, 3, '2024-03-11', '10:04', '102', 1, '', 1, 30, 3.6, 'CC')"),
          "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values "
          "(20, 101, 2, 6001, 'N', 'K101-2'), (21, 2001, 2, 6002, 'N', 'K2001-2'), (22, 2001, 3, 6003, 'N', 'K2001-3'), "
          "(23, 2001, 3, 6004, 'J', 'C2001-3')",
          "insert into ForsBord (LopNr, ForsNr, BordsID) values (20, 101, 'Bord 9'), (21, 2001, 'Bord 1')",
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(20, 2001, 3, '2024-03-11', 'AA', 1, 20)"},
         {"<Kassakvitto>", "Bord 1", "<KopiaAvKassakvitto>", "<Returkvitto>"}},
        {"ReceiptsCrossingThePeriodsEnds",
         {Sql(kSold, "(20, 120, 1, '2024-02-29', '23:59', '101', 2, '', 1, 64, 16, 'AB'), "
                     "(21, 120, 1, '2024-03-01', '00:01', '102', 1, '', 2, 30, 3.6, 'AB'), "
                     "(22, 121, 1, '2024-03-31', '23:58', '101', 2, '', 1, 64, 16, 'AB'), "
                     "(23, 121, 1, '2024-04-01', '00:02', '102', 1, '', 1, 30, 3.6, 'AB'), "
                     "(24, 122, 1, '2024-04-01', '00:05', '102', 1, '', 1, 30, 3.6, 'AB')"),
          Sql(kReturned, "(20, 121, 1, '2024-04-01', '00:03', '101', 2, '', 1, 64, 16, 'AB'), "
                         "(21, 119, 1, '2024-02-28', '12:00', '101', 2, '', 1, 64, 16, 'AB'), "
                         "(22, 119, 1, '2024-03-01', '08:00', '102', 1, '', 1, 30, 3.6, 'AB')"),
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, RabTyp, Rabatt) values (20, 120, 20, 1, 4), (21, 121, 23, 1, 2), "
          "(22, 120, 21, 1, 3)",
          "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (20, 21, 1.5), (21, 23, 0.5)",
          "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values (20, 120, 1, 7001, 'N', 'K120')"},
         {"<Kassakvitto>", "LopnummerForKassakvitto>120, transid: 7001<", "<Returkvitto>"}},
        {"NullsInTheColumnsRead",
         {Sql(kSold, "(20, 130, 1, '2024-03-12', NULL, '101', 2, NULL, NULL, NULL, NULL, NULL), "
                     "(21, 130, 1, '2024-03-12', '12:00', NULL, 1, NULL, 1, 10, NULL, 'AB'), "
                     "(22, 131, NULL, '2024-03-12', '12:30', '103', 5, '', 1, 10, 2.5, 'AB'), "
                     "(23, 131, 1, '2024-03-12', '12:30', 'grupp--', 5, '', 1, 10, 2.5, 'AB'), "
                     "(24, 132, 1, '2024-03-13', '09:00', '101', NULL, '', 1, 10, 2.5, 'AB'), "
                     "(25, 132, 1, '2024-03-13', '09:00', '104', 7, '', 1, 10, 2.5, 'AB')"),
          "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (5, NULL, NULL, NULL, 0), "
          "(NULL, 'Ingen', 25, '3999', 0), (7, 'Sju', 6, '3007', 0), (7, 'Sju igen', 12, '3007', 0)",
          "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, Enhet) values "
          "(20, '103', NULL, NULL, 5, NULL), (21, NULL, 'NOLL', 'Ingen kod', 1, 'st')",
          "insert into KonfektyrBeskHist (ID, Varukod, Datum, Tid, Besk) values (20, NULL, '2024-03-30', '08:00', 'X'), "
          "(21, '103', NULL, NULL, 'Ingen tid'), (22, '103', '2024-03-30', '08:00', NULL)",
          "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (20, 20, NULL), (21, NULL, 2.5)",
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, RabTyp, Rabatt) values (20, 130, NULL, 1, 3), "
          "(21, 130, 20, NULL, NULL), (22, NULL, 22, 1, 4), (23, 131, 22, 9, 1)",
          "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values "
          "(20, 130, 1, NULL, 'N', NULL), (21, NULL, 1, 9, 'N', 'X'), (22, 131, 1, 8, NULL, 'Y'), (23, 132, 1, 8002, 'J', 'C132')",
          "insert into ForsControlFU (LopNr, LopNr_FC, LopNr_FU) values (20, 20, NULL), (21, NULL, 1)",
          "insert into ForsKopiaUt (LopNr, ForsNr, Datum, Klockslag) values (20, 132, NULL, NULL), (21, NULL, '2024-03-13', '10:00')",
          "insert into ForsBord (LopNr, ForsNr, BordsID) values (20, 130, NULL), (21, NULL, 'Bord X')",
          "insert into ValutaTrans (LopNr, ForsNr, ValutaStr, Kurs, Belopp) values (20, 130, NULL, 1, 5), "
          "(21, 130, 'NOK', NULL, NULL), (22, NULL, 'EUR', 1, 1)",
          "insert into ForsDigital (LopNr, ForsNr, OriginalCopy) values (20, 130, NULL), (21, NULL, 1)",
          "insert into DagsAvslutZNr (LopNr, TerminalID, RegDatum, ZNr) values (20, 1, '2024-03-12', NULL), "
          "(21, NULL, '2024-03-13', 5)",
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(20, 130, 1, NULL, 'AA', NULL, 4), (21, 131, 1, NULL, NULL, 1, NULL)"},
         {"<Kassakvitto>", "<KopiaAvKassakvitto>", "<NamnPaHuvudgrupp>Sju</NamnPaHuvudgrupp>"}},
        {"ArticleCodesAndTheirHistory",
         {"insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, Enhet) values "
          "(20, 'ab1', 'LOWER', 'Liten', 1, 'st'), (21, 'AB1', 'UPPER', 'Stor', 1, 'st'), "
          "(22, '0101', 'A-0101', 'Nolla', 2, 'st'), (23, '0101', 'A-0101b', 'Nolla igen', 2, 'kg'), "
          "(24, '105', 'A-105', 'Utan historik', 1, 'st')",
          "insert into KonfektyrBeskHist (ID, Varukod, Datum, Tid, Besk) values "
          "(9, '102', '2024-03-05', '09:59', 'Ost innan'), (12, '102', '2024-03-05', '10:01', 'Ost efter'), "
          "(11, '102', '2024-03-05', '10:00', 'Ost samtidigt'), (13, '0101', '2024-03-20', '12:00', 'Nolla f\xF6rr'), "
          "(14, '999', '2024-03-20', '12:00', 'Aldrig sald')",
          Sql(kSold, "(20, 140, 1, '2024-03-14', '14:00', 'ab1', 1, 'liten', 1, 10, 1.2, 'AB'), "
                     "(21, 140, 1, '2024-03-14', '14:00', 'AB1', 1, 'stor', 1, 10, 1.2, 'AB'), "
                     "(22, 140, 1, '2024-03-14', '14:00', '0101', 2, '', 1, 40, 10, 'AB'), "
                     "(23, 140, 1, '2024-03-14', '14:00', '101', 2, '', 1, 64, 16, 'AB'), "
                     "(24, 141, 1, '2024-03-21', '08:00', '0101', 2, '', 1, 40, 10, 'AB'), "
                     "(25, 141, 1, '2024-03-21', '08:00', '105', 1, '', 1, 10, 1.2, 'AB'), "
                     "(26, 141, 1, '2024-03-21', '08:00', '106', 1, '', 1, 10, 1.2, 'AB'), "
                     "(27, 142, 1, '2024-03-05', '09:00', '102', 1, '', 1, 30, 3.6, 'AB'), "
                     "(28, 143, 1, '2024-03-05', '10:00', '102', 1, '', 1, 30, 3.6, 'AB'), "
                     "(29, 144, 1, '2024-03-05', '10:00', '102', 1, '', 1, 30, 3.6, 'AB')")},
         {"<Artikelnamn>Nolla f", "<Artikelnamn>Ost efter</Artikelnamn>", "<Artikelnamn>Utan historik</Artikelnamn>"}},
        {"LinesWithSeveralDiscountRows",
         {"insert into RabattTyp (LopNr, Namn) values (2, 'Personal'), (3, 'M\xE4ngd')",
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, RabTyp, Rabatt) values "
          "(3, 101, 2, 2, 5), (4, 101, 2, 3, 6), (5, 101, 2, 1, 7), (6, 101, 3, 2, 9), (7, 102, 3, 3, 1), "
          "(8, 104, 2, 2, 2), (9, 104, 4, 9, 3), (10, 103, 1, 1, 8)"},
         {"<BenamningPaRabatt>Personal</BenamningPaRabatt>", "<RabattensBelopp>-5<", "<RabattensBelopp>-20<"}},
        {"DecimalQuantities",
         {"insert into VaruForsDecimal (LopNr, LopNrVf, LopNrVa, Antal) values (2, 1, NULL, 1.5), (3, 4, NULL, 0.25), "
          "(4, 4, NULL, 9), (5, NULL, 1, 0.5), (6, 2, NULL, 3), (7, 5, NULL, 0), (8, NULL, 2, 1.125)"},
         {"<AntalAvSaldArtikel>0.25<", "<AntalAvSaldArtikel>1.125<"}},
        {"ReturnsOnly",
         {"delete from Varuforsalj",
          Sql(kReturned, "(20, 150, 1, '2024-03-15', '10:00', '101', 2, '', 2, 64, 16, 'AB'), "
                         "(21, 150, 1, '2024-03-15', '10:00', '$$T', 0, 'Text', 1, 0, 0, 'AB'), "
                         "(22, 151, 3, '2024-03-16', '11:00', 'grupp--', 2, '', 1, 100, 25, 'AB')"),
          "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values "
          "(20, 150, 1, 9001, 'N', 'K150'), (21, 150, 1, 9002, 'J', 'C150')",
          "insert into ForsKopiaUt (LopNr, ForsNr, Datum, Klockslag) values (20, 150, '2024-03-15', '10:30')"},
         {"<Returkvitto>", "<KopiaAvKassakvitto>", "C150"}},
        {"ControlRowsAndCopies",
         {"insert into FiscalUnit (LopNr, SN) values (2, 'CU-88'), (3, 'CU-99')",
          "insert into ForsControl (LopNr, ForsNr, TerminalID, TransID, Kopia, Code) values "
          "(20, 101, 1, 5101, 'N', 'K101b'), (21, 104, 1, 5105, 'J', 'C104b'), (22, 103, 2, 5103, 'N', 'K103'), "
          "(23, 103, 2, 5104, 'J', 'C103'), (24, 102, 1, 5102, 'J', 'C102')",
          "insert into ForsControlFU (LopNr, LopNr_FC, LopNr_FU) values (20, 1, 2), (21, 22, 3), (22, 22, 2), (23, 23, NULL)",
          "insert into ForsKopiaUt (LopNr, ForsNr, Datum, Klockslag) values (20, 104, '2024-03-08', '16:00'), "
          "(21, 103, '2024-03-06', '12:00')"},
         {"<KopiaAvKassakvitto>", "C103", "CU-99", "<DatumOchKlockslagNarKvittoFramstalls>2024-03-06T12:00<"}},
        {"ForeignCurrencyAndDigitalReceipts",
         {"insert into ValutaTrans (LopNr, ForsNr, ValutaStr, Kurs, Belopp) values (20, 101, 'NOK', 1, 25.5), "
          "(21, 104, 'EUR', 11.5, 3), (22, 104, 'SEK', 1, 80), (23, 104, 'USD', 10, 7.25), (24, 104, 'EUR', 11.5, 1)",
          "insert into ForsDigital (LopNr, ForsNr, OriginalCopy) values (20, 104, 0), (21, 104, 1), (22, 108, 0), "
          "(23, 108, 0), (24, 103, 1)"},
         {"<UtlandskValuta>USD</UtlandskValuta>", "<ElektroniskKopiaAvKassakvitto/>", "<ElektronisktKassakvitto/>"}},
        {"ZNumbersOfSeveralDays",
         {"insert into DagsAvslutZNr (LopNr, TerminalID, RegDatum, ZNr) values (2, 1, '2024-03-07', 18), "
          "(3, 1, '2024-03-07', 19), (4, 2, '2024-03-06', 31), (5, 2, '2024-03-04', 32)"},
         {"<LopnummerForZdagrapportPaKvitto>18<", "<LopnummerForZdagrapportPaKvitto>31<"}},
        {"DayReportsWithInterleavedRows",
         {"insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID) values "
          "(4, 'Z;19;110', '2024-03-10', '1', '2024-03-10', '23:00', 'AB', 1), "
          "(5, 'X;6;', '2024-03-10', '2', '2024-03-10', '12:00', 'AB', 2), "
          "(6, 'Z;1;', '2024-03-11', '2', '2024-03-11', '23:00', 'AB', 2)",
          // A value type that is no number ends its report's values there.
          "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde, Note) values "
          "(20, 4, 10, 500.5, ''), (21, 6, 10, 99, ''), (22, 4, 3800, 12, 'Swish'), (23, 5, 20, 3, ''), "
          "(24, 4, 'x', 1, ''), (25, 4, 8, 100, ''), (26, 6, NULL, 5, NULL), (27, 3, 10, 1, ''), "
          "(28, 4, 3800, NULL, 'Klarna')",
          "insert into DagsRapportRaderBelopp (LopNr, LopNrRad, Typ, Extra, Varde) values "
          "(20, 4, 1, 'Mat', 10), (21, 6, 2, '25', 5), (22, 4, 3, '12', 1.5), (23, 4, 2, '12', 4), "
          "(24, 5, 1, NULL, NULL), (25, 4, 4, '25.00', 2)"},
         {"<LopnummerForZdagrapport>19<", "<LopnummerForZdagrapport>1<", "<Betalningsmedel>Klarna<", "REG-0002"}},
        {"WithoutTheOptionalTables",
         {"drop table ForsDigital", "drop table ValutaTrans", "drop table ForsKopiaUt", "drop table KonfektyrBeskHist",
          "drop table DagsAvslutZNr"},
         {"<Kassakvitto>", "<KopiaAvKassakvitto>"}},
        {"WithoutTables",
         {"drop table ForsBord", "drop table VaruForsDecimal"},
         {"Getting Kassaregister kvitton", "Getting Kassaregister Returkvitton"}},
        {"WithoutDiscounts", {"drop table VaruForsRab"}, {"Getting Kassaregister Kopiakvitton"}},
        {"DemoShop", {}, {"<Kassakvitto>", "<KopiaAvKassakvitto>", "<Returkvitto>"}, 300},
    };
    // A reference to the static is returned, so it stays valid for the whole run.
    return variants;
}

// Each test gets a backend and a variant index from the base class, through backend_,
// VariantIndex() and the temporary directory dir_.
class JournalReaders : public vandrel::test::BackendAndVariantTest {
protected:
    void SetUp() override {
        BackendAndVariantTest::SetUp();
        // A skipped combination builds no shop.
        if (IsSkipped()) return;
        // perReceiptReading is set by Export, so the settings are reset here and in TearDown to
        // keep one test's choice out of the next.
        Settings() = JournalSettings{};
        const Variant& v = Variants()[VariantIndex()];
        // The shop is always built in a SQLite file and only then opened through the backend under
        // test.
        const std::string db = dir_.file("shop.db");
        auto session = db::Session::Open("sqlite:" + db);
        if (v.demoReceipts) {
            // The demo shop is built on its own session and does not need a current one.
            demo::MakeDemoShop(*session, demo::DemoOptions{v.demoReceipts, 5});
        } else {
            // MakeFixtureShop and Exec work through the current session, so the new SQLite session
            // must become current first.
            db::SetCurrentSession(session);
            test::MakeFixtureShop();
            test::Exec(v.statements);
        }
        // Drops this handle before the backend under test opens the same file as the current
        // session.
        session.reset();
        db::SetCurrentSession(db::Session::Open(vandrel::test::BackendConnectionString(backend_, db)));
    }
    void TearDown() override {
        Settings() = JournalSettings{};
        // Clearing the current session leaves no open connection to the test's file for the next
        // test.
        db::SetCurrentSession(nullptr);
    }

    // The file with the export time blanked (the one line that changes from run to run).
    vandrel::test::ExportOutcome Export(bool perReceipt, const std::string& from, const std::string& to) {
        // true selects the per-receipt reader that serves as the reference, false the set reader.
        Settings().perReceiptReading = perReceipt;
        // Matches the export time's element up to the next '<'. It is compiled once for all tests
        // and replaced by the empty element, so two runs can match byte for byte.
        static const std::regex exported("<TidpunktForNarExportAvDataFranJournalminnetSker>[^<]*<");
        return vandrel::test::RunExport(
            dir_.file(perReceipt ? "reference.xml" : "sets.xml"),
            [&](TF_Vandrel& window, const std::string& out) { ExportXMLJournal(window, from, to, out, 1); }, exported,
            "<TidpunktForNarExportAvDataFranJournalminnetSker><");
    }
};

TEST_P(JournalReaders, SetsWriteTheReferenceFile) {
    const Variant& v = Variants()[VariantIndex()];
    // Both exports read the same shop over the same period, one after the other on the same
    // session.
    const vandrel::test::ExportOutcome reference = Export(true, v.From(), v.To());
    const vandrel::test::ExportOutcome sets = Export(false, v.From(), v.To());
    // The errors must agree, and the reference must have none, so a failure that both readers
    // share does not pass as a match.
    EXPECT_EQ(sets.error, reference.error);
    EXPECT_EQ(reference.error, "");
    // Guards against two files that are alike only because both lack receipts.
    for (const char* element : v.elements)
        EXPECT_NE(reference.file.find(element), std::string::npos) << element;
    // An empty text means the files are identical. Anything else shows where they first part.
    EXPECT_EQ(vandrel::test::FirstDifference(reference.file, sets.file), "");
    // A shop of hundreds of receipts is read with a few statements per kind of data instead of
    // a score per receipt (the other sections, the same either way, read per event and report).
    if (v.demoReceipts) {
        // With 300 demo receipts, the set reading must send more than 4500 fewer statements than
        // the reference.
        EXPECT_GT(reference.statements - sets.statements, 15 * v.demoReceipts)
            << sets.statements << " against " << reference.statements;
    }
}

// The export reads the shop in one read transaction, from the company's flag to its last
// receipt: the file is one state of the shop however long the tills go on selling.
TEST(JournalSnapshot, TheWholeExportReadsInOneTransaction) {
    // Puts the regional settings back to their defaults, so the export starts from the same
    // settings whatever ran before.
    ResetRegionalSettings();
    TempDir dir;
    auto shop = db::Session::Open("sqlite:" + dir.file("shop.db"));
    db::SetCurrentSession(shop);
    test::MakeFixtureShop();
    // Shared with the recording session, so the list outlives it. Every statement the export sends
    // through the current session is added to it.
    auto sent = std::make_shared<std::vector<vandrel::test::SentStatement>>();
    db::SetCurrentSession(vandrel::test::RecordingSession(shop, sent));
    ui::RecordingUi ui;
    // A window with the recording UI, which ExportXMLJournal takes as its first argument.
    TF_Vandrel window(ui, true);
    ExportXMLJournal(window, "2024-03-01", "2024-03-31", dir.file("journal.xml"), 1);
    // The current session is cleared before the recorded statements are read.
    db::SetCurrentSession(nullptr);

    std::vector<std::string> texts;
    for (const vandrel::test::SentStatement& s : *sent) texts.push_back(s.text);
    // One read transaction, not one per section or per receipt.
    ASSERT_EQ(std::count(texts.begin(), texts.end(), "BEGIN TRANSACTION"), 1);
    const auto begin = std::find(texts.begin(), texts.end(), "BEGIN TRANSACTION");
    ASSERT_LT(begin + 1, texts.end());
    // The first read inside the transaction is the company's flag, so nothing is read before the
    // snapshot begins.
    EXPECT_EQ(begin[1], "Select DLR from Foretag");
    // COMMIT is the last statement sent, so no read falls outside the transaction.
    EXPECT_EQ(texts.back(), "COMMIT");
    // More than 50 statements between BEGIN and the end show that the transaction holds the whole
    // export and not just its first reads.
    EXPECT_GT(texts.end() - begin, 50);
}

// Gives BackendAndVariantName the variant's name for the test names, looked up by index in the
// same list.
const char* VariantName(std::size_t variant) { return Variants()[variant].name; }

// One test for each pair of backend and variant, the count of variants taken from Variants().
INSTANTIATE_TEST_SUITE_P(Shops, JournalReaders, vandrel::test::BackendsAndVariants(Variants().size()),
                         vandrel::test::BackendAndVariantName<VariantName>);

}  // namespace
}  // namespace vandrel::journal
