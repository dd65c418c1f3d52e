#include "flatfile/sales_per_day_export.h"

#include <cmath>
#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/output_file.h"
#include "common/regional.h"
#include "common/text.h"
#include "flatfile/cash_register.h"
#include "flatfile/date_pattern.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"
#include "flatfile/sales_period.h"

namespace vandrel::flatfile {
namespace {

enum DayValue : std::size_t {
    GroupText, GroupVat, GroupVatAccount, GroupCostAccount, GroupSaleAccount, GroupProjectResult,
    GroupStockAccount, GroupMakro, GroupMargin,
    SupplierNo, SupplierName, SupplierAdr1, SupplierAdr2, SupplierZipCode, SupplierCity, SupplierOrgNo,
    SupplierPhone, SupplierFax, SupplierEmail, SupplierContact, SupplierNote, SupplierCustNo, SupplierCurrency,
    Brutto, Netto, Moms, Date,
    OrgNo, CompanyName, ExportId, TerminalId, ExportDate, ExportTime,
    DayValueCount
};

// Each value's key, what the statement selects for it, and the column it is read from.
struct DayColumn {
    DefinitionKey key;
    const char* selected;  // nullptr: not selected
    const char* column;    // nullptr: computed or not read
};

constexpr DayColumn kDayColumns[] = {
    {{"ITEMGROUP", "TEXT"}, " V.Text", "Text"},
    {{"ITEMGROUP", "VAT"}, "V.Moms", "Moms"},
    {{"ITEMGROUP", "VATACCOUNT"}, "V.Konto", "Konto"},
    {{"ITEMGROUP", "COSTACCOUNT"}, "V.Pris", "Pris"},
    {{"ITEMGROUP", "SALEACCOUNT"}, "V.IKonto", "IKonto"},
    {{"ITEMGROUP", "PROJECTRESULT"}, "V.FKonto", "FKonto"},
    {{"ITEMGROUP", "STOCKACCOUNT"}, "V.LKONTO", "LKONTO"},
    {{"ITEMGROUP", "MAKRO"}, nullptr, nullptr},  // always empty
    {{"ITEMGROUP", "MARGIN"}, "V.Marginal", "Marginal"},
    {{"SUPPLIER", "NO"}, "L.Nr", "Nr"},
    {{"SUPPLIER", "NAME"}, " L.Namn", "Namn"},
    {{"SUPPLIER", "ADR1"}, "L.Adress1", "Adress1"},
    {{"SUPPLIER", "ADR2"}, "L.Adress2", "Adress2"},
    {{"SUPPLIER", "ZIPCODE"}, "L.PostNr", "PostNr"},
    {{"SUPPLIER", "CITY"}, "L.Ort", "Ort"},
    {{"SUPPLIER", "ORGNO"}, "L.OrgNr", "OrgNr"},
    {{"SUPPLIER", "PHONE"}, "L.TELEFON", "Telefon"},
    {{"SUPPLIER", "FAX"}, "L.FAX", "Fax"},
    {{"SUPPLIER", "EMAIL"}, "L.EPOST", "Epost"},
    {{"SUPPLIER", "CONTACT"}, "L.KONTAKT", "Kontakt"},
    {{"SUPPLIER", "NOTE"}, "L.Notering", "Notering"},
    {{"SUPPLIER", "CUSTNO"}, "L.Adress", "Adress"},
    {{"SUPPLIER", "CURRENCY"}, "L.Valuta", "Valuta"},
    {{"SALESPERDAY", "BRUTTO"}, nullptr, nullptr},
    {{"SALESPERDAY", "NETTO"}, nullptr, nullptr},
    {{"SALESPERDAY", "MOMS"}, nullptr, nullptr},
    {{"SALESPERDAY", "DATE"}, "F.Datum", "Datum"},
    {{"CASHREGISTER", "ORGNO"}, nullptr, nullptr},
    {{"CASHREGISTER", "COMPANYNAME"}, nullptr, nullptr},
    {{"CASHREGISTER", "EXPORTID"}, nullptr, nullptr},
    {{"CASHREGISTER", "TERMINALID"}, nullptr, nullptr},
    {{"CASHREGISTER", "EXPORTDATE"}, nullptr, nullptr},
    {{"CASHREGISTER", "EXPORTTIME"}, nullptr, nullptr},
};
static_assert(std::size(kDayColumns) == DayValueCount);

const std::vector<DefinitionKey>& DayCatalogue() {
    static const std::vector<DefinitionKey> catalogue = [] {
        std::vector<DefinitionKey> keys;
        for (const DayColumn& c : kDayColumns) keys.push_back(c.key);
        return keys;
    }();
    return catalogue;
}

constexpr int kDayColumnCount = 35;

// The supplier list follows the name first, then the rest in this order.
constexpr DayValue kSupplierListOrder[] = {
    SupplierName, SupplierNo, SupplierAdr1, SupplierAdr2, SupplierCity, SupplierZipCode, SupplierOrgNo,
    SupplierPhone, SupplierFax, SupplierEmail, SupplierContact, SupplierNote, SupplierCustNo, SupplierCurrency,
};

// The select entries of the configured values, joined by ",".
template <typename Values>
std::string SelectList(const ColumnLayout& layout, const Values& values) {
    std::string list;
    for (const std::size_t value : values) {
        if (!layout.Configured(value) || !kDayColumns[value].selected) continue;
        if (!list.empty()) list += ",";
        list += kDayColumns[value].selected;
    }
    return list;
}

// The lines of the period as the row source "F" (Varugrupp, Varukod, Datum, NettoRad,
// MomsRad): every sold line with its amounts times its quantity, every returned line with
// them negated. Summing F per day and key counts each day's sales once and subtracts that
// day's returns once; a day and key with returns only gives a negative line.
void AddPeriodLines(db::Query& q, const SalesPeriod& period, bool includeInvoices, const std::string& on) {
    const std::string where = " where Datum >= '" + period.from + "' and Datum <= '" + period.until + "'" +
                              (includeInvoices ? "" : " and ForsNr <> -1");
    q.Add("Join (Select Varugrupp, Varukod, Datum, NettoBelopp*Qty as NettoRad, MomsBelopp*Qty as MomsRad"
          " from Varuforsalj" + where);
    q.Add(" Union All Select Varugrupp, Varukod, Datum, -(NettoBelopp*Qty), -(MomsBelopp*Qty)"
          " from Varuaterkop" + where + ") F");
    q.Add("on (" + on + ")");
}

// The statement of the values the definition asks for: per day and item group, per day and
// supplier, or per day, item group and supplier. The selected columns, their names and the
// order are those of the host's day totals; the sums come from AddPeriodLines.
void BuildDayStatement(db::Query& q, const std::string& groupList, const std::string& supplierList,
                       const SalesPeriod& period, bool includeInvoices) {
    const std::string sums = ", Sum(F.NettoRad) Netto, Sum(F.MomsRad) Moms, F.Datum from ";
    q.Close();
    q.Clear();
    if (supplierList.empty()) {
        q.Add("select V.GruppID, " + groupList + sums + "Vargrupp V");
        AddPeriodLines(q, period, includeInvoices, "F.Varugrupp = V.GruppID");
        q.Add("group by V.GruppID, " + groupList + ", F.Datum");
        q.Add("order by F.Datum, V.Text, Netto");
    } else if (!groupList.empty()) {
        q.Add("select V.GruppID, " + groupList + ", " + supplierList + sums + "Vargrupp V");
        AddPeriodLines(q, period, includeInvoices, "F.Varugrupp = V.GruppID");
        q.Add("left outer Join Konfektyr K on(K.Varukod = F.Varukod)");
        q.Add("left outer Join LevReg L on (L.LopNr = K.LevID)");
        q.Add("group by V.GruppID, " + groupList + ", " + supplierList + ", F.Datum");
        q.Add("order by F.Datum, V.Text, Netto");
    } else {
        q.Add("select " + supplierList + sums + "LevReg L");
        q.Add("Join Konfektyr K on(K.LevID = L.LopNr)");
        AddPeriodLines(q, period, includeInvoices, "F.Varukod=K.Varukod");
        q.Add("group by " + supplierList + ", F.Datum");
        q.Add("order by F.Datum, L.Namn, Netto");
    }
}

}  // namespace

void ExportSalesPerDay(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                       const std::string& outputPath, const std::string& fromDate, const std::string& untilDate) {
    SalesPeriod period;
    const std::optional<ExportDefinition> definition =
        ReadDefinitionAndPeriod(window, hostDirectory, definitionName, fromDate, untilDate, period);
    if (!definition) return;
    const ExportDefinition& def = *definition;
    const ColumnLayout layout(def, DayCatalogue(), kDayColumnCount);
    if (!layout.Configured(Date)) {
        window.ShowFailure(ui::MessageKind::Warning, "You must include field DATE in [SALESPERDAY]");
        return;
    }
    const bool includeInvoices = def.Setting("SALESPERDAY", "INCLUDEINVOICE", "J") != "N";
    const char dateSeparator = Regional().dateSeparator;  // as the definition set it
    const db::DateTime started = LocalNow();

    std::vector<std::string> lines;
    if (!def.header.empty()) lines.push_back(def.header);
    try {
        const CashRegisterValues cashRegister = ReadCashRegisterValues(window, def, started);
        const std::string groupList = SelectList(layout, std::initializer_list<std::size_t>{
            GroupText, GroupVat, GroupVatAccount, GroupCostAccount, GroupSaleAccount, GroupProjectResult,
            GroupStockAccount, GroupMakro, GroupMargin});
        const std::string supplierList = SelectList(layout, kSupplierListOrder);
        const bool groupFlag = AnyConfigured(layout, GroupText, GroupMargin);
        if (!groupFlag && supplierList.empty())
            throw InputError("The definition has no item group or supplier value to total the days by");
        if (groupFlag && groupList.empty())  // MAKRO is never selected
            throw InputError("The definition has no item group value to total the days by but MAKRO, "
                             "which is always empty");

        db::Query& q = window.qu_Details;
        BuildDayStatement(q, groupList, supplierList, period, includeInvoices);
        db::DumpSql(q);
        q.Open();

        if (!q.Eof()) Regional().dateSeparator = '-';
        // With the item group's VAT rate selected, the VAT sum is the second "Moms".
        const char* const vatSum = layout.Configured(GroupVat) ? "Moms_1" : "Moms";
        const std::string rowCount = std::to_string(q.RecordCount());
        for (int n = 1; !q.Eof(); ++n, q.Next()) {
            window.ShowProgress("Exporting sales per day data: " + std::to_string(n) + "/" + rowCount);
            std::vector<std::string> v(DayValueCount);
            try {
                // A group value that cannot be read ends the group values of the row quietly.
                for (std::size_t i = GroupText; i <= GroupMargin; ++i)
                    if (layout.Configured(i) && kDayColumns[i].column) v[i] = q.AsString(kDayColumns[i].column);
            } catch (const DatabaseError&) {
            }
            for (std::size_t i = SupplierNo; i <= SupplierCurrency; ++i)
                if (layout.Configured(i)) v[i] = q.AsString(kDayColumns[i].column);
            if (layout.Configured(SupplierNote)) v[SupplierNote] = def.OneField(v[SupplierNote]);
            v[Date] = FormatMomentColumn(q.FieldByName("Datum"), def.dateFormat, dateSeparator);
            // A null sum counts 0; a null VAT sum adds nothing to the gross value.
            const double net = MoneySum(q.AsFloat("Netto"));
            const double vat = MoneySum(q.AsFloat(vatSum));
            if (layout.Configured(Brutto)) v[Brutto] = def.Amount(net + vat);
            if (layout.Configured(Netto)) v[Netto] = def.Amount(net);
            if (layout.Configured(Moms)) v[Moms] = def.Amount(vat);
            CashRegisterColumns(cashRegister, OrgNo, v);
            lines.push_back(LayoutLine(def, layout, v));
        }
        q.Close();
        WriteLinesCrLf(outputPath, lines);
    } catch (const std::exception& e) {
        ShowExportError(window, e);
    }
}

}  // namespace vandrel::flatfile
