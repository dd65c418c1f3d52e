// The SAF-T export reads a register's receipts set by set; the per-receipt reader it replaced
// is kept as the reference. Both must write the same file, byte for byte, on shops made to
// trip a set reading up, on the SQLite file and through ODBC alike.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/regional.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"
#include "host/export_window.h"
#include "saft/saft_export.h"
#include "saft_fixture.h"
#include "support/backends.h"
#include "support/export_run.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::saft {
namespace {

using vandrel::test::ReadFile;
using vandrel::test::TempDir;

// Column head shared by every Varuforsalj insert in the variants. The values passed to Sql must
// follow the same ten-column order, so in "(101, 1003, 2, ...)" 101 goes to LopNr, 1003 to ForsNr
// and 2 to TerminalID.
const char* const kLineColumns =
    "insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values ";
// The same ten columns for Varuaterkop. Because both heads match, a returned row can repeat a
// line's values, as DecimalQuantities does with LopNr 161 in both tables.
const char* const kReturnColumns =
    "insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) values ";

// One shop to export. It is either the fixture shop altered by statements, or a generated demo
// shop.
struct Variant {
    const char* name;
    // Run in order after the fixture shop exists, so a later statement sees the effect of an
    // earlier one. ReturnsOnly, for example, first empties Varuforsalj and then inserts only
    // returns.
    std::vector<std::string> statements;  // run on the fixture shop
    // When this is not 0, SetUp ignores statements and builds the demo shop instead.
    int demoReceipts = 0;                 // a demo shop of this size instead, when not 0
};

// Joins a column head and its values with nothing between them, so values must start with the
// first row's opening parenthesis.
std::string Sql(const char* head, const char* values) { return std::string(head) + values; }

// The position in this vector is the variant index that the suite passes in and VariantName looks
// up. Reordering entries therefore changes which shop each generated test name refers to.
const std::vector<Variant>& Variants() {
    // Each entry targets one way a set reading could diverge from the per-receipt reader: one
    // ForsNr on two TerminalIDs, receipts with rows on both sides of the period's first and last
    // day, NULLs in read columns, Varukod values differing only in case, several VaruForsRab rows
    // per line, overlapping DagsRapport scopes, decimal quantities, returns with no Varuforsalj
    // rows, and a generated shop.
    static const std::vector<Variant> variants = {
        {"Fixture", {}},
        {"DuplicateReceiptNumbersOnTwoRegisters",
         {Sql(kLineColumns, "(101, 1003, 2, '2024-03-20', '10:00', 'V2', 2, 2, 10, 1.5), "
                            "(102, 1004, 2, '2024-03-21', '11:00', 'V1', 1, 1, 8, 2)"),
          Sql(kReturnColumns, "(103, 1003, 2, '2024-03-20', '10:05', 'V2', 2, 1, 10, 1.5)"),
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(9, 1003, 2, '2024-03-20', 'AA', 1, 5)",
          "insert into ForsControl (LopNr, ForsNr, Code) values (9, 1003, '3;SECOND')"}},
        {"ReceiptsCrossingThePeriodsEnds",
         {Sql(kLineColumns, "(111, 1010, 1, '2024-02-29', '23:59', 'V1', 1, 1, 10, 2.5), "
                            "(112, 1010, 1, '2024-03-01', '00:01', 'V3', 1, 2, 20, 5), "
                            "(113, 1011, 1, '2024-03-31', '23:58', 'V1', 1, 1, 10, 2.5), "
                            "(114, 1011, 1, '2024-04-01', '00:02', 'V2', 2, 1, 30, 4.5)"),
          Sql(kReturnColumns, "(115, 1011, 1, '2024-04-01', '00:03', 'V2', 2, 1, 30, 4.5)"),
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, Rabatt) values (5, 1010, 111, 1), (6, 1011, 114, 2)"}},
        {"NullsInEveryColumnRead",
         {Sql(kLineColumns, "(121, 1020, 1, '2024-03-15', NULL, NULL, NULL, NULL, NULL, NULL), "
                            "(122, 1020, 1, '2024-03-15', '12:00', NULL, 1, 1, 10, NULL), "
                            "(123, 1021, 2, '2024-03-15', '12:00', 'V1', 1, 1, 10, 2.5), "
                            "(124, 1021, 1, '2024-03-15', '12:00', 'V5', 5, 1, NULL, 1), "
                            "(125, 1022, 1, '2024-03-16', '09:00', 'V9', 9, NULL, -20, 0)"),
          "insert into Vargrupp (GruppID, Text, Moms, Konto, Forsaljning) values (5, NULL, NULL, NULL, 0), "
          "(NULL, 'Ingen', 25, '3999', 0)",
          "insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp) values "
          "(6, '', 'EMPTY', 'Tom kode', 1), (7, 'V5', NULL, NULL, 5)",
          "insert into KundStat (LopNr, LopNrKund, LopNrVF) values (3, NULL, 122), (4, 7, NULL), (5, 7, 123)",
          "insert into VaruForsDecimal (LopNr, LopNrVf, Antal) values (3, 122, NULL), (4, NULL, 2.5)",
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, Rabatt) values (7, 1020, NULL, 3), "
          "(8, 1020, 122, NULL), (9, NULL, 122, 4)",
          "insert into KassaBilj (ID, TerminalID, Datum, SalongNr, Status, BioTyp, BioCheck, Rekvis) values "
          "(11, 1, '2024-03-15', 1020, 'O', 'AVR', NULL, NULL), (12, 1, '2024-03-15', NULL, 'C', NULL, 5, NULL), "
          "(13, 1, '2024-03-15', 1021, NULL, NULL, 5, 5), (14, 1, '2024-03-15', 1021, 'G', NULL, NULL, NULL)",
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(11, 1020, 1, NULL, 'AA', NULL, 4), (12, 1021, 1, NULL, 'AA', -2500, 3), (13, 1021, 1, NULL, NULL, 1, 2), "
          "(14, 1020, 1, NULL, 'AA', 1, NULL)",
          "insert into Tillgodokvitton (LopNr, KvittoNr, Status, Belopp) values (1, 1021, 'A', NULL), (2, NULL, 'A', 9)",
          "insert into ForsControl (LopNr, ForsNr, Code) values (11, 1020, NULL), (12, NULL, '9;X')",
          "insert into ForsKopiaUt (LopNr, ForsNr) values (11, NULL), (12, 1021)"}},
        {"ArticleCodesDifferingOnlyInCase",
         {"insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp) values "
          "(11, 'ab1', 'LOWER', 'Liten', 1), (12, 'AB1', 'UPPER', 'Stor', 1)",
          Sql(kLineColumns, "(131, 1030, 1, '2024-03-18', '14:00', 'ab1', 1, 1, 10, 2.5), "
                            "(132, 1030, 1, '2024-03-18', '14:00', 'AB1', 1, 1, 10, 2.5), "
                            "(133, 1030, 1, '2024-03-18', '14:00', 'Ab1', 1, 1, 10, 2.5), "
                            "(134, 1031, 2, '2024-03-18', '14:10', 'aB1', 1, 1, 10, 2.5)")}},
        {"LinesWithSeveralDiscountRows",
         {Sql(kLineColumns, "(141, 1040, 1, '2024-03-19', '15:00', 'V1', 1, 3, 10, 2.5), "
                            "(142, 1040, 1, '2024-03-19', '15:00', 'V2', 2, 1, 20, 3)"),
          "insert into VaruForsRab (LopNr, ForsNr, LopNrVF, Rabatt) values (21, 1040, 141, 1.5), "
          "(22, 1040, 141, 2.5), (23, 1040, 142, 0.5), (20, 1040, 141, 9), (24, 1040, 999, 1)"}},
        {"ReportsWhoseScopesOverlap",
         {"insert into DagsRapport (LopNr, Funktion, Rubrik, Rubrik2, Datum, Tid, Sign, TerminalID) values "
          "(1, 'X;1;', '2024-03-06', '1', '2024-03-06', '12:00', 'AB', 1), "
          "(2, 'Z;1;1004', '2024-03-06', '1', '2024-03-06', '18:00', 'AB', 1), "
          "(3, 'Z;2;', '2024-03-07', '1', '2024-03-07', '18:00', 'AB', 1), "
          "(4, 'Z;2;1003', '2024-03-07', '1', '2024-03-07', '19:00', 'AB', 1), "
          "(5, 'Z;1;', '2024-03-10', '2', '2024-03-10', '18:00', 'AB', 2), "
          "(6, 'Z;9;', '2024-04-01', '1', '2024-04-01', '18:00', 'AB', 1)",
          "insert into DagsRapportRader (LopNr, LopNrRad, VardeTyp, Varde) values (1, 1, 3, 150), (2, 2, 3, 150), "
          "(3, 2, 20, 2), (4, 3, 3, 50), (5, 4, 3, 50)",
          Sql(kLineColumns, "(151, 1050, 1, '2024-03-06', '11:00', 'V1', 1, 1, 10, 2.5), "
                            "(152, 1051, 1, '2024-03-06', '13:00', 'V9', 9, 1, -5, 0), "
                            "(153, 1003, 1, '2024-03-07', '08:00', 'V1', 1, 1, 10, 2.5), "
                            "(154, 1052, 1, '2024-03-06', '11:10', 'V2', 2, 2, 20, 3), "
                            "(155, 1052, 1, '2024-03-06', '11:10', 'V4', 4, 1, 30, 2.4)"),
          // Returns in several groups of the same reports.
          Sql(kReturnColumns, "(156, 1053, 1, '2024-03-06', '11:20', 'V1', 1, 1, 10, 2.5), "
                              "(157, 1053, 1, '2024-03-06', '11:20', 'V2', 2, 1, 20, 3), "
                              "(158, 1053, 1, '2024-03-06', '11:20', 'V4', 4, 1, 30, 2.4), "
                              "(159, 1054, 1, '2024-03-07', '09:00', 'V2', 2, 1, 20, 3)"),
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(21, 1050, 1, '2024-03-06', 'AA', -3000, 12.5)",
          "insert into HistorikData (LopNr, Handelse) values (1, 'Rad korrigert'), (2, 'Prisforesp\xF8rsel')",
          "insert into Historik (LopNr, LopNrData, TerminalID, Datum, Klockslag, Status, Amount, Amount2) values "
          "(1, 1, 1, '2024-03-06', '11:00', 2, 5, NULL), (2, 1, 1, '2024-03-06', '13:00', 3, 7, NULL), "
          "(3, 2, 1, '2024-03-06', '11:30', 4, 12, NULL), (4, 2, 1, '2024-03-06', '14:30', 4, 3, 2), "
          "(5, 9, 1, '2024-03-07', '10:00', 2, NULL, NULL)",
          "insert into VaruJusterat (LopNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
          "values (1, 1, '2024-03-06', '11:00', 'V1', 1, 1, 4, 1), (2, 1, '2024-03-06', '15:00', 'V2', 2, 2, 3, 0.45)",
          "insert into KB_TransDricks (LopNr, ForsNr, TerminalID, Datum, Belopp) values (1, 1050, 1, '2024-03-06', 20), "
          "(2, 1051, 1, '2024-03-06', NULL)",
          "insert into Faktura (LopNr, Nr, TerminalID, Datum, Status, Utskriven) values (1, 1, 1, '2024-03-06', 'KF', 'J'), "
          "(2, 2, 2, '2024-03-06', 'KF', 'J'), (3, 3, 1, '2023-01-01', 'OB', 'N'), (4, 4, 1, '2024-03-06', 'KF', 'N')"}},
        {"DecimalQuantities",
         {Sql(kLineColumns, "(161, 1060, 1, '2024-03-22', '16:00', 'V1', 1, 1, 30, 7.5), "
                            "(162, 1060, 1, '2024-03-22', '16:00', 'V3', 1, 2, 12.5, 3.125)"),
          Sql(kReturnColumns, "(161, 1060, 1, '2024-03-22', '16:05', 'V1', 1, 1, 30, 7.5)"),
          "insert into VaruForsDecimal (LopNr, LopNrVf, LopNrVa, Antal) values (11, 161, NULL, 1.25), "
          "(12, NULL, 161, 0.5), (13, 162, NULL, 0.333), (14, 162, NULL, 7)"}},
        {"ReturnsOnly",
         {"delete from Varuforsalj",
          Sql(kReturnColumns, "(171, 1070, 1, '2024-03-23', '10:00', 'V1', 1, 2, 40, 10), "
                              "(172, 1070, 1, '2024-03-23', '10:00', '', 0, 1, 5, 0), "
                              "(173, 1071, 3, '2024-03-24', '11:00', 'V2', 2, 1, 100, 15)"),
          "insert into KB_KortTrans (LopNr, ForsNr, TerminalID, Datum, Status, KortTyp, Belopp) values "
          "(31, 1070, 1, '2024-03-23', 'AA', 1, -50)"}},
        {"DemoShop", {}, 400},
    };
    // A function-local static is built on first call. That includes the call made while the
    // INSTANTIATE_TEST_SUITE_P below is initialised, so the suite never reads an unconstructed
    // vector.
    return variants;
}

// Parameterised by backend and variant index. The base class decides whether the backend is
// skipped.
class SaftReaders : public vandrel::test::BackendAndVariantTest {
protected:
    void SetUp() override {
        // The base setup runs first, so backend_ and the skip state exist before anything here
        // reads them.
        BackendAndVariantTest::SetUp();
        // If the backend was skipped, no shop is built and no current session is set.
        if (IsSkipped()) return;
        const Variant& v = Variants()[VariantIndex()];
        // The shop is always written as an SQLite file under the test's temporary directory. Only
        // the export session below reaches it through the chosen backend.
        const std::string db = dir_.file("shop.db");
        if (v.demoReceipts) {
            // This setup session is local to the block and goes out of scope before the export
            // session is opened.
            auto session = db::Session::Open("sqlite:" + db);
            // The receipt count comes from the variant; the 5 is passed through as DemoOptions'
            // second field.
            demo::MakeDemoShop(*session, demo::DemoOptions{v.demoReceipts, 5});
        } else {
            auto session = saft::test::MakeFixtureShop(db);
            // Statements run one by one on the fixture's own session, in the order listed in the
            // variant.
            for (const std::string& statement : v.statements) session->connection().Run(statement, false);
        }
        // Both readers export through this session, so they see the same shop over the same
        // backend.
        db::SetCurrentSession(db::Session::Open(vandrel::test::BackendConnectionString(backend_, db)));
    }
    void TearDown() override {
        // Export writes to the shared Settings. Resetting them to a default SaftSettings keeps
        // perReceiptReading and schemaStrict from carrying into the next test.
        Settings() = SaftSettings{};
        db::SetCurrentSession(nullptr);
    }

    // The file with the creation date and time blanked, and the error that ended it (if any).
    vandrel::test::ExportOutcome Export(bool perReceipt, bool strict, const std::string& from, const std::string& to) {
        // The flags go into shared Settings before the run and stay in force until the next Export
        // or TearDown.
        Settings().perReceiptReading = perReceipt;
        Settings().schemaStrict = strict;
        // $1 captures "date" or "time", so "<dateCreated>x</dateCreated>" becomes
        // "<dateCreated></dateCreated>". Without this, two runs made at different moments could
        // differ only in their creation stamp.
        static const std::regex created("<(date|time)Created>[^<]*</(date|time)Created>");
        // Each reader writes its own file name, so the reference run does not overwrite the set
        // run's output.
        return vandrel::test::RunExport(
            dir_.file(perReceipt ? "reference.xml" : "sets.xml"),
            [&](TF_Vandrel& window, const std::string& out) { ExportSAFT(window, from, to, out); }, created,
            "<$1Created></$1Created>");
    }
};

TEST_P(SaftReaders, SetsWriteTheReferenceFile) {
    const Variant& v = Variants()[VariantIndex()];
    // Fixture variants export March 2024, so rows dated 2024-02-29 or 2024-04-01 fall just outside
    // the period. The demo shop is exported over the whole of 2024.
    const std::string from = v.demoReceipts ? "2024-01-01" : "2024-03-01";
    const std::string to = v.demoReceipts ? "2024-12-31" : "2024-03-31";
    // Runs both modes, since strict checking may end an export with an error that both readers
    // must raise alike.
    for (bool strict : {false, true}) {
        // Reference first, then sets. Each call sets its own flags, so the order only affects
        // which file is written first.
        const vandrel::test::ExportOutcome reference = Export(true, strict, from, to);
        const vandrel::test::ExportOutcome sets = Export(false, strict, from, to);
        // Both readers must end with the same error, or both with none.
        EXPECT_EQ(sets.error, reference.error) << "strict " << strict;
        // The reference file must contain a cashtransaction element. This stops two empty or
        // aborted files from passing as equal, and the reference's error is printed when the check
        // fails.
        EXPECT_NE(reference.file.find("<cashtransaction>"), std::string::npos) << "strict " << strict << ": " << reference.error;
        // FirstDifference gives "" only when the two files are identical after the creation stamps
        // are blanked.
        EXPECT_EQ(vandrel::test::FirstDifference(reference.file, sets.file), "") << "strict " << strict;
    }
}

// Supplies the variant's name for the generated test names.
const char* VariantName(std::size_t variant) { return Variants()[variant].name; }

// Creates one test per backend and variant index. Because the count comes from Variants().size(),
// adding an entry adds its tests on every backend.
INSTANTIATE_TEST_SUITE_P(Shops, SaftReaders, vandrel::test::BackendsAndVariants(Variants().size()),
                         vandrel::test::BackendAndVariantName<VariantName>);

}  // namespace
}  // namespace vandrel::saft
