// The generated demo shop: every feature the exports read is there and adds up, a seed
// always gives the same shop, the file opens in the sqlite3 shell with the date and clock
// conventions, and the demo host directory holds the configuration and three definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/codec.h"
#include "db/demo/demo_shop.h"
#include "db/query.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

// Builds a demo shop with the given receipt count and seed in a new SQLite file and returns the
// session, still open; Query-based helpers see it only once it is made current.
std::shared_ptr<db::Session> MakeShop(const std::string& path, int receipts, std::uint64_t seed) {
    auto session = db::Session::Open("sqlite:" + path);
    demo::MakeDemoShop(*session, {receipts, seed});
    return session;
}

// The first column of the first row, as text. The statement is UTF-8 source text.
std::string Scalar(const std::string& utf8Sql) {
    db::Query q;
    // The UTF-8 statement is converted with Utf8ToCp1252 before it runs, and text values read back
    // in that form, as the expected name further down shows.
    q.Add(Utf8ToCp1252(utf8Sql));
    q.Open();
    // An empty result gives empty text rather than an error.
    return q.Eof() ? std::string() : q.FieldByName(q.FieldNames().front()).AsString();
}

// Works like Scalar but returns a number; a result with no row gives 0.
double Number(const std::string& utf8Sql) {
    db::Query q;
    q.Add(Utf8ToCp1252(utf8Sql));
    q.Open();
    return q.Eof() ? 0 : q.FieldByName(q.FieldNames().front()).AsFloat();
}

// One shop of 300 receipts with seed 7 is built once for the whole suite; each test only makes it
// the current session and clears it afterwards.
class DemoShop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<test::TempDir>();
        session_ = MakeShop(dir_->file("shop.db"), 300, 7);
    }
    // The session is released before the directory holding its file is removed.
    static void TearDownTestSuite() {
        session_.reset();
        dir_.reset();
    }
    void SetUp() override { db::SetCurrentSession(session_); }
    void TearDown() override { db::SetCurrentSession(nullptr); }

    static std::unique_ptr<test::TempDir> dir_;
    static std::shared_ptr<db::Session> session_;
};
std::unique_ptr<test::TempDir> DemoShop::dir_;
std::shared_ptr<db::Session> DemoShop::session_;

// A feature of the shop and a count query that proves it is there; atLeast is the smallest count
// accepted, 1 unless given.
struct FeatureCount {
    const char* feature;
    const char* countQuery;
    int atLeast = 1;
};

// Several minimums of 300 match the suite's 300 receipts: at least one sold line, signature and
// control-unit link each. Queries with Nordic letters pass through Number's conversion, and
// 'O''Hara' checks that a doubled apostrophe finds the stored name.
const std::vector<FeatureCount> kFeatures = {
    {"company", "select count(*) from Foretag where OrgNr <> '' and DLR = 'J'"},
    {"users", "select count(*) from Anvandare"},
    {"register serials", "select count(*) from Settings where No = 418", 3},
    {"program versions", "select count(*) from VersionInfo"},
    {"name of the optional means", "select count(*) from System where RekvisTxt <> ''"},
    {"account with dimension codes", "select count(*) from KontoBenamning where Benamning like '%\"%'"},
    {"item groups at 25 %", "select count(*) from Vargrupp where Moms = 25 and Forsaljning = 0"},
    {"item groups at 12 %", "select count(*) from Vargrupp where Moms = 12 and Forsaljning = 0"},
    {"item groups at 6 %", "select count(*) from Vargrupp where Moms = 6 and Forsaljning = 0"},
    {"payment groups", "select count(*) from Vargrupp where Forsaljning = 1"},
    {"articles with suppliers", "select count(*) from Konfektyr K, Levreg L where L.LopNr = K.LevID", 30},
    {"supplier surcharges", "select count(*) from LevRegMarginal"},
    {"barcodes", "select count(*) from Konfektyr where Streckkod <> ''", 30},
    {"alternative barcodes", "select count(*) from KonfektyrBarcode"},
    {"decimal stock", "select count(*) from KonfektyrDecSaldo"},
    {"extra fields", "select count(*) from KonfektyrExtra"},
    {"information", "select count(*) from KonfektyrUpplys"},
    {"content declarations", "select count(*) from KonfektyrInnehall"},
    {"price labels", "select count(*) from PrisLappKonfektyr"},
    {"change history", "select count(*) from Konfektyr_Andrad"},
    {"description history", "select count(*) from KonfektyrBeskHist"},
    {"article out of range", "select count(*) from Konfektyr where momskod = -1"},
    {"sold lines", "select count(*) from Varuforsalj where ForsNr > 0", 300},
    {"returned lines", "select count(*) from Varuaterkop where ForsNr > 0"},
    {"return receipts", "select count(*) from Varuaterkop A where ForsNr > 0 and not exists (select 1 from Varuforsalj F where F.ForsNr = A.ForsNr)"},
    {"receipts with sales and returns", "select count(*) from Varuaterkop A where exists (select 1 from Varuforsalj F where F.ForsNr = A.ForsNr and F.ForsNr > 0)"},
    {"decimal quantities", "select count(*) from VaruForsDecimal where LopNrVf in (select LopNr from Varuforsalj)"},
    {"line discounts", "select count(*) from VaruForsRab where RabTyp <> 2"},
    {"receipt discounts", "select count(*) from VaruForsRab where RabTyp = 2"},
    {"group sales", "select count(*) from Varuforsalj where Varukod = 'grupp--' and Varugrupp in (select GruppID from Vargrupp where Forsaljning = 0)"},
    {"text lines", "select count(*) from Varuforsalj where Varukod = '$$T' and Varugrupp = -1"},
    {"card payments", "select count(*) from KB_KortTrans where Status = 'AA'"},
    {"cash payments", "select count(distinct ForsNr) from Varuforsalj F where ForsNr > 0 and not exists (select 1 from KB_KortTrans K where K.ForsNr = F.ForsNr) and not exists (select 1 from KassaBilj B where B.SalongNr = F.ForsNr and B.Status = 'R')"},
    {"gift cards", "select count(*) from KassaBilj where (Status = 'C' or Status = 'G') and BioCheck > 0"},
    {"optional means", "select count(*) from KassaBilj where Status = 'R' and Rekvis > 0"},
    {"credit notes", "select count(*) from Tillgodokvitton where Status = 'A'"},
    {"payment-group payments", "select count(*) from Varuforsalj F, Vargrupp G where G.GruppID = F.Varugrupp and G.Forsaljning = 1 and F.NettoBelopp < 0"},
    {"cash rounding", "select count(*) from KassaBilj where Status = 'O' and BioTyp = 'AVR' and Rekvis <> 0"},
    {"receipt signatures", "select count(*) from ForsControl where Kopia = 'N' and Code like '%;%'", 300},
    {"control units", "select count(*) from ForsControl F, ForsControlFU FCU, FiscalUnit FU where FCU.LopNr_FC = F.LopNr and FU.LopNr = FCU.LopNr_FU", 300},
    {"receipt copies", "select count(*) from ForsControl C, ForsKopiaUt K where C.Kopia = 'J' and K.ForsNr = C.ForsNr"},
    {"digital receipts", "select count(*) from ForsDigital where OriginalCopy = 1"},
    {"digital copies", "select count(*) from ForsDigital where OriginalCopy = 0"},
    {"table ids", "select count(*) from ForsBord"},
    {"foreign currency", "select count(*) from ValutaTrans where ValutaStr <> 'SEK'"},
    {"tips", "select count(*) from KB_TransDricks"},
    {"card references", "select count(*) from KB_KortKundRef"},
    {"private customers on receipts", "select count(*) from KundStat S, Kundregister K where K.LopNr = S.LopNrKund and K.Foretag = ''"},
    {"company customers on receipts", "select count(*) from KundStat S, Kundregister K where K.LopNr = S.LopNrKund and K.Foretag <> ''"},
    {"customer contacts", "select count(*) from KundKontakter"},
    {"customer categories with markers", "select count(*) from Kundregister K, KundKategori C where C.LopNr = K.KategoriLopNr and C.Anteckning like '%<VC_%'"},
    {"invoices", "select count(*) from Faktura where Fakturerad = 'J'", 20},
    {"credit invoice", "select count(*) from Faktura F, Faktura O where F.Status = 'KF' and O.LopNr = F.KreditLopNr"},
    {"export invoice", "select count(*) from Faktura where Export = 'J'"},
    {"invoice fee", "select count(*) from Faktura where ExpAvgift > 0"},
    {"open invoices", "select count(*) from Faktura where Status = 'OB'"},
    {"invoices to a contact", "select count(*) from FakturaKundLev"},
    {"percent discount on an invoice line", "select count(*) from FakturaRader where Rabatt = '%10%'"},
    {"amount discount on an invoice line", "select count(*) from FakturaRader where Rabatt = '50'"},
    {"invoiced sales", "select count(*) from Varuforsalj where ForsNr = -1"},
    {"X reports", "select count(*) from DagsRapport where Funktion like 'X;%'"},
    {"Z reports", "select count(*) from DagsRapport where Funktion like 'Z;%'"},
    {"report values", "select count(*) from DagsRapportRader"},
    {"further payment means", "select count(*) from DagsRapportRader where VardeTyp = 3800 and Note <> ''"},
    {"amounts per group", "select count(*) from DagsRapportRaderBelopp where Typ = 1"},
    {"amounts per VAT rate", "select count(*) from DagsRapportRaderBelopp where Typ = 2"},
    {"Z numbers", "select count(*) from DagsAvslutZNr"},
    {"register start", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 15 and D.Handelse = 'Start'"},
    {"register stop", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 15 and D.Handelse = 'Stopp'"},
    {"program closed", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and D.Handelse = 'Avslutat Sorvik'"},
    {"login", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 15 and D.Handelse = 'Login'"},
    {"logout", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 15 and D.Handelse = 'Logout'"},
    {"back to normal mode", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 15 and D.Handelse = 'StallaOmTillNormallage'"},
    {"clear key", "select count(*) from Historik where Status = 1"},
    {"corrections", "select count(*) from Historik where Status = 2 or Status = 3"},
    {"price inquiries", "select count(*) from Historik where Status = 4"},
    {"other reports", "select count(*) from Historik where Status = 13"},
    {"journal exports with user", "select count(*) from Historik H, HistorikData D where D.LopNr = H.LopNrData and H.Status = 14 and D.Handelse = 'XMLJournal' and H.AnvID > 0"},
    {"price enquiries of an article", "select count(*) from Historik H, HistorikData D, Konfektyr K where D.LopNr = H.LopNrData and H.Status = 16 and D.Handelse = 'StallaPrisforfragan' and K.Varukod = CAST(CAST(H.Amount as INT) as CHAR)"},
    {"parking opened", "select count(*) from Historik where Status = 17"},
    {"parking closed", "select count(*) from Historik where Status = 18"},
    {"article registered", "select count(*) from HistorikArtikel where TransTyp = 1 and Origin = 1"},
    {"registered article changed", "select count(*) from HistorikArtikel A, HistorikArtikelPrev P where P.idHistorikArtikel = A.ID and A.TransTyp = 3 and A.Origin = 1"},
    {"registered article deleted", "select count(*) from HistorikArtikel where TransTyp = 2 and Origin = 1"},
    {"article parked", "select count(*) from HistorikArtikel where TransTyp = 1 and Origin = 2"},
    {"parked article changed", "select count(*) from HistorikArtikel A, HistorikArtikelPrev P where P.idHistorikArtikel = A.ID and A.TransTyp = 3 and A.Origin = 2"},
    {"parked article deleted", "select count(*) from HistorikArtikel where TransTyp = 2 and Origin = 2"},
    {"parked article moved", "select count(*) from HistorikArtikel A, HistorikArtikelPrev P where P.idHistorikArtikel = A.ID and A.TransTyp = 4 and P.NotaNamn <> A.NotaNamn"},
    {"pro-forma receipts", "select count(*) from HistorikKvitto K, FiscalUnit F where K.TransTyp = 3 and F.LopNr = K.LopNrFu", 2},
    {"pro-forma lines", "select count(*) from HistorikKvittoRader"},
    {"pro-forma text line", "select count(*) from HistorikKvittoRader where Varukod = '0' and GruppID = 0 and Textrad <> ''"},
    {"change fund in sales", "select count(*) from Forsalj where Status = 'U'"},
    {"change fund in tickets", "select count(*) from KassaBilj where Status = 'U'"},
    {"change fund records", "select count(*) from UttagKassa"},
    {"drawer openings", "select count(*) from KLUT"},
    {"price adjustments", "select count(*) from VaruJusterat"},
    {"serial-numbered e-bikes", "select count(*) from KonfektyrUnik U, Konfektyr K, KonfektyrSettings S where K.Varukod = U.Varukod and S.Varukod = K.Varukod and S.No = 2 and S.Value = 'J' and K.Enhet = 'cykel'"},
    {"e-bikes sold to customers", "select count(*) from SaljHistorikUnik S, Kundregister K where K.LopNr = S.LopNrKund"},
    {"unsold e-bikes", "select count(*) from KonfektyrUnik where LopNr not in (select LopNrUnik from SaljHistorikUnik)"},
    {"service orders", "select count(*) from ServiceOrder O, ServiceOrderRader R, KonfektyrUnik U where R.LopNrSo = O.LopNr and (O.Marke = U.Falt3 or O.Tillverknr = U.Falt3)"},
    {"service history", "select count(*) from USHistorik H, UtokadService U where U.LopNr = H.LopNrUSSO"},
    {"people-counter days", "select count(*) from PC_Date", 300},
    {"people-counter units", "select count(distinct UnitID) from PC_Values", 3},
    {"apostrophes", "select count(*) from Levreg where Namn = 'Bokförlaget O''Hara'"},
    {"ampersands", "select count(*) from Foretag where Namn like '%&%'"},
    {"Nordic letters", "select count(*) from Kundregister where Fornamn like '%Ø%' or Efternamn like '%æ%' or Efternamn like '%ä%'", 2},
};

// Every feature is checked even after one fails, and the feature name and its query label each
// failure.
TEST_F(DemoShop, HasEveryFeatureTheExportsRead) {
    for (const auto& f : kFeatures) {
        SCOPED_TRACE(f.feature);
        EXPECT_GE(Number(f.countQuery), f.atLeast) << f.countQuery;
    }
}

TEST_F(DemoShop, DayReportsAddUpToTheLinesAndPayments) {
    // Gross line amounts (net plus VAT, times quantity) for groups below 90, less the returned
    // lines. Only receipt numbers above 0 count, since -1 marks invoiced sales in this shop.
    const double linesNet = Number("select sum((NettoBelopp + MomsBelopp) * Qty) from Varuforsalj where ForsNr > 0 and Varugrupp < 90") -
                            Number("select sum((NettoBelopp + MomsBelopp) * Qty) from Varuaterkop where ForsNr > 0");
    // The Z reports' VardeTyp 10 rows must equal that within half an öre; for example, lines of
    // 100,00 and returns of 20,00 give 80,00.
    const double zNet = Number("select sum(Varde) from DagsRapportRader R, DagsRapport D where D.LopNr = R.LopNrRad and D.Funktion like 'Z;%' and R.VardeTyp = 10");
    EXPECT_NEAR(zNet, linesNet, 0.005);

    // The card transactions, summed in full, must match the Z reports' VardeTyp 2 rows.
    const double card = Number("select sum(Belopp) from KB_KortTrans");
    EXPECT_NEAR(Number("select sum(Varde) from DagsRapportRader R, DagsRapport D where D.LopNr = R.LopNrRad and D.Funktion like 'Z;%' and R.VardeTyp = 2"), card, 0.005);

    // Every receipt's means add up to its total: card, gift cards, optional means, credit
    // notes, payment groups and cash (before rounding) make the lines' sum.
    const double means = card + Number("select sum(BioCheck) + sum(Rekvis) from KassaBilj where Status in ('C', 'G', 'R')") +
                         Number("select sum(Belopp) from Tillgodokvitton") +
                         Number("select sum(Varde) from DagsRapportRader R, DagsRapport D where D.LopNr = R.LopNrRad and D.Funktion like 'Z;%' and R.VardeTyp = 1") -
                         Number("select sum(Rekvis) from KassaBilj where Status = 'O'") -
                         Number("select sum(NettoBelopp * Qty) from Varuforsalj where Varugrupp >= 90");
    // Rounding rows (Status 'O') come off the cash total, and the net of lines in groups 90 and up
    // is subtracted, so that all the means together equal linesNet.
    EXPECT_NEAR(means, linesNet, 0.005);

    // For each rate, the Z reports' Typ 2 amounts, keyed by the rate as text in Extra, must equal
    // the VAT of sold lines in groups with that rate.
    for (const char* rate : {"25", "12", "6"}) {
        SCOPED_TRACE(rate);
        const double vat = Number(std::string("select sum(F.MomsBelopp * F.Qty) from Varuforsalj F, Vargrupp G where G.GruppID = F.Varugrupp and F.ForsNr > 0 and G.Moms = ") + rate);
        EXPECT_NEAR(Number(std::string("select sum(Varde) from DagsRapportRaderBelopp B, DagsRapport D where D.LopNr = B.LopNrRad and D.Funktion like 'Z;%' and B.Typ = 2 and B.Extra = '") + rate + "'"), vat, 0.005);
    }
    // Each receipt line's net and VAT make its price at the group's rate, to the öre.
    EXPECT_EQ(Number("select count(*) from Varuforsalj F, Vargrupp G where G.GruppID = F.Varugrupp and G.Forsaljning = 0 and F.ForsNr > 0 and abs(F.MomsBelopp - F.NettoBelopp * G.Moms / 100.0) > 0.011"), 0);
}

TEST_F(DemoShop, InvoicesAddUp) {
    // The header net must equal the sum of its row nets, the amount to pay must be net plus VAT,
    // fee and rounding, and export invoices carry no VAT on any row.
    EXPECT_EQ(Number("select count(*) from Faktura F where abs(F.OrderNetto - (select sum(Netto) from FakturaRader R where R.LopNrFaktura = F.LopNr)) > 0.001"), 0);
    EXPECT_EQ(Number("select count(*) from Faktura where abs(AttBetala - (OrderNetto + Moms + ExpAvgift + OresAvr)) > 0.001"), 0);
    EXPECT_EQ(Number("select count(*) from FakturaRader R, Faktura F where F.LopNr = R.LopNrFaktura and F.Export = 'J' and R.Moms <> 0"), 0);
}

// The name history is searched for the first entry after the sale at 2024-03-01 10:00, comparing
// the date and then the clock as text. That ordering holds because dates are stored as yyyy-mm-dd
// and clocks as hh:mm.
TEST_F(DemoShop, HistoricArticleNameIsFoundByDateAndClock) {
    // Sold before the rename in June, the helmet had its old name.
    EXPECT_EQ(Scalar("Select Besk from KonfektyrBeskHist Where varukod='100013' And ( ('2024-03-01'<Datum) or ('2024-03-01'=Datum And '10:00'<Tid) ) Order by ID ASC"),
              Utf8ToCp1252("Cykelhjälm Classic"));
}

// Opens its own session on the file rather than using the current one. Going table by table in
// name order, it folds the text of every value into a running hash by xor and multiply, and puts
// the row count in front of the hash.
std::string ContentHash(const std::string& path) {
    auto session = db::Session::Open("sqlite:" + path);
    auto tables = session->connection().Run("select name from sqlite_master where type = 'table' order by name", true);
    std::size_t hash = 1469598103934665603ull;
    std::size_t rows = 0;
    for (const auto& t : tables.rows) {
        auto result = session->connection().Run("select * from " + t[0].text, true);
        for (const auto& row : result.rows) {
            ++rows;
            for (const auto& v : row) hash = (hash ^ std::hash<std::string>{}(db::ValueText(v))) * 1099511628211ull;
        }
    }
    return std::to_string(rows) + ":" + std::to_string(hash);
}

// Two builds with seed 42 must match value for value, and seed 43 must differ somewhere.
TEST(DemoShopSeed, SameSeedSameShopOtherSeedOtherShop) {
    test::TempDir dir;
    MakeShop(dir.file("a.db"), 120, 42);
    MakeShop(dir.file("b.db"), 120, 42);
    MakeShop(dir.file("c.db"), 120, 43);
    EXPECT_EQ(ContentHash(dir.file("a.db")), ContentHash(dir.file("b.db")));
    EXPECT_NE(ContentHash(dir.file("a.db")), ContentHash(dir.file("c.db")));
}

// Receipt numbers are counted over sales and returns together, so a receipt with only returns
// counts too, and 57 asked gives 57 distinct numbers above 0.
TEST(DemoShopSeed, ReceiptCountIsTheOneAskedFor) {
    test::TempDir dir;
    auto s = MakeShop(dir.file("a.db"), 57, 1);
    // Scalar goes through the current session, so this shop must be made current and released
    // afterwards.
    db::SetCurrentSession(s);
    EXPECT_EQ(Scalar("select count(distinct ForsNr) from (select ForsNr from Varuforsalj union all select ForsNr from Varuaterkop) x where ForsNr > 0"), "57");
    db::SetCurrentSession(nullptr);
}

// Runs the sqlite3 command-line tool through popen and returns its output with stderr merged in
// and trailing line ends removed. The file goes in single quotes and the SQL in double quotes, so
// the statements here use only single-quoted literals. If popen fails the pipe is null and the
// result is empty.
std::string Shell(const std::string& file, const std::string& sql) {
    const std::string command = "sqlite3 '" + file + "' \"" + sql + "\" 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The file must read the same without this program's layer. Counts agree, Datum is 10-character
// yyyy-mm-dd text equal to SaldDatum, clocks are hh:mm and TidPunkt is a full date-time. Because
// Datum has no time part, <= '2024-01-31' and < '2024-02-01' count the same rows.
TEST_F(DemoShop, OpensInTheSqliteShellWithTheDateAndClockConventions) {
    const std::string file = dir_->file("shop.db");
    EXPECT_EQ(Shell(file, "select count(*) from Konfektyr"), Scalar("select count(*) from Konfektyr"));
    EXPECT_EQ(Shell(file, "select Datum from PC_Date where LopNr = 1"), "2024-01-01");
    EXPECT_EQ(Shell(file, "select count(*) from Varuforsalj where Datum <> SaldDatum or length(Datum) <> 10"), "0");
    EXPECT_TRUE(std::regex_match(Shell(file, "select Klockslag from Varuforsalj limit 1"), std::regex("[01][0-9]:[0-5][0-9]")));
    EXPECT_EQ(Shell(file, "select count(*) from Varuforsalj where Klockslag not like '__:__'"), "0");
    EXPECT_EQ(Shell(file, "select count(*) from KassaBilj where SaldTid not like '__:__'"), "0");
    EXPECT_TRUE(std::regex_match(Shell(file, "select TidPunkt from HistorikArtikel limit 1"),
                                 std::regex("2024-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
    EXPECT_EQ(Shell(file, "select count(*) from Varuforsalj where Datum <= '2024-01-31'"),
              Shell(file, "select count(*) from Varuforsalj where Datum < '2024-02-01'"));
    // Texts are UTF-8 in the file.
    EXPECT_EQ(Shell(file, "select Ort from Foretag"), "Åre");
}

// Writes the configuration file and three export definitions into an empty directory; the checks
// read the files back as raw bytes.
TEST(DemoHostDirectory, HoldsTheConfigurationAndThreeDefinitions) {
    test::TempDir dir;
    demo::MakeDemoHostDirectory(dir.path().string());
    const std::string ini = test::ReadFile(dir.file("tembra.ini"));
    // Sections and keys end in CRLF, and a new host directory gets client id 1.
    EXPECT_NE(ini.find("[NATVERK]\r\nKlient_ID=1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[EXPORTFTGTRANS]\r\nFILNAMN="), std::string::npos);
    for (const char* name : {"ARTIKLAR", "FORSALJNING", "DAGSFORSALJNING"}) {
        SCOPED_TRACE(name);
        const std::string text = test::ReadFile((dir.path() / "EXPORT" / name / "utdata.txt").string());
        EXPECT_NE(text.find("[GENERAL]\r\nSEPARATOR="), std::string::npos);
        // The first line feed must come right after the first CR, and the text must end in CRLF.
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
    EXPECT_NE(test::ReadFile((dir.path() / "EXPORT" / "DAGSFORSALJNING" / "utdata.txt").string()).find("DATE=1"), std::string::npos);
    // Windows-1252, as the host writes it.
    EXPECT_NE(test::ReadFile((dir.path() / "EXPORT" / "ARTIKLAR" / "utdata.txt").string()).find("Ben\xE4mning"), std::string::npos);
}

}  // namespace
}  // namespace vandrel
