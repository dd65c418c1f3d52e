/*
 * Writes the Norwegian SAF-T Cash Register XML file for a date range. ExportSAFT turns the typed
 * bounds into a Range, runs the period check, makes sure the day-report tables exist, and then has
 * WriteDocument emit the document in a fixed order: header, company, customers, general ledger,
 * VAT codes, articles and basics, then a location with one cashregister block per terminal holding
 * its events, reports and cash transactions. Nearly every section reads through the window's
 * shared query qu_Slask and closes it before the next section opens it again, so sections run one
 * after another and never nest on it. Output goes to an AtomicOutputFile that replaces the target
 * only after the whole document is written; any exception saves the partial text aside and passes
 * on. One PaymentMeansList is handed to each register's writers as a scratch list.
 */
#include "saft/saft_export.h"

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/dates.h"
#include "common/errors.h"
#include "common/output_file.h"
#include "common/regional.h"
#include "common/text.h"
#include "host/period_check.h"
#include "saft/cash_transactions.h"
#include "saft/payment_means.h"
#include "saft/saft_reports.h"
#include "saft/saft_sql.h"
#include "saft/saft_writer.h"
#include "saft/vat_codes.h"

namespace vandrel::saft {

// A function-local static, built at the first call and shared by every caller in the process; C++
// makes that first construction happen once even with several threads.
SaftSettings& Settings() {
    static SaftSettings settings;
    return settings;
}

bool EnsureDayReportTables(TF_Vandrel& window) {
    auto& q = window.qu_Slask;
    try {
        // A successful select is taken as proof that the table exists; any failure, not only a
        // missing table, leads on to the creation attempt.
        OpenQuery(q, {"Select * from DagsRapport"});
        q.Close();
        return true;
    } catch (const std::exception&) {
        // Missing: create them below.
    }
    try {
        // Only DagsRapport is probed; DagsRapportRader is created alongside it. If any of the four
        // statements fails, false is returned and whatever was created before the failure stays.
        ExecQuery(q, {"Create Table DagsRapport (LopNr INT, Funktion CHAR(20), Rubrik CHAR(50), "
                      "Rubrik2  CHAR(50), Datum CHAR(10), Tid CHAR(5), Sign CHAR(6), TerminalID INT )"});
        ExecQuery(q, {"CREATE UNIQUE INDEX XKDagsRapport ON DagsRapport", "(", "LopNr", ")"});
        ExecQuery(q, {"Create Table DagsRapportRader (LopNr INT IDENTITY(1,1) NOT NULL, LopNrRad INT, "
                      "VardeTyp INT, Varde Decimal(18,2), Note VARCHAR(60) )"});
        ExecQuery(q, {"CREATE UNIQUE INDEX XKDagsRapportRader ON DagsRapportRader", "(", "LopNr", ")"});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::vector<std::string> TerminalList(TF_Vandrel& window, const std::string& fromDate,
                                      const std::string& toDate, bool passOverFailingQuery) {
    // The three tables are read in turn into one list. With sales on terminals 2 and 1 and returns
    // on 3 and 1, the list becomes 2, 1, 3.
    std::vector<std::string> terminals;
    auto& q = window.qu_Slask;
    for (const char* select : {"Select distinct TerminalID from VaruForsalj",
                               "Select distinct TerminalID from VaruAterkop ",
                               "Select distinct TerminalID from KassaBilj "}) {
        try {
            OpenQuery(q, {select, "Where " + DateCondition("Datum>=", fromDate),
                          "AND " + DateCondition("Datum<=", toDate), "Order by TerminalID"});
            for (; !q.Eof(); q.Next()) AddIfMissing(terminals, q.AsString("TerminalID"), true);
        } catch (const std::exception&) {
            // When asked to pass over, only this table is skipped. Ids it added before failing
            // stay, and the remaining tables are still read.
            if (!passOverFailingQuery) throw;
        }
    }
    q.Close();
    return terminals;
}

namespace {

// The date range of the export: the bounds as typed (written as the header's dates) and as
// the statements compare them (yyyy-mm-dd), with the two date lines of a statement.
struct Range {
    // from and to stay as typed for the header; fromSql and toSql are what the statements compare
    // against the Datum column.
    std::string from, to;
    std::string fromSql, toSql;
    std::string WhereLine(std::string_view keyword) const {
        return std::string(keyword) + " " + DateCondition("Datum>=", fromSql);
    }
    std::string AndLine() const { return "AND " + DateCondition("Datum<=", toSql); }
};

// WriteFixedBasics writes id both as the basic's id and as its predefined id.
struct BasicRow {
    const char* type;
    const char* id;
    const char* description;
};

// The fixed basics before the payment groups of the range, and those after them.
constexpr BasicRow kBasicsBeforePaymentGroups[] = {
    {"08", "08999", "Rabatt"},
    {"10", "10001", "Tips"},
    {"11", "11001", "Kontantsalg"},
    {"11", "11002", "Kreditsalg"},
    {"11", "11005", "Inbetalning fra kunde"},
    {"11", "11006", "Retur"},
    {"11", "11007", "Vekselbeholdning"},
    {"11", "11008", "Kassedifferanse ved opptelling"},
    {"11", "11009", "Korrigera kvettering, bong"},
    {"11", "11010", "Ansatte tar ut penger"},
    {"11", "11013", "Retur och nya med seg"},
    {"11", "11014", "Inventar lager"},
    {"12", "12001", "Kontant"},
    {"12", "12002", "Bankkort"},
    {"12", "12004", "Bankkonto"},
    {"12", "12005", "Gavekort"},
    {"12", "12010", "Tilgodelapp"},
};
// WriteBasics writes the range's payment groups (type 12) between these two tables, so they land
// after 12010 and before 12999 and every type-12 basic stays together.
constexpr BasicRow kBasicsAfterPaymentGroups[] = {
    {"12", "12999", "Ovrige"},
    {"13", "13002", "Avslutning av POS"},
    {"13", "13005", "Kassaskuff abning"},
    {"13", "13007", "Oppdatering av programvare"},
    {"13", "13008", "X-rapport"},
    {"13", "13009", "Z-rapport"},
    {"13", "13010", "Parkering av kvittering"},
    {"13", "13012", "Salgskvittering"},
    {"13", "13013", "Returkvittering"},
    {"13", "13014", "Kopi av kvittering"},
    {"13", "13015", "Proforma kvittering"},
    {"13", "13016", "Utleveringskvittering ved kreditsalg"},
    {"13", "13018", "Andre rapporter eller kvitteringer"},
    {"13", "13019", "Uttak av kontanter fra kassa"},
    {"13", "13021", "Prisendringer"},
    {"13", "13022", "Prisundersokelse"},
    {"13", "13999", "Ovrigt"},
};

void WriteBasic(SaftWriter& out, const XmlText& type, const XmlText& id, const XmlText& predefined,
                const XmlText& description) {
    out.Start("basic");
    out.Element("basicType", type);
    out.Element("basicID", id);
    out.Element("predefinedBasicID", predefined);
    out.Element("basicDesc", description);
    out.End("basic");
}

void WriteFixedBasics(SaftWriter& out, const BasicRow* begin, const BasicRow* end) {
    for (const BasicRow* b = begin; b != end; ++b)
        WriteBasic(out, {b->type}, {b->id}, {b->id}, {b->description});
}

// Reads the three named columns of q's current row. The column names are parameters because the
// company, its delivery address and the customer register name them differently.
void WriteAddress(SaftWriter& out, const char* tag, const db::Query& q, const char* street,
                  const char* city, const char* postalCode) {
    out.Start(tag);
    out.Element("streetname", out.U(q.AsString(street), kString100));
    out.Element("city", out.U(q.AsString(city), kString50));
    out.Element("postalCode", out.U(q.AsString(postalCode), kString20));
    out.End(tag);
}

void WriteHeader(SaftWriter& out, TF_Vandrel& window, const Range& range) {
    out.Start("header");
    // fromSql is yyyy-mm-dd, so its first four characters are the year of the range's start.
    out.Element("fiscalYear", out.Integer(std::stoi(range.fromSql.substr(0, 4))));
    out.Element("startDate", out.Date(range.from));
    out.Element("endDate", out.Date(range.to));
    out.Element("curCode", "NOK");

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[32];
    // tm_year counts years since 1900 and tm_mon starts at 0, hence the +1900 and +1.
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    out.Element("dateCreated", {today});
    out.Element("timeCreated", out.Time(LongTimeText(local.tm_hour, local.tm_min, local.tm_sec)));
    out.Element("softwareDesc", "Ulmar Sorvik");

    // The one guarded read: without a version the line is left out. The schema requires the
    // element, so schema-strict mode writes the prefix alone then.
    std::string version;
    bool haveVersion = false;
    try {
        auto& q = window.qu_Slask;
        OpenQuery(q, {"select * from VersionInfo order by programversion desc"});
        if (!q.Eof()) {
            // The rows are sorted descending, so the first row holds the highest Programversion;
            // the fixed prefix always goes before it.
            version = "38.5 " + q.AsString("Programversion");
            haveVersion = true;
        }
        q.Close();
    } catch (const std::exception&) {
        haveVersion = false;
    }
    if (out.strict()) {
        if (!haveVersion) version = "38.5";
        // In strict mode the text is fitted to kString20 and its trailing blanks are trimmed, so
        // even the bare prefix fits the element.
        out.Element("softwareVersion", out.Plain(TrimTrailingSpace(out.Fit(version, kString20))));
    } else if (haveVersion) {
        out.Element("softwareVersion", out.Plain(version));
    }
    out.Element("softwareCompanyName", "Ulmar AB");
    out.Element("auditfileVersion", "1.0");
    out.End("header");
}

// Starts the company element and leaves it open. Everything WriteDocument writes from here up to
// the end of the location nests inside it, and WriteDocument closes it after the location.
void WriteCompanyIdentity(SaftWriter& out, TF_Vandrel& window) {
    auto& q = window.qu_Slask;
    OpenQuery(q, {"Select * From Foretag"});
    out.Start("company");
    out.Element("companyIdent", out.U(q.AsString("OrgNr"), kIdLength));
    out.Element("companyName", out.U(q.AsString("Namn"), kString100));
    out.Element("taxRegistrationCountry", "NO");
    out.Element("taxRegIdent", out.U(q.AsString("VatNr"), kString50));
    // Must be written before the next OpenQuery, because reopening q replaces the Foretag row with
    // the first ForetagLevAdr row.
    WriteAddress(out, "streetAddress", q, "BesAdr", "Ort", "PostNr");
    OpenQuery(q, {"Select * from ForetagLevAdr"});
    WriteAddress(out, "postalAddress", q, "Adress1", "Ort", "PostNr");
    q.Close();
}

void WriteCustomers(SaftWriter& out, TF_Vandrel& window, const Range& range) {
    out.Start("customersSuppliers");
    auto& q = window.qu_Slask;
    // The customer register is read through qu_Details because qu_Slask is still iterating the
    // customer numbers.
    auto& c = window.qu_Details;
    OpenQuery(q, {"select Distinct(LopNrKund) from KundStat where LopNrVF in (select LopNr from Varuforsalj",
                  range.WhereLine("WHERE"), range.AndLine(), ")"});
    for (; !q.Eof(); q.Next()) {
        const std::string k = q.AsString("LopNrKund");
        if (k.empty()) continue;  // a sale without a customer number names no customer
        // The number is pasted into the statements below, so it goes through SqlNumber first.
        const std::string number = SqlNumber(k, "Customer number");
        OpenQuery(c, {"Select Count(*) Antal from KundRegister where LopNr=" + number});
        // Counting first means that a number with no register row is skipped instead of being
        // written from an empty result.
        if (c.AsInteger("Antal") == 0) continue;
        OpenQuery(c, {"Select * from Kundregister where LopNr=" + number});
        const std::string company = c.AsString("Foretag");
        const std::string name =
            !company.empty() ? company : c.AsString("Fornamn") + c.AsString("Efternamn");
        out.Start("customerSupplier");
        out.Element("custSupID", out.Plain(SaftWriter::First(c.AsString("Kundnr"), 35)));
        out.Element("custSupName", out.U(SaftWriter::First(name, 100)));
        out.Element("custSupType", "Customer");
        out.Element("contact", out.U(SaftWriter::First(c.AsString("Referens"), 50)));
        out.Element("telephone", out.U(SaftWriter::First(c.AsString("Telefon"), 50)));
        out.Element("fax", out.U(SaftWriter::First(c.AsString("Fax"), 50)));
        out.Element(out.CustomerEmailTag(), out.U(SaftWriter::First(c.AsString("EpostAdr"), 50)));
        // Always empty; the register's VatNr is not read for customers.
        out.Element("taxRegIdent", "");
        WriteAddress(out, "streetAddress", c, "Adress", "Ort", "PostNr");
        WriteAddress(out, "postalAddress", c, "LevAdress", "LevOrt", "LevPostNr");
        out.End("customerSupplier");
    }
    q.Close();
    c.Close();
    out.End("customersSuppliers");
}

// The general ledger. The file has always carried one empty account; the lines' VAT blocks
// name their group's account, and the schema requires every such account to be in the
// ledger, so schema-strict mode lists the accounts of the article groups of the range too.
void WriteGeneralLedger(SaftWriter& out, TF_Vandrel& window, const Range& range) {
    out.Start("generalLedger");
    out.Start("ledgerAccount");
    out.Element("accID", "");
    out.Element("accDesc", "");
    out.End("ledgerAccount");
    if (out.strict()) {
        auto& q = window.qu_Slask;
        OpenQuery(q, {"select Distinct(G.Konto) from VarGrupp G",
                      "where G.GruppID in (select Varugrupp from Varuforsalj",
                      range.WhereLine("WHERE"), range.AndLine(), ")",
                      "or G.GruppID in (select Varugrupp from VaruAterkop",
                      range.WhereLine("WHERE"), range.AndLine(), ")", "order by G.Konto"});
        // Konto is fitted to kIdLength before duplicates are checked, so accounts that match after
        // fitting are written once. Empty ones are skipped because the fixed empty account already
        // stands first.
        std::set<std::string> written;
        for (; !q.Eof(); q.Next()) {
            const XmlText account = out.Plain(q.AsString("Konto"), kIdLength);
            if (account.utf8.empty() || !written.insert(account.utf8).second) continue;
            out.Start("ledgerAccount");
            out.Element("accID", account);
            out.Element("accDesc", "");
            out.End("ledgerAccount");
        }
        q.Close();
    }
    out.End("generalLedger");
}

void WriteVatCodes(SaftWriter& out) {
    out.Start("vatCodeDetails");
    // Each table row gives one detail, with its code written both as vatCode and standardVatCode
    // and the same entry date for all.
    for (const VatCodeRow& row : kVatCodeTable) {
        out.Start("vatCodeDetail");
        out.Element("vatCode", row.code);
        out.Element("dateOfEntry", "2014-01-27");
        out.Element("vatDesc", row.description);
        out.Element("standardVatCode", row.code);
        out.End("vatCodeDetail");
    }
    out.End("vatCodeDetails");
}

void WriteArticles(SaftWriter& out, TF_Vandrel& window, const Range& range) {
    out.Start("articles");
    auto& q = window.qu_Slask;
    // The left outer join yields one row per change record, so an article changed several times
    // comes back several times, in order of description.
    OpenQuery(q, {"select K.ArtikelNr, K.VaruBeskrivning, k.VaruGrupp, KA.Datum from Konfektyr K",
                  "Left outer Join Konfektyr_Andrad KA on (KA.Varukod = K.Varukod)",
                  "where K.Varukod in (select Varukod from Varuforsalj", range.WhereLine("WHERE"),
                  range.AndLine(), ")", "or K.Varukod in (select Varukod from VaruAterkop",
                  range.WhereLine("WHERE"), range.AndLine(), ")", "order by K.VaruBeskrivning"});
    // The schema keys articles by artID: schema-strict mode writes each article once (its
    // first change date) and, lacking a change date, the start of the range.
    std::set<std::string> written;
    for (; !q.Eof(); q.Next()) {
        const XmlText id = ArticleId(out, q.AsString("ArtikelNr"));
        if (out.strict() && !written.insert(id.utf8).second) continue;
        // Only the first 10 characters of the change timestamp are kept. The date is empty when
        // the article has no change record.
        const std::string entered = SaftWriter::First(q.AsString("datum"), 10);
        out.Start("article");
        out.Element("artID", id);
        if (out.strict())
            out.Element("dateOfEntry", out.Date(entered.empty() ? range.from : entered));
        else
            out.Element("dateOfEntry", out.U(entered));
        out.Element("artGroupID", out.Plain(q.AsString("Varugrupp"), kIdLength));
        out.Element(out.ArticleDescTag(), out.U(q.AsString("VaruBeskrivning"), kString999));
        out.End("article");
    }
    q.Close();
    out.End("articles");
}

// Article groups (Forsaljning 0) or payment groups (Forsaljning 1) of the range.
void WriteGroupBasics(SaftWriter& out, TF_Vandrel& window, const Range& range, int forsaljning,
                      const char* type, const char* predefined) {
    auto& q = window.qu_Slask;
    // Distinct covers Text and GruppID together, so a group with many articles in the range is
    // listed once, while two groups with the same text are both listed.
    OpenQuery(q, {"select Distinct(KA.Text), KA.GruppID from Konfektyr K, VarGrupp KA",
                  "where (K.Varukod in (select Varukod from Varuforsalj", range.WhereLine("WHERE"),
                  range.AndLine(), ")", " or K.Varukod in (", "select Varukod from VaruAterkop",
                  range.WhereLine("WHERE"), range.AndLine(), ") )", "and KA.GruppID = K.Varugrupp",
                  "and KA.Forsaljning = " + std::to_string(forsaljning), "order by KA.Text"});
    for (; !q.Eof(); q.Next())
        WriteBasic(out, {type}, out.Plain(q.AsString("GruppID"), kIdLength), {predefined},
                   out.U(q.AsString("Text"), kString999));
    q.Close();
}

void WriteBasics(SaftWriter& out, TF_Vandrel& window, const Range& range) {
    out.Start("basics");
    // The order is fixed: article groups (04), the fixed basics through 12010, the payment groups
    // (12), then the rest.
    WriteGroupBasics(out, window, range, 0, "04", "04999");
    WriteFixedBasics(out, std::begin(kBasicsBeforePaymentGroups), std::end(kBasicsBeforePaymentGroups));
    WriteGroupBasics(out, window, range, 1, "12", "12999");
    WriteFixedBasics(out, std::begin(kBasicsAfterPaymentGroups), std::end(kBasicsAfterPaymentGroups));
    out.End("basics");
}

// A year of a busy shop takes minutes: a console shows the receipts done of the register's
// receipts of the period, register by register (thinned by the console; the window keeps its
// caption).
void ShowReceiptProgress(SaftWriter& out, TF_Vandrel& window, const Range& range, const std::string& terminal,
                         std::size_t registerNumber, std::size_t registers) {
    auto& q = window.qu_Slask;
    std::string total = "?";
    try {
        // The union removes duplicates, so a receipt with both a sale and a return counts once in
        // the total.
        OpenQuery(q, {"select count(*) Antal from (select ForsNr from Varuforsalj", range.WhereLine("where"),
                      range.AndLine(), "and ForsNr <> -1 and TerminalID=" + terminal, "union select ForsNr from Varuaterkop",
                      range.WhereLine("where"), range.AndLine(), "and ForsNr <> -1 and TerminalID=" + terminal, ") R"});
        total = q.AsString("Antal");
        q.Close();
    } catch (const std::exception&) {
        // Progress without the total: the export itself is not at stake.
    }
    const std::string caption = "SAF-T: register " + terminal + " (" + std::to_string(registerNumber) + " of " +
                                std::to_string(registers) + "), receipt ";
    // Each register gets a fresh counter starting at 0. The shared pointer keeps it alive as long
    // as the writer's copy of the callback, which adds one per call: the third call shows receipt
    // 3 of the total.
    auto done = std::make_shared<std::size_t>(0);
    // window is captured by reference, so it must outlive the watch the writer keeps.
    out.WatchStart("cashtransaction", [&window, caption, total, done] {
        window.ShowConsoleProgress(caption + std::to_string(++*done) + " of " + total);
    });
}

void WriteDocument(SaftWriter& out, TF_Vandrel& window, const Range& range,
                   PaymentMeansList& payments) {
    // The prologue, comment and root start tag are written as raw lines; the root is closed by the
    // End at the bottom of this function.
    out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.Line("<!-- Created with Ulmar Sorvik -->");
    out.Line("<auditfile xmlns=\"urn:StandardAuditFile-Taxation-CashRegister:NO\" "
             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xsi:schemaLocation=\"urn:StandardAuditFile-Taxation-CashRegister:NO "
             "Norwegian_SAF-T_Cash_Register_Schema_v_1.00.xsd\">");
    WriteHeader(out, window, range);
    WriteCompanyIdentity(out, window);
    WriteCustomers(out, window, range);
    WriteGeneralLedger(out, window, range);
    WriteVatCodes(out);
    WriteArticles(out, window, range);
    WriteBasics(out, window, range);

    out.Start("location");
    auto& q = window.qu_Slask;
    // Foretag is read again for the location: its name comes from LicensKodFaxmodul, and the
    // street address uses the same columns as the company's.
    OpenQuery(q, {"Select * From Foretag"});
    out.Element("name", out.U(SaftWriter::First(q.AsString("LicensKodFaxmodul"), 100)));
    WriteAddress(out, "streetAddress", q, "BesAdr", "Ort", "PostNr");
    q.Close();
    // passOverFailingQuery stays false here, so a failing table stops the export.
    const std::vector<std::string> terminals = TerminalList(window, range.fromSql, range.toSql);
    // Each id is pasted into statements as a number, so it must be one.
    for (const std::string& t : terminals) SqlNumber(t, "Terminal id");
    for (std::size_t i = 0; i < terminals.size(); ++i) {
        const std::string& terminal = terminals[i];
        ShowReceiptProgress(out, window, range, terminal, i + 1, terminals.size());
        out.Start("cashregister");
        out.Element("registerID", out.Plain(terminal, kString100));
        // Events and reports come before the cash transactions of the same register. Both writers
        // get the shared payments list, which the report writer empties at each report.
        WriteTerminalEventsAndReports(out, window, terminal, range.fromSql, range.toSql, payments);
        WriteCashTransactions(out, window, terminal, range.fromSql, range.toSql, payments);
        out.End("cashregister");
    }
    out.End("location");
    // Closes the company element left open by WriteCompanyIdentity.
    out.End("company");
    out.End("auditfile");
}

}  // namespace

void ExportSAFT(TF_Vandrel& window, const std::string& fromDate, const std::string& toDate,
                const std::string& outputPath) {
    // A bound that is no date stops the export before anything is read or written.
    const Range range{fromDate, toDate, PeriodDateForSql(fromDate), PeriodDateForSql(toDate)};
    // The period check runs before the output file is opened, so nothing is written if it stops
    // the export.
    WarnAboutRowsThePeriodMisses(window, db::ReceiptTables(), range.fromSql, range.toSql);
    // Its result is not checked; if the tables are still missing, reading the reports fails later
    // and goes through the catch below.
    EnsureDayReportTables(window);
    // Opened only after the bounds and the period were checked, so a bad bound leaves neither a
    // new nor an incomplete file.
    AtomicOutputFile file(outputPath);
    SaftWriter out(file.stream());
    PaymentMeansList payments;
    try {
        WriteDocument(out, window, range, payments);
    } catch (...) {
        // What was gathered is kept beside the target; the previous file stays, and the
        // error goes on to the host saying where the gathered part is.
        file.SaveIncompleteAndRethrow();
    }
    // Reached only when the whole document was written; only now is the target replaced.
    file.Commit();
    payments.Clear();
}

}  // namespace vandrel::saft
