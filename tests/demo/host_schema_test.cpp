// The host schema holds every table and column the exports' statements read, and lays out
// repeated column names so that the "_1", "_2" names the exports read are the right tables'.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "db/demo/demo_shop.h"
#include "db/demo/host_schema_sql.h"
#include "db/query.h"
#include "db/session.h"
#include "support/test_support.h"

namespace vandrel {
namespace {

// Copies its argument and lower-cases it, so that column names and declared types compare without
// regard to case, for example "LKONTO" against a column reported as "LKonto".
std::string Lower(std::string s) {
    // Each char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Tables and the columns that the exports' statements name, read or write.
const std::map<std::string, std::vector<std::string>> kReadColumns = {
    {"Foretag", {"OrgNr", "Namn", "VatNr", "BesAdr", "PostNr", "Ort", "Telefon", "MobilTel", "EpostAdr",
                 "LicensKodFaxmodul", "KtoExpAvg", "DLR"}},
    {"ForetagLevAdr", {"Adress1", "PostNr", "Ort"}},
    {"VersionInfo", {"Programversion"}},
    {"System", {"RekvisTxt"}},
    {"Settings", {"No", "TerminalID", "Value"}},
    {"KontoBenamning", {"Benamning"}},
    {"Anvandare", {"ID", "AnvNamn", "Sign"}},
    {"Vargrupp", {"GruppID", "Text", "Moms", "Konto", "Pris", "IKonto", "FKonto", "LKONTO", "Makro", "Marginal",
                  "Forsaljning"}},
    {"Levreg", {"LopNr", "Nr", "Namn", "Adress1", "Adress2", "PostNr", "Ort", "OrgNr", "Telefon", "Fax", "Epost",
                "Kontakt", "Notering", "Adress", "Valuta", "ValutaKurs"}},
    {"LevRegMarginal", {"LopNrLevReg", "Marginal"}},
    {"Konfektyr", {"Varukod", "ArtikelNr", "KatalogNr", "VaruBeskrivning", "Varugrupp", "LevID", "Streckkod",
                   "InPris", "Pris", "PPris", "momskod", "Lagersaldo", "BestKvant", "BestPunkt", "Enhet",
                   "FriFalt1", "FriFalt2", "FriFalt3", "FriFalt4", "TransSREG", "KravLeg"}},
    {"KonfektyrBarcode", {"Varukod", "Streckkod"}},
    {"KonfektyrDecSaldo", {"Varukod", "Saldo"}},
    {"KonfektyrExtra", {"Varukod", "FriFalt5", "FriFalt6", "FriFalt7", "FriFalt8", "FriFalt9", "FriFalt10",
                        "FriFalt11"}},
    {"KonfektyrUpplys", {"Varukod", "Upplysning"}},
    {"KonfektyrInnehall", {"Varukod", "Info"}},
    {"PrisLappKonfektyr", {"Varukod", "PrisLapp"}},
    {"Konfektyr_Andrad", {"Varukod", "datum", "datum_andrad"}},
    {"KonfektyrBeskHist", {"ID", "Varukod", "Datum", "Tid", "Besk"}},
    {"KonfektyrSettings", {"Varukod", "No", "Value"}},
    {"KonfektyrUnik", {"LopNr", "Varukod", "Falt1", "Falt2", "Falt3", "Falt4", "Falt7"}},
    {"KundKategori", {"LopNr", "Anteckning"}},
    {"Kundregister", {"LopNr", "KundNr", "Fornamn", "Efternamn", "Foretag", "Adress", "PostNr", "Ort", "OrgNr",
                      "Telefon", "Mobil", "Fax", "EpostAdr", "Referens", "Notering", "BonusKortID", "LevAdress",
                      "LevPostNr", "LevOrt", "KategoriLopNr"}},
    {"KundKontakter", {"LopNr", "Namn", "Adress", "PostNr", "Ort", "Epost"}},
    {"KundStat", {"LopNrKund", "LopNrVF", "LopNrVA"}},
    {"Varuforsalj", {"LopNr", "ForsNr", "TerminalID", "Datum", "SaldDatum", "Klockslag", "Varukod", "Varugrupp",
                     "Pkop", "Qty", "NettoBelopp", "MomsBelopp", "Sign"}},
    {"Varuaterkop", {"LopNr", "ForsNr", "TerminalID", "Datum", "SaldDatum", "Klockslag", "Varukod", "Varugrupp",
                     "Pkop", "Qty", "NettoBelopp", "MomsBelopp", "Sign"}},
    {"VaruForsDecimal", {"LopNrVf", "LopNrVa", "Antal"}},
    {"RabattTyp", {"LopNr", "Namn"}},
    {"VaruForsRab", {"ForsNr", "LopNrVF", "RabTyp", "Rabatt"}},
    {"VaruJusterat", {"TerminalID", "Datum", "Klockslag", "Varugrupp", "Qty", "NettoBelopp", "MomsBelopp"}},
    {"KassaBilj", {"ID", "TerminalID", "Datum", "SaldTid", "SalongNr", "Status", "BioTyp", "BioCheck", "Rekvis",
                   "UttagKassa", "Sign"}},
    {"Forsalj", {"LopNr", "TerminalID", "Datum", "SaldTid", "SalongNr", "Status", "BioTyp", "BioCheck", "Rekvis",
                 "UttagKassa", "Sign"}},
    {"UttagKassa", {"LopNr", "TerminalID", "Datum", "Klockslag", "Sign", "Belopp"}},
    {"KB_KortTrans", {"ForsNr", "Status", "KortTyp", "Belopp"}},
    {"KB_KortKundRef", {"ForsNr", "Ref"}},
    {"KB_TransDricks", {"TerminalID", "Datum", "Belopp"}},
    {"Tillgodokvitton", {"KvittoNr", "Status", "Belopp"}},
    {"ValutaTrans", {"ForsNr", "ValutaStr", "Belopp"}},
    {"KLUT", {"LopNr", "TerminalID", "Datum", "Tid", "Sign"}},
    {"ForsControl", {"LopNr", "ForsNr", "TerminalID", "TransID", "Kopia", "Code"}},
    {"ForsControlFU", {"LopNr_FC", "LopNr_FU"}},
    {"FiscalUnit", {"LopNr", "SN"}},
    {"ForsKopiaUt", {"ForsNr", "Datum", "Klockslag"}},
    {"ForsDigital", {"ForsNr", "OriginalCopy"}},
    {"ForsBord", {"ForsNr", "BordsID"}},
    {"Faktura", {"LopNr", "Nr", "LopNrKund", "TerminalID", "Datum", "FDatum", "Status", "KreditLopNr", "OrderNr",
                 "OrderNetto", "Moms", "OresAvr", "ExpAvgift", "AttBetala", "Fakturerad", "Utskriven", "Export"}},
    {"FakturaRader", {"LopNr", "LopNrFaktura", "Varukod", "ArtikelNr", "Benamning", "Varugrupp", "Antal", "APris",
                      "Rabatt", "Netto", "Moms"}},
    {"FakturaKundLev", {"LopNrFakt", "LopNrKundKontakt"}},
    {"HistorikData", {"LopNr", "Handelse"}},
    {"Historik", {"LopNr", "LopNrData", "TerminalID", "Datum", "Klockslag", "Status", "AnvID", "Amount", "Amount2",
                  "Amount3"}},
    {"HistorikArtikel", {"ID", "TransTyp", "Origin", "Varukod", "GruppID", "Antal", "EnhetsPris", "Pris", "Vat",
                         "Rabatt", "RabattTyp", "TidPunkt", "TerminalID", "Sign", "NotaNamn"}},
    {"HistorikArtikelPrev", {"idHistorikArtikel", "Antal", "GruppID", "Rabatt", "RabattTyp", "Pris", "EnhetsPris",
                             "Vat", "TidPunkt", "NotaNamn"}},
    {"HistorikKvitto", {"ID", "TransTyp", "LopNrFu", "TidPunkt", "TerminalID", "Sign", "NotaNamn", "Belopp",
                        "Rabatt"}},
    {"HistorikKvittoRader", {"ID", "IDKvitto", "Varukod", "GruppID", "Textrad", "Antal", "EnhetsPris", "Pris", "Vat",
                             "Rabatt", "RabattTyp", "Tidpunkt"}},
    {"DagsRapport", {"LopNr", "Funktion", "Rubrik", "Rubrik2", "Datum", "Tid", "Sign", "TerminalID"}},
    {"DagsRapportRader", {"LopNr", "LopNrRad", "VardeTyp", "Varde", "Note"}},
    {"DagsRapportRaderBelopp", {"LopNr", "LopNrRad", "Typ", "Extra", "Varde"}},
    {"DagsAvslutZNr", {"TerminalID", "RegDatum", "ZNr"}},
    {"SaljHistorikUnik", {"LopNr", "LopNrUnik", "LopNrKund", "InkopDatum", "InkopKl", "CoAdr"}},
    {"ServiceOrder", {"LopNr", "Marke", "Tillverknr", "FardigDatum"}},
    {"ServiceOrderRader", {"LopNrSo", "AntalStr", "Artikel", "Pris"}},
    {"UtokadService", {"LopNr", "LopNrSO"}},
    {"USHistorik", {"LopNrUSSO", "Datum", "Tid", "Utfort"}},
    {"PC_Date", {"LopNr", "Datum"}},
    {"PC_Values", {"PCD_LopNr", "Hour", "Value", "UnitID"}},
};

// Fixture that gives each test a fresh SQLite database built from the host schema script. The
// SetUp steps must run in this order: open, make current, then apply.
class HostSchema : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file sits in the fixture's own temporary directory, so every test starts
        // from an empty file.
        session_ = db::Session::Open("sqlite:" + dir_.file("shop.db"));
        // The db::Query objects below are built without a session, so the session is made current
        // before the schema script or any test statement runs.
        db::SetCurrentSession(session_);
        demo::ApplyHostSchema(*session_);
    }
    // Clears the current session so that nothing outside this test reaches a database whose
    // directory is about to go away.
    void TearDown() override { db::SetCurrentSession(nullptr); }

    // Runs one statement that returns no rows, such as the inserts in RepeatedNames.
    void Exec(const std::string& sql) {
        db::Query q;
        q.Add(sql);
        q.ExecSQL();
    }
    // Returns the table's column names in declared order. The "where 1 = 0" filter yields no rows,
    // yet the result still carries its field names.
    std::vector<std::string> Columns(const std::string& table) {
        db::Query q;
        q.Add("select * from " + table + " where 1 = 0");
        q.Open();
        return q.FieldNames();
    }

    // Declared before session_, so it is destroyed after session_ is released.
    test::TempDir dir_;
    std::shared_ptr<db::Session> session_;
};

// For each table in kReadColumns, collects the table's actual column names in lower case, then
// checks that every listed column is among them. Each gap is reported as table.column, and one
// missing column does not hide the others.
TEST_F(HostSchema, HasEveryTableAndColumnTheExportsRead) {
    for (const auto& [table, columns] : kReadColumns) {
        std::set<std::string> present;
        for (const auto& c : Columns(table)) present.insert(Lower(c));
        for (const auto& column : columns)
            EXPECT_TRUE(present.count(Lower(column))) << table << "." << column << " is missing";
    }
}

// Comparing the vectors checks both the names and their order, because UNION matches columns by
// position.
TEST_F(HostSchema, ReturnedLinesHaveTheSameColumnsAsSoldLines) {
    // The sales export joins the two with UNION over "VF.*" and "VA.*".
    EXPECT_EQ(Columns("Varuforsalj"), Columns("Varuaterkop"));
}

// The split script must yield more statements than kReadColumns has tables. No statement may still
// contain a "GO" line or a "--" comment.
TEST_F(HostSchema, ScriptSplitsIntoStatementsWithoutCommentsOrSeparators) {
    const auto statements = demo::HostSchemaStatements();
    EXPECT_GT(statements.size(), kReadColumns.size());
    for (const auto& s : statements) {
        EXPECT_EQ(s.find("\nGO"), std::string::npos);
        EXPECT_EQ(s.find("--"), std::string::npos) << s;
    }
}

TEST_F(HostSchema, DateColumnsAreDeclaredAsDateTimesAndClocksAsShortTexts) {
    db::Query q;
    for (const auto& [table, column, type] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Varuforsalj", "Datum", "datetime"},     {"Varuforsalj", "Klockslag", "varchar(5)"},
             {"KassaBilj", "SaldTid", "varchar(5)"},   {"SaljHistorikUnik", "InkopKl", "varchar(5)"},
             {"SaljHistorikUnik", "InkopDatum", "datetime"}, {"HistorikArtikel", "TidPunkt", "datetime"},
             {"DagsAvslutZNr", "RegDatum", "datetime"}, {"DagsRapport", "Datum", "char(10)"},
             {"DagsRapport", "Tid", "char(5)"},        {"KLUT", "Tid", "varchar(5)"}}) {
        // Resets the one query before each table/column pair so that the new statement replaces
        // the previous one rather than being appended to it.
        q.Close();
        q.Clear();
        q.Add("select type from pragma_table_info('" + table + "') where name = '" + column + "'");
        q.Open();
        // If no row comes back, the column does not exist. The test then stops here instead of
        // reading a type from an empty result.
        ASSERT_FALSE(q.Eof()) << table << "." << column;
        EXPECT_EQ(Lower(q.AsString("type")), type) << table << "." << column;
    }
}

// One article, its item group and its supplier, with distinct values in the columns whose
// names repeat across the three tables; a sale and a return of it to a customer; an invoice
// with a contact and a line.
class RepeatedNames : public HostSchema {
protected:
    // Builds the rows on top of the host schema, so HostSchema::SetUp must run first.
    void SetUp() override {
        HostSchema::SetUp();
        // Group 7 has Pris 4010 and TransSREG 'N', which differ from the article's 19990 and 'J'.
        // A test can then tell which table a suffixed name came from.
        Exec("insert into Vargrupp (GruppID, Text, Moms, Pris, TransSREG, Forsaljning) values (7, 'Cyklar', 25, 4010, 'N', 0)");
        // Supplier 300 has an "L-" prefix in every text column, which tells its values apart from
        // the customer's "K-" ones.
        Exec("insert into Levreg (LopNr, Nr, Namn, PostNr, Ort, OrgNr, Telefon, Fax, Notering, Adress) values "
             "(300, 'L1', 'Levo', '11111', 'LevOrt', 'L-ORG', 'L-TEL', 'L-FAX', 'L-NOTE', 'L-ADR')");
        // The article links to group 7 through Varugrupp and to supplier 300 through LevID. Its
        // LopNr of 55 takes up a LopNr slot between the sale's and the supplier's.
        Exec("insert into Konfektyr (LopNr, Varukod, ArtikelNr, VaruBeskrivning, Varugrupp, LevID, Pris, momskod, TransSREG) "
             "values (55, '1001', 'A-1', 'Elcykel', 7, 300, 19990, 0, 'J')");
        Exec("insert into Kundregister (LopNr, KundNr, Fornamn, Adress, PostNr, Ort, OrgNr, Telefon, Fax, Notering) values "
             "(900, 'K1', 'Anna', 'K-ADR', '22222', 'KOrt', 'K-ORG', 'K-TEL', 'K-FAX', 'K-NOTE')");
        Exec("insert into Varuforsalj (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
             "values (1, 10, 1, '2024-01-31', '14:05', '1001', 7, 1, 15992, 3998)");
        Exec("insert into Varuaterkop (LopNr, ForsNr, TerminalID, Datum, Klockslag, Varukod, Varugrupp, Qty, NettoBelopp, MomsBelopp) "
             "values (2, 11, 1, '2024-01-31', '15:00', '1001', 7, 1, 15992, 3998)");
        // These two rows tie the sale (LopNrVF 1) and the return (LopNrVA 2) to customer 900. Each
        // row leaves the other link null, so each KundStat join matches only its own side.
        Exec("insert into KundStat (LopNr, LopNrKund, LopNrVF, LopNrVA) values (1, 900, 1, null)");
        Exec("insert into KundStat (LopNr, LopNrKund, LopNrVF, LopNrVA) values (2, 900, null, 2)");
        // Contact 40 belongs to customer 900 and carries "C-" values, unlike the customer's "K-"
        // ones.
        Exec("insert into KundKontakter (LopNr, LopNrKund, Namn, Adress, PostNr, Ort, Epost) values "
             "(40, 900, 'Kontakt', 'C-ADR', '33333', 'COrt', 'c@x.se')");
        // Invoice 70 is linked to customer 900 and, through FakturaKundLev, to contact 40. Its
        // Moms of 250 differs from the group's 25.
        Exec("insert into Faktura (LopNr, Nr, LopNrKund, Datum, Moms, Fakturerad) values (70, 5001, 900, '2024-01-31', 250, 'J')");
        Exec("insert into FakturaKundLev (LopNr, LopNrFakt, LopNrKundKontakt) values (1, 70, 40)");
        Exec("insert into FakturaRader (LopNr, LopNrFaktura, Varukod, Varugrupp, Antal, Netto, Moms) values (1, 70, '1001', 7, 1, 1000, 250)");
    }

    // Opens the statement and returns the first row's values of the named columns.
    std::map<std::string, std::string> Read(const std::vector<std::string>& lines, const std::vector<std::string>& names) {
        // The lines are added one after another to form a single statement, in the same way the
        // exports build theirs.
        db::Query q;
        for (const auto& l : lines) q.Add(l);
        q.Open();
        // EXPECT rather than ASSERT: on an empty result every requested name maps to "" and the
        // test goes on, so each later comparison fails with the value it expected.
        EXPECT_FALSE(q.Eof());
        std::map<std::string, std::string> values;
        for (const auto& n : names) values[n] = q.Eof() ? "" : q.AsString(n);
        return values;
    }

    // Builds the sales export's UNION statement. Setting customer adds KVF.* and KVA.* to the
    // select lists, with their KundStat and Kundregister joins, between the article's columns and
    // the supplier's. Both halves get the same additions, so the two selects keep equal column
    // counts.
    static std::vector<std::string> SalesStatement(bool customer) {
        std::vector<std::string> l = {"Select 0 as TYP, VF.*, VFR.Rabatt, V.*, K.*"};
        if (customer) l.push_back(", KVF.*");
        l.insert(l.end(), {", LRVF.*", "From Varuforsalj VF", "Left outer join Vargrupp V on (V.GruppID = VF.Varugrupp)",
                           "Left outer join Konfektyr K on (K.Varukod = VF.Varukod)",
                           "Left outer join VaruForsRab VFR on (VFR.ForsNr = VF.ForsNr and VFR.LopNrVF = VF.LopNr)"});
        if (customer)
            l.insert(l.end(), {"Left outer join KundStat KSVF on (KSVF.LopNrVF = VF.LopNr) ",
                               "Left outer join Kundregister KVF on (KVF.LopNr = KSVF.LopNrKund)"});
        // Supplier columns come last. Their suffixes therefore depend on how many earlier tables
        // in the row repeat each name.
        l.insert(l.end(), {"Left outer join LevReg LRVF on (LRVF.LopNr = K.LevID)",
                           "Where VF.Datum >='2024-01-01' and VF.Datum <='2024-01-31'",
                           "Union Select 1 as TYP, VA.*, VFA.Rabatt, VGA.*, KA.*"});
        // The column names of a UNION come from its first select. The return half therefore only
        // has to match the sale half column for column.
        if (customer) l.push_back(",KVA.*");
        l.insert(l.end(), {", LRVA.*", "from Varuaterkop VA", "Left outer join Vargrupp VGA on (VGA.GruppID = VA.Varugrupp)",
                           "Left outer join Konfektyr KA on (KA.Varukod = VA.Varukod)",
                           "Left outer join VaruForsRab VFA on (VFA.ForsNr = VA.ForsNr and VFA.LopNrVF = VA.LopNr)"});
        if (customer)
            l.insert(l.end(), {"Left outer join KundStat KSVA on (KSVA.LopNrVA = VA.LopNr)",
                               "Left outer join Kundregister KVA on (KVA.LopNr = KSVA.LopNrKund)"});
        // Order by TYP puts the sale (TYP 0) ahead of the return (TYP 1), and Read takes the first
        // row.
        l.insert(l.end(), {"Left outer join LevReg LRVA on (LRVA.LopNr = KA.LevID)",
                           "Where VA.Datum >='2024-01-01' and VA.Datum <='2024-01-31'", "Order by TYP"});
        return l;
    }
};

TEST_F(RepeatedNames, ItemExportReadsTheGroupsPriceAsPris1) {
    // Tables are listed as Konfektyr, Vargrupp, Levreg. The first Pris is the article's 19990 and
    // the group's 4010 comes second as Pris_1. TransSREG is the article's 'J' for the same reason.
    auto v = Read({"select * from konfektyr k, vargrupp v, Levreg L where v.gruppid=k.varugrupp and L.LopNr=K.LevID",
                   "and (k.momskod <> -1 or k.momskod = null) ", "order by k.Varugrupp, k.varukod, k.Varubeskrivning"},
                  {"Pris", "Pris_1", "TransSREG", "Text", "Notering", "Adress", "Namn"});
    EXPECT_EQ(v["Pris"], "19990");
    EXPECT_EQ(v["Pris_1"], "4010");
    EXPECT_EQ(v["TransSREG"], "J");
    EXPECT_EQ(v["Text"], "Cyklar");
    EXPECT_EQ(v["Notering"], "L-NOTE");
    EXPECT_EQ(v["Adress"], "L-ADR");
    EXPECT_EQ(v["Namn"], "Levo");
}

TEST_F(RepeatedNames, SalesExportWithoutCustomerReadsArticleAndSupplierColumns) {
    // In this select list the group's Pris (4010) comes before the article's (19990), which reads
    // as Pris_1. LopNr runs from the sale's 1 through the article's 55 as LopNr_1 to the
    // supplier's 300 as LopNr_2.
    auto v = Read(SalesStatement(false), {"Pris", "Pris_1", "TransSREG_1", "LopNr", "LopNr_2", "PostNr", "Ort",
                                          "OrgNr", "Telefon", "Fax", "Notering", "Adress", "Nr", "Namn"});
    EXPECT_EQ(v["Pris"], "4010");
    EXPECT_EQ(v["Pris_1"], "19990");
    EXPECT_EQ(v["TransSREG_1"], "J");
    EXPECT_EQ(v["LopNr"], "1");
    EXPECT_EQ(v["LopNr_2"], "300");
    // The plain PostNr, Ort, OrgNr, Notering and Adress are the supplier's here, since no earlier
    // table in this row supplied a value for them.
    EXPECT_EQ(v["PostNr"], "11111");
    EXPECT_EQ(v["Ort"], "LevOrt");
    EXPECT_EQ(v["OrgNr"], "L-ORG");
    EXPECT_EQ(v["Notering"], "L-NOTE");
    EXPECT_EQ(v["Adress"], "L-ADR");
    EXPECT_EQ(v["Nr"], "L1");
    EXPECT_EQ(v["Namn"], "Levo");
}

TEST_F(RepeatedNames, SalesExportWithCustomerReadsTheSuppliersColumnsWithSuffix) {
    // With KVF.* placed before LRVF.*, the customer's columns take the plain names and the
    // supplier's move to "_1". PostNr, for example, is 22222 for the customer and 11111 as
    // PostNr_1 for the supplier.
    auto v = Read(SalesStatement(true),
                  {"Pris_1", "TransSREG_1", "LopNr_2", "LopNr_3", "Adress", "Adress_1", "PostNr", "PostNr_1", "Ort_1",
                   "OrgNr", "OrgNr_1", "Telefon_1", "Fax_1", "Notering", "Notering_1", "Nr", "Namn", "KundNr"});
    EXPECT_EQ(v["Pris_1"], "19990");
    EXPECT_EQ(v["TransSREG_1"], "J");
    EXPECT_EQ(v["Adress"], "K-ADR");
    EXPECT_EQ(v["Adress_1"], "L-ADR");
    EXPECT_EQ(v["PostNr"], "22222");
    EXPECT_EQ(v["PostNr_1"], "11111");
    EXPECT_EQ(v["Ort_1"], "LevOrt");
    EXPECT_EQ(v["OrgNr"], "K-ORG");
    EXPECT_EQ(v["OrgNr_1"], "L-ORG");
    EXPECT_EQ(v["Telefon_1"], "L-TEL");
    EXPECT_EQ(v["Fax_1"], "L-FAX");
    EXPECT_EQ(v["Notering"], "K-NOTE");
    EXPECT_EQ(v["Notering_1"], "L-NOTE");
    // Nr and Namn stay unsuffixed and belong to the supplier. The customer's number appears under
    // its own name, KundNr.
    EXPECT_EQ(v["Nr"], "L1");
    EXPECT_EQ(v["Namn"], "Levo");
    EXPECT_EQ(v["KundNr"], "K1");
    // No layout serves both statements: with the customer's columns in between, the
    // supplier's running number moves on to "LopNr_3" and "LopNr_2" is the customer's.
    EXPECT_EQ(v["LopNr_2"], "900");
    // LopNr runs 1 (sale), 55 as LopNr_1 (article), 900 as LopNr_2 (customer), then 300 as LopNr_3
    // (supplier).
    EXPECT_EQ(v["LopNr_3"], "300");
}

TEST_F(RepeatedNames, InvoiceHeadReadsTheContactsAddressAndLineTheGroupsVat) {
    // The select order FA.*, K.*, KK.* gives the customer's address the plain names and the
    // contact's the "_1" names. The category note is read through the alias KundKat rather than
    // under its own column name.
    auto head = Read({"select FA.*, K.*, KK.*, KKK.Anteckning KundKat from Faktura FA",
                      "left outer join Kundregister K on (K.LopNr = FA.LopNrKund)",
                      "left outer join FakturaKundLev FKL on (FKL.LopNrFakt = FA.LopNr)",
                      "left outer join KundKontakter KK on (KK.LopNr = FKL.LopNrKundKontakt)",
                      "left outer join KundKategori KKK on (KKK.LopNr = K.KategoriLopNr)", "Where FA.LopNr=70"},
                     {"Adress", "Adress_1", "PostNr", "PostNr_1", "Ort_1", "Namn", "Epost", "Nr", "Moms", "OrgNr"});
    EXPECT_EQ(head["Adress"], "K-ADR");
    EXPECT_EQ(head["Adress_1"], "C-ADR");
    EXPECT_EQ(head["PostNr"], "22222");
    EXPECT_EQ(head["PostNr_1"], "33333");
    EXPECT_EQ(head["Ort_1"], "COrt");
    // The first Namn in this row is the contact's, so the unsuffixed Namn is "Kontakt".
    EXPECT_EQ(head["Namn"], "Kontakt");
    EXPECT_EQ(head["Epost"], "c@x.se");
    // Nr and Moms come from Faktura, which is first in the select list: invoice number 5001 and
    // Moms 250.
    EXPECT_EQ(head["Nr"], "5001");
    EXPECT_EQ(head["Moms"], "250");
    EXPECT_EQ(head["OrgNr"], "K-ORG");

    // FR.* comes before VG.*, so the line's Moms is 250 and the group's rate, 25, is Moms_1.
    auto line = Read({"select FR.*, VG.*, K.Enhet from fakturaRader FR",
                      "Left outer join Vargrupp VG on (VG.GRuppID = FR.Varugrupp)",
                      "Left outer join Konfektyr K on (K.Varukod = FR.Varukod)", "where FR.LopNrFaktura = 70"},
                     {"Moms", "Moms_1", "Text"});
    EXPECT_EQ(line["Moms"], "250");
    EXPECT_EQ(line["Moms_1"], "25");
    EXPECT_EQ(line["Text"], "Cyklar");

    // The select * lists Kundregister first, so LopNr is customer 900 and the invoice's 70 is
    // LopNr_1.
    auto selection = Read({"select * from Kundregister K, Faktura F where K.LopNr = F.LopNrKund ",
                           "AND F.Datum >='2024-01-01'", "And F.Datum <='2024-01-31'", "And F.Fakturerad = 'J' ",
                           "Order by F.Nr"},
                          {"LopNr", "LopNr_1"});
    EXPECT_EQ(selection["LopNr"], "900");
    EXPECT_EQ(selection["LopNr_1"], "70");
}

}  // namespace
}  // namespace vandrel
