/*
 * Writes the sales and returns of a period as a flat file laid out by an export definition. The
 * catalogue holds the article values followed by the sale and customer values. Which of these the
 * definition asks for decides the tables BuildSalesStatement joins and the column-name suffixes
 * the article helpers read. ExportSales checks the definition, the period and ONLYTERMINALID, runs
 * the statement on qu_Details, turns each row into a line through SalesRow and LayoutLine, and
 * writes all lines at the end. Once rows come, the process date separator becomes '-', so
 * SalesContext keeps the definition's separator for the dates written.
 */
#include "flatfile/sales_export.h"

#include <cmath>
#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/output_file.h"
#include "common/regional.h"
#include "common/text.h"
#include "flatfile/article_values.h"
#include "flatfile/cash_register.h"
#include "flatfile/date_pattern.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"
#include "flatfile/sales_period.h"

namespace vandrel::flatfile {
namespace {

// The sales export's catalogue: the article values of the item export, then the sale or
// return itself and the customer it was registered to.
enum SalesValue : std::size_t {
    // Numbering starts at ArticleValueCount so that these indexes follow the article values in one
    // vector; their order must match kSaleKeys.
    SaleReceiptNo = ArticleValueCount, SaleDate, SaleTime, SaleQty, SalePrice, SalePriceVat, SaleVat,
    SaleDiscount,
    CustomerNo, CustomerName, CustomerCompanyName, CustomerAdr1, CustomerZipCode, CustomerCity, CustomerOrgNo,
    CustomerPhone, CustomerMobile, CustomerFax, CustomerEmail, CustomerContact, CustomerNote, CustomerBonusCard,
    SalesValueCount
};

constexpr DefinitionKey kSaleKeys[] = {
    {"SALESREFUND", "RECEIPTNO"}, {"SALESREFUND", "SALESDATE"}, {"SALESREFUND", "SALESTIME"},
    {"SALESREFUND", "QTY"}, {"SALESREFUND", "SALESPRICE"}, {"SALESREFUND", "SALESPRICEVAT"},
    {"SALESREFUND", "VAT"}, {"SALESREFUND", "DISCOUNT"},
    {"CUSTOMER", "NO"}, {"CUSTOMER", "NAME"}, {"CUSTOMER", "COMPANYNAME"}, {"CUSTOMER", "ADR1"},
    {"CUSTOMER", "ZIPCODE"}, {"CUSTOMER", "CITY"}, {"CUSTOMER", "ORGNO"}, {"CUSTOMER", "PHONE"},
    {"CUSTOMER", "MOBILE"}, {"CUSTOMER", "FAX"}, {"CUSTOMER", "EMAIL"}, {"CUSTOMER", "CONTACT"},
    {"CUSTOMER", "NOTE"}, {"CUSTOMER", "BONUSCARD"},
};
// Fails the build when a value is added to the enum or to kSaleKeys without the other.
static_assert(ArticleValueCount + std::size(kSaleKeys) == SalesValueCount);

const std::vector<DefinitionKey>& SalesCatalogue() {
    // Built once on first use, so index i here is value index i in SalesRow.
    static const std::vector<DefinitionKey> catalogue = [] {
        std::vector<DefinitionKey> keys(std::begin(kArticleCatalogue), std::end(kArticleCatalogue));
        keys.insert(keys.end(), std::begin(kSaleKeys), std::end(kSaleKeys));
        return keys;
    }();
    return catalogue;
}

// Column numbers 1 to 85 are looked for; higher numbers are never laid out.
constexpr int kSalesColumnCount = 85;

// Which values the definition asks for decides which tables the statement joins.
struct Joins {
    bool group;     // one of the nine item-group values
    bool supplier;  // one of the sixteen supplier values
    bool customer;  // one of the fourteen customer values
};

// "V.Text ='Kläder'", or for a comma-separated list the entries as written joined by " or ".
std::string GroupCondition(const std::string& column, const std::string& groups) {
    std::string condition;
    // Two groups "A,B" give "V.Text ='A' or V.Text ='B'". Each entry is escaped, and an empty
    // entry, as in "A,,B", compares with ''.
    for (int n = 1, count = CountChar(',', groups) + 1; n <= count; ++n) {
        if (n > 1) condition += " or ";
        condition += column + " =" + "'" + SqlEscape(GetField(groups, n, ',')) + "'";
    }
    return condition;
}

// The sold lines, then the returned lines, of the period. Within sales and within returns
// the lines come by date, time, receipt and line, so that two runs, or the two databases,
// write the same file.
void BuildSalesStatement(db::Query& q, const SalesPeriod& period, const std::string& terminal,
                         const std::string& groups, const Joins& joins) {
    q.Close();
    q.Clear();
    // TYP 0 marks sales and TYP 1 returns. RadLopNr names each half's line number alike, so both
    // halves sort by one column.
    q.Add("Select 0 as TYP, VF.LopNr as RadLopNr, VF.*, VFR.Rabatt, V.*, K.*");
    // The optional select parts are added in the same order in both halves, customer before
    // supplier, so the union's column lists match. A change to one half needs the same change in
    // the other.
    if (joins.customer) q.Add(", KVF.*");
    if (joins.supplier) q.Add(", LRVF.*");
    q.Add("From Varuforsalj VF");
    q.Add("Left outer join Vargrupp V on (V.GruppID = VF.Varugrupp)");
    q.Add("Left outer join Konfektyr K on (K.Varukod = VF.Varukod)");
    q.Add("Left outer join VaruForsRab VFR on (VFR.ForsNr = VF.ForsNr and VFR.LopNrVF = VF.LopNr)");
    if (joins.customer) {
        q.Add("Left outer join KundStat KSVF on (KSVF.LopNrVF = VF.LopNr) ");
        q.Add("Left outer join Kundregister KVF on (KVF.LopNr = KSVF.LopNrKund)");
    }
    if (joins.supplier) q.Add("Left outer join LevReg LRVF on (LRVF.LopNr = K.LevID)");
    // Both ends of the period are included and pasted quoted. The terminal below is pasted
    // unquoted, which is why ExportSales lets only a number through.
    q.Add("Where VF.Datum >='" + period.from + "'" + " and VF.Datum <=" + "'" + period.until + "'");
    if (!terminal.empty()) q.Add("And VF.TerminalID =" + terminal);
    if (!groups.empty()) q.Add("And (" + GroupCondition("V.Text", groups) + ")");
    q.Add("Union Select 1 as TYP, VA.LopNr as RadLopNr, VA.*, VFA.Rabatt, VGA.*, KA.*");
    if (joins.customer) q.Add(",KVA.*");
    if (joins.supplier) q.Add(", LRVA.*");
    q.Add("from Varuaterkop VA");
    q.Add("Left outer join Vargrupp VGA on (VGA.GruppID = VA.Varugrupp)");
    q.Add("Left outer join Konfektyr KA on (KA.Varukod = VA.Varukod)");
    q.Add("Left outer join VaruForsRab VFA on (VFA.ForsNr = VA.ForsNr and VFA.LopNrVF = VA.LopNr)");
    if (joins.customer) {
        q.Add("Left outer join KundStat KSVA on (KSVA.LopNrVA = VA.LopNr)");
        q.Add("Left outer join Kundregister KVA on (KVA.LopNr = KSVA.LopNrKund)");
    }
    if (joins.supplier) q.Add("Left outer join LevReg LRVA on (LRVA.LopNr = KA.LevID)");
    q.Add("Where VA.Datum >='" + period.from + "'" + " and VA.Datum <=" + "'" + period.until + "'");
    if (!terminal.empty()) q.Add("And VA.TerminalID =" + terminal);
    if (!groups.empty()) q.Add("And (" + GroupCondition("VGA.Text", groups) + ")");
    // Sorting by TYP first puts every sale before every return.
    q.Add("Order by TYP, Datum, Klockslag, ForsNr, RadLopNr");
}

// A sale amount: "0" when a column is null or not a number.
std::string SaleAmount(const ExportDefinition& def, const db::Query& row, std::string_view column,
                       std::string_view added = {}) {
    try {
        const db::Field first = row.FieldByName(column);
        // If either column is null, the result is "0" rather than the other amount alone. With
        // NettoBelopp 80 and MomsBelopp 20, Amount gets 100.
        if (first.IsNull()) return "0";
        double value = first.AsFloat();
        if (!added.empty()) {
            const db::Field second = row.FieldByName(added);
            if (second.IsNull()) return "0";
            value += second.AsFloat();
        }
        return def.Amount(value);
    } catch (const DatabaseError&) {
        return "0";
    }
}

// Holds references to locals of ExportSales, so it must not outlive that call.
struct SalesContext {
    const ExportDefinition& def;
    const ColumnLayout& layout;
    const ArticleColumns& columns;
    const Joins& joins;
    const CashRegisterValues& cashRegister;
    const std::string& terminal;  // ONLYTERMINALID
    char dateSeparator;           // the definition's, for SALESDATE and SALESTIME
};

// The catalogue's values for the current row of the sales statement.
std::vector<std::string> SalesRow(const db::Query& row, const SalesContext& c, ArticleLookups& lookup) {
    std::vector<std::string> v(SalesValueCount);
    const ColumnLayout& layout = c.layout;
    const ExportDefinition& def = c.def;
    const std::string articleCode = row.AsString("Varukod");

    // Group and supplier values are read only when the definition asks for one of them; the
    // supplier columns are selected only then.
    if (c.joins.group) GroupValues(row, layout, c.columns, v);
    if (c.joins.supplier) SupplierValues(row, def, layout, c.columns, lookup, v);
    // A line without article code has no article: its article values stay empty.
    if (!articleCode.empty()) ItemValues(row, articleCode, def, layout, c.columns, lookup, v);
    CashRegisterColumns(c.cashRegister, OrgNo, v);
    // A set ONLYTERMINALID replaces the TERMINALID from tembra.ini on every line, in line with the
    // statement's filter.
    if (!c.terminal.empty()) v[TerminalId] = c.terminal;

    const bool isReturn = row.AsInteger("TYP") == 1;
    if (layout.Configured(SaleReceiptNo)) {
        v[SaleReceiptNo] = row.AsString("ForsNr");
        if (v[SaleReceiptNo] == "-1") v[SaleReceiptNo] = "INVOICE";  // an invoiced sale has no receipt
    }
    if (layout.Configured(SaleDate))
        v[SaleDate] = FormatMomentColumn(row.FieldByName("Datum"), def.dateFormat, c.dateSeparator);
    if (layout.Configured(SaleTime))
        v[SaleTime] = FormatMomentColumn(row.FieldByName("Klockslag"), def.timeFormat, c.dateSeparator);
    if (layout.Configured(SaleQty)) {
        // Returned quantities are stored as positive numbers.
        v[SaleQty] = isReturn ? std::to_string(std::llround(-row.AsFloat("Qty"))) : row.AsString("Qty");
    }
    if (layout.Configured(SalePrice)) v[SalePrice] = SaleAmount(def, row, "NettoBelopp");
    if (layout.Configured(SalePriceVat)) v[SalePriceVat] = SaleAmount(def, row, "NettoBelopp", "MomsBelopp");
    if (layout.Configured(SaleVat)) v[SaleVat] = SaleAmount(def, row, "MomsBelopp");
    if (layout.Configured(SaleDiscount))
        v[SaleDiscount] = IsNonZeroAmount(row.AsString("Rabatt")) ? SaleAmount(def, row, "Rabatt") : "0";

    if (c.joins.customer) {
        // Each customer value is read only when it is configured; the others stay empty.
        const auto text = [&](std::size_t value, std::string_view column) {
            if (layout.Configured(value)) v[value] = row.AsString(column);
        };
        text(CustomerNo, "KundNr");
        // First and last name are joined with no blank between them.
        if (layout.Configured(CustomerName)) v[CustomerName] = row.AsString("Fornamn") + row.AsString("Efternamn");
        text(CustomerCompanyName, "Foretag");
        text(CustomerAdr1, "Adress");
        text(CustomerZipCode, "PostNr");
        text(CustomerCity, "Ort");
        text(CustomerOrgNo, "OrgNr");
        text(CustomerPhone, "Telefon");
        text(CustomerMobile, "Mobil");
        text(CustomerFax, "Fax");
        text(CustomerEmail, "EpostAdr");
        text(CustomerContact, "Referens");
        if (layout.Configured(CustomerNote)) v[CustomerNote] = def.OneField(row.AsString("Notering"));
        text(CustomerBonusCard, "BonusKortID");
    }
    return v;
}

// ONLYTERMINALID is pasted into the statement as a number.
bool IsTerminalNumber(std::string_view text) {
    // One leading minus is allowed, and at most nine digits keeps the number within a 32-bit int.
    // So "-12" passes, while "-", "1e3" and "1234567890" do not.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.size() <= 9 && IsAllDigits(text);
}

}  // namespace

void ExportSales(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                 const std::string& outputPath, const std::string& fromDate, const std::string& untilDate) {
    SalesPeriod period;
    const std::optional<ExportDefinition> definition =
        ReadDefinitionAndPeriod(window, hostDirectory, definitionName, fromDate, untilDate, period);
    if (!definition) return;
    const ExportDefinition& def = *definition;
    const ColumnLayout layout(def, SalesCatalogue(), kSalesColumnCount);
    const std::string groups = def.Setting("GENERAL", "SALE_ITEMGROUP");
    const std::string terminal = def.Setting("CASHREGISTER", "ONLYTERMINALID");
    // This is checked before the statement is built, because the terminal goes into it unquoted. A
    // refused value ends the export with a warning and writes no file.
    if (!terminal.empty() && !IsTerminalNumber(terminal)) {
        window.ShowFailure(ui::MessageKind::Warning, "Export: " + definitionName +
                                                         " ONLYTERMINALID must be a terminal number, not \"" + terminal +
                                                         "\"; please check exportfile: " + def.path);
        return;
    }
    // Each flag is true when any value in its catalogue range has a column.
    const Joins joins{AnyConfigured(layout, GroupText, GroupMargin),
                      AnyConfigured(layout, SupplierNo, SupplierInsurance),
                      AnyConfigured(layout, CustomerNo, CustomerBonusCard)};
    // With a customer the supplier's columns of the same names come after the customer's.
    const ArticleColumns columns{"Pris", "Pris_1", "TransSREG_1", joins.customer ? "_1" : ""};
    // Read before the change to '-' below, so SALESDATE and SALESTIME keep the definition's
    // separator.
    const char dateSeparator = Regional().dateSeparator;  // as the definition set it
    const db::DateTime started = LocalNow();

    std::vector<std::string> lines;
    if (!def.header.empty()) lines.push_back(def.header);
    try {
        const CashRegisterValues cashRegister = ReadCashRegisterValues(window, def, started);
        db::Query& q = window.qu_Details;
        BuildSalesStatement(q, period, terminal, groups, joins);
        db::DumpSql(q);
        q.Open();

        // Dates read while the rows are processed come with "-"; it stays so afterwards.
        if (!q.Eof()) Regional().dateSeparator = '-';
        const SalesContext context{def, layout, columns, joins, cashRegister, terminal, dateSeparator};
        ArticleLookups lookup(window.qu_Slask, def);
        const std::string rowCount = std::to_string(q.RecordCount());
        for (int n = 1; !q.Eof(); ++n, q.Next()) {
            window.ShowProgress("Exporting sales data: " + std::to_string(n) + "/" + rowCount);
            lines.push_back(LayoutLine(def, layout, SalesRow(q, context, lookup)));
        }
        q.Close();
        WriteLinesCrLf(outputPath, lines);
    } catch (const std::exception& e) {
        ShowExportError(window, e);
    }
}

}  // namespace vandrel::flatfile
