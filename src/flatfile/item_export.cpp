#include "flatfile/item_export.h"

#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/output_file.h"
#include "common/text.h"
#include "flatfile/cash_register.h"
#include "flatfile/date_pattern.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"

namespace vandrel::flatfile {
namespace {

// The item export's values in catalogue order: the order decides which value wins when two
// share a column number.
enum ItemValue : std::size_t {
    GroupText, GroupVat, GroupVatAccount, GroupCostAccount, GroupSaleAccount, GroupProjectResult,
    GroupStockAccount, GroupMakro, GroupMargin,
    SupplierNo, SupplierName, SupplierAdr1, SupplierAdr2, SupplierZipCode, SupplierCity, SupplierOrgNo,
    SupplierPhone, SupplierFax, SupplierEmail, SupplierContact, SupplierNote, SupplierCustNo,
    SupplierCurrency, SupplierSurcharge, SupplierInsurance,
    PurchasePrice, SalesPrice, Description, ItemNo, CatNo, Insurance, Barcode, AlternativeBarcodes,
    Stock, DecStock, OrderQty, OrderPoint, Unit,
    FreeField1, FreeField2, FreeField3, FreeField4, FreeField5, FreeField6, FreeField7, FreeField8, FreeField9,
    Label, ContentDecl, Information, SoldQty, RefundQty, LastChanged, Created, RequireId, MaxDiscount,
    OrgNo, CompanyName, ExportId, TerminalId, ExportDate, ExportTime,
    ItemValueCount
};

constexpr DefinitionKey kItemCatalogue[] = {
    {"ITEMGROUP", "TEXT"}, {"ITEMGROUP", "VAT"}, {"ITEMGROUP", "VATACCOUNT"}, {"ITEMGROUP", "COSTACCOUNT"},
    {"ITEMGROUP", "SALEACCOUNT"}, {"ITEMGROUP", "PROJECTRESULT"}, {"ITEMGROUP", "STOCKACCOUNT"},
    {"ITEMGROUP", "MAKRO"}, {"ITEMGROUP", "MARGIN"},
    {"SUPPLIER", "NO"}, {"SUPPLIER", "NAME"}, {"SUPPLIER", "ADR1"}, {"SUPPLIER", "ADR2"}, {"SUPPLIER", "ZIPCODE"},
    {"SUPPLIER", "CITY"}, {"SUPPLIER", "ORGNO"}, {"SUPPLIER", "PHONE"}, {"SUPPLIER", "FAX"}, {"SUPPLIER", "EMAIL"},
    {"SUPPLIER", "CONTACT"}, {"SUPPLIER", "NOTE"}, {"SUPPLIER", "CUSTNO"}, {"SUPPLIER", "CURRENCY"},
    {"SUPPLIER", "SURCHARGE"}, {"SUPPLIER", "INSURANCE"},
    {"ITEM", "PURCHASEPRICE"}, {"ITEM", "SALESPRICE"}, {"ITEM", "DESCRIPTION"}, {"ITEM", "ITEMNO"},
    {"ITEM", "CATNO"}, {"ITEM", "INSURANCE"}, {"ITEM", "BARCODE"}, {"ITEM", "ALTERNATIVEBARCODES"},
    {"ITEM", "STOCK"}, {"ITEM", "DECSTOCK"}, {"ITEM", "ORDERQTY"}, {"ITEM", "ORDERPOINT"}, {"ITEM", "UNIT"},
    {"ITEM", "FREEFIELD1"}, {"ITEM", "FREEFIELD2"}, {"ITEM", "FREEFIELD3"}, {"ITEM", "FREEFIELD4"},
    {"ITEM", "FREEFIELD5"}, {"ITEM", "FREEFIELD6"}, {"ITEM", "FREEFIELD7"}, {"ITEM", "FREEFIELD8"},
    {"ITEM", "FREEFIELD9"},
    {"ITEM", "LABEL"}, {"ITEM", "CONTENTDECL"}, {"ITEM", "INFORMATION"}, {"ITEM", "SOLDQTY"},
    {"ITEM", "REFUNDQTY"}, {"ITEM", "LASTCHANGED"}, {"ITEM", "CREATED"}, {"ITEM", "REQUIREID"},
    {"ITEM", "MAXDISCOUNT"},
    {"CASHREGISTER", "ORGNO"}, {"CASHREGISTER", "COMPANYNAME"}, {"CASHREGISTER", "EXPORTID"},
    {"CASHREGISTER", "TERMINALID"}, {"CASHREGISTER", "EXPORTDATE"}, {"CASHREGISTER", "EXPORTTIME"},
};
static_assert(std::size(kItemCatalogue) == ItemValueCount);

constexpr int kItemColumnCount = 63;

// A price or discount column: 0 when it is null or not a number. A missing column is an error.
double AmountOrZero(const db::Query& row, std::string_view column) {
    const db::Field field = row.FieldByName(column);
    try {
        return field.AsFloat();
    } catch (const DatabaseError&) {
        return 0;
    }
}

// The lookups below run on qu_Slask, one statement each, closed after use. Failures the
// export absorbs are caught where they happen; all others end the export.
class ItemLookups {
public:
    ItemLookups(db::Query& slask, const ExportDefinition& definition) : q_(slask), def_(definition) {}

    // The supplier's surcharge from LevRegMarginal; empty when there is none.
    std::string SupplierSurcharge(const std::string& supplierNumber) {
        // Pasted as a number: a supplier number that is not one cannot have a surcharge row.
        if (!IsWholeNumber(supplierNumber)) return "";
        OpenStatement(q_, {"Select Count(*) Antal from LevRegMarginal where LopNrLevReg = " + supplierNumber});
        const bool hasRow = q_.AsInteger("Antal") > 0;
        q_.Close();
        if (!hasRow) return "";
        OpenStatement(q_, {"Select Marginal from LevRegMarginal where LopNrLevReg = " + supplierNumber});
        std::string surcharge = q_.AsString("Marginal");
        q_.Close();
        return surcharge;
    }

    // Every alternative barcode followed by the barcode separator, the last one included.
    std::string AlternativeBarcodes(const std::string& articleCode) {
        OpenStatement(q_, {"Select * from KonfektyrBarcode where Varukod='" + SqlEscape(articleCode) + "'"});
        std::string barcodes;
        for (; !q_.Eof(); q_.Next()) barcodes += q_.AsString("Streckkod") + def_.barcodeSeparator;
        q_.Close();
        return barcodes;
    }

    // The decimal stock; without a usable decimal-stock row the article's whole stock.
    double DecimalStock(const std::string& articleCode, const db::Query& row) {
        try {
            OpenStatement(q_, {"SELECT Saldo from KonfektyrDecSaldo where Varukod = '" + SqlEscape(articleCode) + "'"});
            const bool usable = !q_.Eof() && !q_.FieldByName("Saldo").IsNull();
            const double saldo = usable ? q_.AsFloat("Saldo") : 0;
            q_.Close();
            if (usable) return saldo;
        } catch (const Error&) {
            q_.Close();
        }
        try {
            return row.AsFloat("LagerSaldo");
        } catch (const Error&) {
            return 0;
        }
    }

    // FriFalt5 to FriFalt9 of KonfektyrExtra; all five empty when a column cannot be read.
    void ExtraFields(const std::string& articleCode, std::vector<std::string>& values) {
        OpenStatement(q_, {"Select * from KonfektyrExtra where Varukod='" + SqlEscape(articleCode) + "'"});
        try {
            std::vector<std::string> fields;
            for (const char* column : {"FriFalt5", "FriFalt6", "FriFalt7", "FriFalt8", "FriFalt9"})
                fields.push_back(q_.AsString(column));
            for (std::size_t i = 0; i < fields.size(); ++i) values[FreeField5 + i] = fields[i];
        } catch (const Error&) {
            for (std::size_t i = FreeField5; i <= FreeField9; ++i) values[i].clear();
        }
        q_.Close();
    }

    // A note-like text of one article (information, content declaration): empty when the
    // column cannot be read, kept to one field.
    std::string ArticleNote(const std::string& table, const std::string& column, const std::string& articleCode) {
        OpenStatement(q_, {"Select * from " + table + " where Varukod='" + SqlEscape(articleCode) + "'"});
        std::string text;
        try {
            text = q_.AsString(column);
        } catch (const Error&) {
        }
        q_.Close();
        return def_.OneField(text);
    }

    // Sold and returned quantities: decimal-quantity lines are counted from their decimal
    // rows, the others from their whole quantity. A part that fails or reads null adds nothing.
    double SoldQuantity(const std::string& articleCode) {
        const std::string code = SqlEscape(articleCode);
        return QuantityPart({"SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVf in (Select LopNr from "
                             "Varuforsalj Where varukod='" + code + "')"}) +
               QuantityPart({"SELECT IsNull(Sum(Qty),0) Antal  from VaruForsalj where varukod='" + code + "'",
                             "And (Select Count(*) from VaruForsDecimal where LopNrVf = Varuforsalj.LopNr)=0"});
    }
    double ReturnedQuantity(const std::string& articleCode) {
        const std::string code = SqlEscape(articleCode);
        return QuantityPart({"SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVa in (Select LopNr from "
                             "VaruAterkop Where varukod='" + code + "')"}) +
               QuantityPart({"SELECT IsNull(Sum(Qty),0) Antal  from VaruAterkop where varukod='" + code + "'",
                             "And (Select Count(*) from VaruForsDecimal where LopNrVa = VaruAterkop.LopNr)=0"});
    }

    // The article's price label; empty when it cannot be read.
    std::string PriceLabel(const std::string& articleCode) {
        std::string label;
        try {
            OpenStatement(q_, {"SELECT PrisLapp from PrisLappKonfektyr where Varukod = '" + SqlEscape(articleCode) + "'"});
            label = q_.AsString("PrisLapp");
        } catch (const Error&) {
        }
        q_.Close();
        return label;
    }

    // Last change and creation dates from Konfektyr_Andrad (both empty without a row).
    void ChangeHistory(const std::string& articleCode, std::string& lastChanged, std::string& created) {
        lastChanged.clear();
        created.clear();
        const std::string code = SqlEscape(articleCode);
        OpenStatement(q_, {"Select Count(*) Antal from Konfektyr_Andrad where Varukod='" + code + "'"});
        const bool hasRow = q_.AsInteger("Antal") > 0;
        q_.Close();
        if (!hasRow) return;
        OpenStatement(q_, {"Select * from Konfektyr_Andrad where Varukod='" + code + "'"});
        lastChanged = q_.AsString("datum_andrad");
        created = q_.AsString("datum");
        q_.Close();
    }

private:
    static bool IsWholeNumber(std::string_view text) {
        if (!text.empty() && text.front() == '-') text.remove_prefix(1);
        return !text.empty() && IsAllDigits(text);
    }

    double QuantityPart(std::initializer_list<std::string> statement) {
        double part = 0;
        try {
            OpenStatement(q_, statement);
            if (!q_.FieldByName("Antal").IsNull()) part = q_.AsFloat("Antal");
        } catch (const Error&) {
        }
        q_.Close();
        return part;
    }

    db::Query& q_;
    const ExportDefinition& def_;
};

// "ValutaKurs" of the supplier holds its insurance company as a number.
std::string InsuranceCompany(const std::string& code) {
    if (code == "0") return "";
    if (code == "2") return "SOLID";
    if (code == "3") return "HUSQVARNA";
    return code;
}

// The catalogue's values for the current row of the item query.
std::vector<std::string> ItemRow(const db::Query& row, const ExportDefinition& def, const ColumnLayout& layout,
                                 ItemLookups& lookup, const CashRegisterValues& cashRegister) {
    std::vector<std::string> v(ItemValueCount);
    auto textIfConfigured = [&](ItemValue value, const char* column) {
        if (layout.Configured(value)) v[value] = row.AsString(column);
    };
    const std::string articleCode = row.AsString("Varukod");

    v[GroupText] = row.AsString("Text");
    v[GroupVat] = row.AsString("Moms");
    v[GroupVatAccount] = row.AsString("Konto");
    v[GroupCostAccount] = row.AsString("Pris_1");  // the item group's "Pris", second of the result
    v[GroupSaleAccount] = row.AsString("IKonto");
    v[GroupProjectResult] = row.AsString("FKonto");
    v[GroupStockAccount] = row.AsString("LKONTO");
    v[GroupMakro] = row.AsString("Makro");
    v[GroupMargin] = row.AsString("Marginal");

    textIfConfigured(SupplierNo, "Nr");
    textIfConfigured(SupplierName, "Namn");
    textIfConfigured(SupplierAdr1, "Adress1");
    textIfConfigured(SupplierAdr2, "Adress2");
    textIfConfigured(SupplierZipCode, "PostNr");
    textIfConfigured(SupplierCity, "Ort");
    textIfConfigured(SupplierOrgNo, "OrgNr");
    textIfConfigured(SupplierPhone, "Telefon");
    textIfConfigured(SupplierFax, "Fax");
    textIfConfigured(SupplierEmail, "Epost");
    textIfConfigured(SupplierContact, "Kontakt");
    if (layout.Configured(SupplierNote)) v[SupplierNote] = def.OneField(row.AsString("Notering"));
    v[SupplierCustNo] = row.AsString("Adress");
    v[SupplierCurrency] = row.AsString("Valuta");
    // The supplier's running number is the article's LevID (the join's L.LopNr=K.LevID); the
    // plain "LopNr" of this result is the article's own, which names another supplier.
    if (layout.Configured(SupplierSurcharge)) v[SupplierSurcharge] = lookup.SupplierSurcharge(row.AsString("LevID"));
    v[SupplierInsurance] = InsuranceCompany(row.AsString("ValutaKurs"));

    v[PurchasePrice] = def.Amount(AmountOrZero(row, "InPris"));
    v[SalesPrice] = def.Amount(AmountOrZero(row, "Pris"));
    v[Description] = row.AsString("VaruBeskrivning");
    v[ItemNo] = row.AsString("ArtikelNr");
    v[CatNo] = row.AsString("KatalogNr");
    v[Insurance] = def.Flag(row.AsString("TransSREG"));
    v[Barcode] = row.AsString("Streckkod");
    if (layout.Configured(AlternativeBarcodes)) v[AlternativeBarcodes] = lookup.AlternativeBarcodes(articleCode);
    v[Stock] = row.AsString("Lagersaldo");
    if (layout.Configured(DecStock)) v[DecStock] = def.Amount(lookup.DecimalStock(articleCode, row));
    v[OrderQty] = row.AsString("BestKvant");
    v[OrderPoint] = row.AsString("BestPunkt");
    v[Unit] = row.AsString("Enhet");
    v[FreeField1] = row.AsString("FriFalt1");
    v[FreeField2] = row.AsString("FriFalt2");
    v[FreeField3] = row.AsString("FriFalt3");
    v[FreeField4] = row.AsString("FriFalt4");

    // The article's further lookups run only for definitions that use the extra fields.
    const bool extraFieldsUsed = layout.Configured(FreeField5) || layout.Configured(FreeField6) ||
                                 layout.Configured(FreeField7) || layout.Configured(FreeField8) ||
                                 layout.Configured(FreeField9);
    if (extraFieldsUsed) {
        lookup.ExtraFields(articleCode, v);
        if (layout.Configured(Information))
            v[Information] = lookup.ArticleNote("KonfektyrUpplys", "Upplysning", articleCode);
        if (layout.Configured(ContentDecl))
            v[ContentDecl] = lookup.ArticleNote("KonfektyrInnehall", "Info", articleCode);
        if (layout.Configured(SoldQty))
            v[SoldQty] = def.Amount(lookup.SoldQuantity(articleCode));
        if (layout.Configured(RefundQty))
            v[RefundQty] = def.Amount(lookup.ReturnedQuantity(articleCode));
        if (layout.Configured(Label)) v[Label] = lookup.PriceLabel(articleCode);
    }

    // Identification and discount limit belong to the change-history columns.
    if (layout.Configured(LastChanged) || layout.Configured(Created)) {
        lookup.ChangeHistory(articleCode, v[LastChanged], v[Created]);
        if (!layout.Configured(LastChanged)) v[LastChanged].clear();
        if (!layout.Configured(Created)) v[Created].clear();
        v[RequireId] = def.Flag(row.AsString("KravLeg"));
        double maxDiscount = 0;
        try {
            maxDiscount = AmountOrZero(row, "PPris");
        } catch (const Error&) {
        }
        v[MaxDiscount] = def.Amount(maxDiscount);
    }

    v[OrgNo] = cashRegister.orgNo;
    v[CompanyName] = cashRegister.companyName;
    v[ExportId] = cashRegister.exportId;
    v[TerminalId] = cashRegister.terminalId;
    v[ExportDate] = cashRegister.exportDate;
    v[ExportTime] = cashRegister.exportTime;
    return v;
}

}  // namespace

void ExportItems(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                 const std::string& outputPath) {
    const std::optional<ExportDefinition> definition = ReadDefinition(window, hostDirectory, definitionName);
    if (!definition) return;
    const ExportDefinition& def = *definition;
    const ColumnLayout layout(def, kItemCatalogue, kItemColumnCount);
    const std::string supplierCode = def.Setting("GENERAL", "SUPPLIER_CODE");
    const db::DateTime started = LocalNow();

    std::vector<std::string> lines;
    if (!def.header.empty()) lines.push_back(def.header);
    try {
        const CashRegisterValues cashRegister = ReadCashRegisterValues(window, def, started);

        db::Query& q = window.qu_Details;
        q.Close();
        q.Clear();
        q.Add("select * from konfektyr k, vargrupp v, Levreg L where v.gruppid=k.varugrupp and L.LopNr=K.LevID");
        // Articles without a VAT code belong to the register too; "= null" would never hold.
        q.Add("and (k.momskod <> -1 or k.momskod is null) ");
        if (!supplierCode.empty()) q.Add("and L.notering Like('%" + SqlEscape(supplierCode) + "%')");
        q.Add("order by k.Varugrupp, k.varukod, k.Varubeskrivning");
        db::DumpSql(q);
        q.Open();

        ItemLookups lookup(window.qu_Slask, def);
        const std::string rowCount = std::to_string(q.RecordCount());
        for (int n = 1; !q.Eof(); ++n, q.Next()) {
            window.ShowProgress("Exporting item data: " + std::to_string(n) + "/" + rowCount);
            lines.push_back(LayoutLine(def, layout, ItemRow(q, def, layout, lookup, cashRegister)));
        }
        q.Close();
        WriteLinesCrLf(outputPath, lines);
    } catch (const std::exception& e) {
        ShowExportError(window, e);
    }
}

}  // namespace vandrel::flatfile
