// The statements of the exports still to come (journal, service book) run on the demo shop
// and find what they look for: no ambiguous or missing
// column, and rows for every kind of record they read. Written out here until each export
// exists; then its statements are recorded from the export itself, as the item and SAF-T
// exports' are (exported_statements_test.cpp), and its tests here go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/codec.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

// Fixture for the statements of exports not yet written: one demo shop in a temporary SQLite file
// serves the whole suite, and each test sends hand-written statements through one reusable query
// whose first row stays readable after the helpers return.
class ExportStatements : public ::testing::Test {
protected:
    // Built once per suite rather than per test, so every test reads the same demo data; the
    // statements here only select, so no test changes what the next one finds.
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        session_ = db::Session::Open("sqlite:" + dir_->file("shop.db"));
        demo::MakeDemoShop(*session_, {300, 11});
    }
    // The session is released before the directory that holds its database file, the reverse of
    // the order they were made in.
    static void TearDownTestSuite() {
        session_.reset();
        dir_.reset();
    }
    // The shared session is current only while a test of this suite runs; TearDown clears it again
    // so a later suite does not find this session still set.
    void SetUp() override { db::SetCurrentSession(session_); }
    void TearDown() override { db::SetCurrentSession(nullptr); }

    // Opens the statement (lines in UTF-8) and keeps it open for reading.
    db::Query& Open(const std::vector<std::string>& lines) {
        // Close and Clear drop the previous statement and its result, because the same query_ is
        // reused; the statement opened last is the one whose first row a later query_.AsString
        // reads.
        query_.Close();
        query_.Clear();
        // The lines are written in UTF-8 here and converted one by one to CP1252, the encoding the
        // statements are sent in; Cp1252ToUtf8 turns the text back for failure messages.
        for (const auto& l : lines) query_.Add(Utf8ToCp1252(l));
        query_.Open();
        return query_;
    }
    // Leaves the statement open, so a caller can follow Rows with query_.AsString to read a column
    // of the first row.
    int Rows(const std::vector<std::string>& lines) { return Open(lines).RecordCount(); }
    // The column of the first row; a statement that finds no row fails the test.
    std::string First(const std::vector<std::string>& lines, const std::string& column) {
        db::Query& q = Open(lines);
        // An empty result is reported as a failure with the whole statement text, but the test
        // goes on.
        if (q.Eof()) {
            ADD_FAILURE() << "no row for:\n" << Cp1252ToUtf8(q.Text());
            // The empty return makes a following EXPECT_FALSE(...empty()) or EXPECT_NE(..., "")
            // fail as well, so a statement that finds nothing is reported twice.
            return "";
        }
        return q.AsString(column);
    }

    // Shared by all tests of the suite; query_ below belongs to each test object.
    static std::unique_ptr<test::TempDir> dir_;
    static std::shared_ptr<db::Session> session_;
    db::Query query_;
};
std::unique_ptr<test::TempDir> ExportStatements::dir_;
std::shared_ptr<db::Session> ExportStatements::session_;

// Inclusive bounds of the exported period, compared as text against the date columns; the
// statements over TidPunkt append times of day to them.
const std::string kFrom = "2024-01-01", kTo = "2024-12-31";

// The journal's head and register events: the exporting user, the register's serial setting, the
// control unit, the events, drawer openings, price enquiries and change fund records of the
// period.
TEST_F(ExportStatements, JournalOpeningAndRegisterEvents) {
    // The newest such event of terminal 1, by H.LopNr descending, must name user 2.
    EXPECT_EQ(First({"Select top 1 AnvID from Historik H, HistorikData HD", "Where HD.Lopnr = H.LopNrData", "And H.Status = 14", "And H.TerminalID = 1",
                     "And HD.Handelse = 'XMLJournal'", "order by H.LopNr Desc"},
                    "AnvID"),
              "2");
    EXPECT_EQ(First({"select * from Settings where No = 418", "And terminalID = 2"}, "Value"), "SRV-2024-002");
    // The control unit reached through ForsControlFU and FiscalUnit, for the latest control row of
    // terminal 1 among receipts sold in the period.
    EXPECT_EQ(First({"select Top 1 F.*, FCU.*, FU.SN From ForsControl F", "Left outer join ForsControlFU FCU on (FCU.LopNr_FC = F.LopNr)",
                     "Left outer join FiscalUnit FU on (FU.LopNr = FCU.LopNr_FU)",
                     "Where TerminalID = 1 and ForsNr in (Select Forsnr from Varuforsalj where Datum >= '" + kFrom + "' and Datum <= '" + kTo + "')",
                     "Order by F.LopNr desc"},
                    "SN"),
              "CU-7000-1234-5551");
    // Each event name is pasted into the subquery in turn; the streamed name tells which one found
    // nothing.
    for (const char* event : {"Start", "Stopp", "Logout", "Login", "StallaOmTillNormallage"}) {
        EXPECT_GT(Rows({"select H.LopNr, H.Datum, H.Klockslag, H.TerminalID, A.Sign from Historik H", "Left outer join Anvandare A on (A.ID = H.AnvID)",
                        std::string("Where  H.Status=15 and H.LopNrdata in (Select LopNr from HistorikData where Handelse = '") + event + "')",
                        "And H.Datum >= '" + kFrom + "'" + " and H.Datum <= " + "'" + kTo + "'", "order by H.LopNr asc"}),
                  0)
            << event;
    }
    // query_ still holds the last event's statement, so its first row must have found a user sign
    // through the outer join to Anvandare.
    EXPECT_FALSE(query_.AsString("Sign").empty());
    EXPECT_GT(Rows({"select * From KLUT", "Where Datum >= '" + kFrom + "' And Datum <= '" + kTo + "'", "order by LopNr asc"}), 0);
    // The double CAST turns H.Amount into integer text to compare with K.Varukod, e.g. an Amount
    // of 1234.0 becomes 1234 and then '1234'; a non-empty ArtikelNr shows that join found an
    // article.
    EXPECT_NE(First({"select HD.Handelse, H.LopNr, H.Datum, H.Klockslag, H.TerminalID, H.Amount, H.Amount2, H.Amount3, A.Sign, VG.*, K.ArtikelNr, K.VaruBeskrivning, VG.Text from Historik H",
                     "Left outer join Anvandare A on (A.ID = H.AnvID)", "Left outer join HistorikData HD on (HD.LopNr = H.LopNrData)",
                     "Left outer join Vargrupp VG on (VG.GruppID = CAST(H.Amount3 as INT))",
                     "Left outer join Konfektyr K on (K.Varukod = CAST(Cast(H.Amount as INT) as CHAR))", "Where  H.Status=16",
                     "And HD.Handelse = 'StallaPrisforfragan' ", "And H.Datum >= '" + kFrom + "' and H.Datum <= '" + kTo + "'", "order by H.LopNr asc"},
                    "ArtikelNr"),
              "");
    // Each source gets the same period clause appended; the streamed source names the one that
    // found nothing.
    for (const char* source : {"select * from Forsalj where Status = 'U' ", "select * from KassaBilj where Status = 'U' "})
        EXPECT_GT(Rows({source, "And Datum >= '" + kFrom + "' and Datum <= '" + kTo + "'"}), 0) << source;
    EXPECT_GT(Rows({"select * from UttagKassa ", "Where Datum >= '" + kFrom + "' and Datum <= '" + kTo + "'", "order by LopNr asc"}), 0);
}

// The journal's article registrations and pro-forma receipts, with their previous values and their
// lines.
TEST_F(ExportStatements, JournalArticleRegistrationsAndProForma) {
    // TidPunkt also holds a time, so the end bound takes 23:59:59 to keep the whole last day of
    // the period.
    const std::string period1 = "And HA.TidPunkt >= '" + kFrom + " 00:00:00'", period2 = "And HA.TidPunkt <= '" + kTo + " 23:59:59'";
    EXPECT_GT(Rows({"Select HA.*, HP.Antal as prevAntal, HP.GruppID as prevGruppID, HP.Rabatt as prevRabatt, HP.RabattTyp as prevRabattTyp,",
                    "HP.Pris as prevPris, HP.Enhetspris as prevEnhetsPris, HP.Vat as prevVat, HP.TidPunkt as prevTidpunkt, HP.NotaNamn as PrevNotaNamn",
                    ", K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikArtikel HA", "Left outer join Konfektyr K on (K.Varukod = HA.Varukod)",
                    "Left outer join Vargrupp G on (G.GruppID = HA.GruppID)", "Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)",
                    "where HA.TransTyp = 3 and (HA.Origin = 2 or HA.Origin = 3)", period1, period2, "order by Ha.ID"}),
              0);
    EXPECT_GT(Rows({"Select HA.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text, HP.Notanamn as prevNotanamn from HistorikArtikel HA ",
                    "Left outer join Konfektyr K on (K.Varukod = HA.Varukod)", "Left outer join Vargrupp G on (G.GruppID = HA.GruppID)",
                    "Left outer join HistorikArtikelPrev HP on (HP.idHistorikArtikel = HA.ID)", "where HA.TransTyp = 4 and (HA.Origin = 2 or HA.Origin = 3) ",
                    period1, period2, "order by Ha.ID"}),
              0);
    // The first row of the moves statement must carry a previous NotaNamn other than its current
    // one.
    EXPECT_NE(query_.AsString("prevNotanamn"), query_.AsString("NotaNamn"));
    // At least two pro-forma receipts joined to a fiscal unit; the first one's lines are checked
    // below.
    EXPECT_GE(Rows({"Select * from HistorikKvitto HK, FiscalUnit FU where HK.TransTyp = 3", "And FU.LopNr = HK.LopNrFu",
                    "And HK.TidPunkt >= '" + kFrom + " 00:00:00'", "And HK.TidPunkt <= '" + kTo + " 23:59:59'"}),
              2);
    // Read now, before the next Rows reopens query_ and this row is gone.
    const std::string id = query_.AsString("id");
    EXPECT_FALSE(query_.AsString("SN").empty());
    // The first pro-forma receipt has exactly four lines.
    EXPECT_EQ(Rows({"Select HKR.*, K.ArtikelNr, K.VaruBeskrivning, K.Enhet, G.Text from HistorikKvittoRader HKR", "Left outer join Konfektyr K on (K.Varukod = HKR.Varukod)",
                    "Left outer join Vargrupp G on (G.GruppID = HKR.GruppID)", "where HKR.IDKvitto= " + id, "Order by HKR.ID"}),
              4);
}

// Receipt copies with their control rows, print times, discounts, currency and table, then a Z
// report with its number and its report lines.
TEST_F(ExportStatements, JournalReceiptsAndDayReports) {
    // Sale rows of the period in groups with Forsaljning=0 whose receipt has a control row with
    // Kopia 'J'.
    EXPECT_GT(Rows({"select TerminalID, ForsNr, LopNr, Klockslag, datum, Pkop, qty, varukod, varugrupp, sign, nettobelopp, MomsBelopp, 0 As Status2 from ",
                    "Varuforsalj", "where Datum >='" + kFrom + "'", "and Datum<='" + kTo + "'", "and ForsNr <> -1 ",
                    "And Varugrupp in (Select GruppID from vargrupp where Forsaljning=0) ",
                    "And (Select Count(*) from ForsControl where ForsNr = Varuforsalj.ForsNr and Kopia = 'J' )>0", "order by forsNr, LopNr"}),
              0);
    // The first such receipt, by forsNr and LopNr, is followed through the statements below.
    const std::string receipt = query_.AsString("ForsNr");
    // Exactly one copy control row for that receipt, and the fiscal unit joined to it has a serial
    // number.
    EXPECT_EQ(Rows({"select FC.TransID, FC.Code, Fu.SN from ForsControl FC", "Left outer join ForsControlFU FUC on (FUC.LopNr_FC = FC.LopNr)",
                    "left outer join FiscalUnit FU on (FU.LopNr = FUC.LopNr_FU)", "where FC.ForsNr = " + receipt, "And FC.Kopia = 'J' "}),
              1);
    EXPECT_FALSE(query_.AsString("SN").empty());
    EXPECT_EQ(Rows({"Select Datum, Klockslag from ForsKopiaUt where ForsNr = " + receipt}), 1);
    // The first discounted line in the table; its discount must join to a named RabattTyp.
    const std::string line = First({"select LopNrVF from VaruForsRab"}, "LopNrVF");
    EXPECT_FALSE(First({"select VFR.Rabatt, RT.Namn from VaruForsRab VFR", "Left outer join RabattTyp RT on (RT.LopNr = VFR.RabTyp)", "where VFR.LopNrVF = " + line},
                       "Namn").empty());
    // The first receipt with a currency row must hold exactly one row in a currency other than
    // SEK.
    const std::string foreign = First({"Select ForsNr from ValutaTrans"}, "ForsNr");
    EXPECT_EQ(Rows({"Select * from ValutaTrans where ForsNr = " + foreign, "And ValutaStr <> 'SEK' "}), 1);
    const std::string tableReceipt = First({"Select ForsNr from ForsBord"}, "ForsNr");
    EXPECT_FALSE(First({"Select BordsID from ForsBord where ForsNr = " + tableReceipt}, "BordsID").empty());
    // Rubrik of the first Z report of the period, by LopNr, is compared as a date and then looked
    // up as RegDatum; TerminalID is read from the same row.
    const std::string day = First({"Select * from Dagsrapport where SubString(Funktion,1,1) = 'Z' ", "And Rubrik >= '" + kFrom + "' and Rubrik <= '" + kTo + "'", "Order by LopNr"}, "Rubrik");
    const std::string terminal = query_.AsString("TerminalID");
    EXPECT_FALSE(First({"Select ZNr from DagsAvslutZNr", "Where RegDatum = '" + day + "'", "And TerminalID = " + terminal}, "ZNr").empty());
    EXPECT_EQ(First({"Select RekvisTxt from System"}, "RekvisTxt"), "Swish");
    EXPECT_GT(Rows({"Select VardeTyp, Varde, Note from Dagsrapportrader where LopNrRad = 1", "And VardeTyp <> 3800", "Order by LopNr"}), 10);
    EXPECT_GT(Rows({"Select Varde, Extra from DagsRapportRaderBelopp where LopNrRad = 1", "And (Typ = 2 or Typ = 3 or Typ = 4 or Typ = 5)", "Order by LopNr"}), 0);
}

// The service book: a sold unique item with its frame, buyer and purchase time, the service orders
// naming the frame, the items marked for the book, and extended service history.
TEST_F(ExportStatements, ServiceBookFindsSoldBikesTheirBuyersAndServiceHistory) {
    // The first sold unique item; its Falt3 becomes the frame the service orders are searched by.
    const std::string item = First({"Select LopNrUnik from SaljHistorikUnik"}, "LopNrUnik");
    const std::string frame = First({"Select * from KonfektyrUnik KU, Konfektyr K", "Where KU.LopNr = " + item, "And K.Varukod = KU.Varukod"}, "Falt3");
    // Read from the same row as Falt3, so the item found must be one whose Enhet is 'cykel'.
    EXPECT_EQ(query_.AsString("Enhet"), "cykel");
    EXPECT_FALSE(First({"Select * from SaljHistorikUnik SU, Kundregister K ", "Where SU.LopNrUnik = " + item, "And K.LopNr = SU.LopNrKund",
                        "order by SU.InkopDatum DESC"},
                       "Kundnr").empty());
    // The buyer statement's first row holds a purchase time of exactly five characters.
    EXPECT_EQ(query_.AsString("InkopKl").size(), 5u);
    // The row count is not checked: this only requires that the statement opens with the frame
    // pasted into both comparisons.
    Rows({"Select * from ServiceOrder SO, ServiceOrderRader SOR", "where SOR.LopNrSo = SO.LopNr", "And (SO.Marke = '" + frame + "' or SO.Tillverknr='" + frame + "')",
          "Order by SO.FardigDatum, SO.LopNr"});
    // Sold unique items whose article has KonfektyrSettings no 2 set to 'J' and whose sale has no
    // CoAdr.
    EXPECT_GT(Rows({"select K.ArtikelNr, KU.Falt3, SU.InkopDatum, KU.LopNr LopNr_KonfektyrUnik, SU.LopNr LopNr_SU from SaljHistorikUnik SU , KonfektyrUnik KU, Konfektyr K, KonfektyrSettings KS",
                    "where KU.LopNr = SU.LopNrUnik", "And K.Varukod = KU.Varukod", "AND KS.Varukod = K.Varukod and KS.no = 2 and KS.Value = 'J' ",
                    "And IsNull(SU.CoAdr,'') = '' "}),
              0);
    EXPECT_GT(Rows({"Select * from USHistorik where LopNrUSSO in (Select LopNr from UtokadService where LopNrSO in (Select LopNr from ServiceOrder))"}), 0);
}

}  // namespace
}  // namespace vandrel
