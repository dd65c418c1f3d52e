/*
 * Fills the article part of an export's value vector from one joined result row, and runs the
 * extra per-article queries that some values need. kArticleCatalogue gives each ArticleValue index
 * its definition key. GroupValues, SupplierValues and ItemValues write only the values the
 * ColumnLayout configures, reading plain columns through ConfiguredReader. Derived values go
 * through ArticleLookups, whose methods all reuse the one query q_ and close it after each
 * statement, so they must run one at a time. Lookups whose failures the exports tolerate return
 * empty or zero instead of throwing.
 */
#include "flatfile/article_values.h"

#include "common/errors.h"
#include "common/text.h"

namespace vandrel::flatfile {

// The order must match ArticleValue: entry i is the key of value i.
const DefinitionKey kArticleCatalogue[ArticleValueCount] = {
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

double AmountOrZero(const db::Query& row, std::string_view column) {
    // FieldByName runs outside the try, so only a DatabaseError from AsFloat becomes 0; whatever
    // the column lookup throws passes on to the caller.
    const db::Field field = row.FieldByName(column);
    try {
        return field.AsFloat();
    } catch (const DatabaseError&) {
        return 0;
    }
}

namespace {

bool IsWholeNumber(std::string_view text) {
    // A single leading minus is allowed: "-12" and "7" pass, while "-" and "" fail.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && IsAllDigits(text);
}

// "ValutaKurs" of the supplier holds its insurance company as a number.
std::string InsuranceCompany(const std::string& code) {
    // "0" means none and gives an empty text; codes without a name here, such as "1", are passed
    // through unchanged.
    if (code == "0") return "";
    if (code == "2") return "SOLID";
    if (code == "3") return "HUSQVARNA";
    return code;
}

}  // namespace

// ---- Lookups ----------------------------------------------------------------------------

// The supplier's surcharge from LevRegMarginal; empty when there is none.
std::string ArticleLookups::SupplierSurcharge(const std::string& supplierNumber) {
    // Pasted as a number: a supplier number that is not one (or none at all) cannot have a
    // surcharge row.
    if (!IsWholeNumber(supplierNumber)) return "";
    // The number goes into the SQL unquoted, as the whole-number check above allows. The count
    // comes first, so a supplier without a row returns empty rather than reading Marginal from an
    // empty result.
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
std::string ArticleLookups::AlternativeBarcodes(const std::string& articleCode) {
    OpenStatement(q_, {"Select * from KonfektyrBarcode where Varukod='" + SqlEscape(articleCode) + "'"});
    std::string barcodes;
    // With two barcodes 111 and 222 and separator ";" the result is "111;222;"; with no rows it is
    // empty.
    for (; !q_.Eof(); q_.Next()) barcodes += q_.AsString("Streckkod") + def_.barcodeSeparator;
    q_.Close();
    return barcodes;
}

// The decimal stock; without a usable decimal-stock row the article's whole stock.
double ArticleLookups::DecimalStock(const std::string& articleCode, const db::Query& row) {
    try {
        // Any Error from opening or reading the decimal row closes the query and falls through to
        // the whole stock, as does a missing row or a null Saldo.
        OpenStatement(q_, {"SELECT Saldo from KonfektyrDecSaldo where Varukod = '" + SqlEscape(articleCode) + "'"});
        const bool usable = !q_.Eof() && !q_.FieldByName("Saldo").IsNull();
        const double saldo = usable ? q_.AsFloat("Saldo") : 0;
        q_.Close();
        if (usable) return saldo;
    } catch (const Error&) {
        q_.Close();
    }
    try {
        // A failure reading LagerSaldo from the main row gives 0 rather than ending the export.
        return row.AsFloat("LagerSaldo");
    } catch (const Error&) {
        return 0;
    }
}

// FriFalt5 to FriFalt9 of KonfektyrExtra; all five empty when a column cannot be read.
void ArticleLookups::ExtraFields(const std::string& articleCode, std::vector<std::string>& values) {
    // OpenStatement is outside the try, so a failing query still ends the export; only reading the
    // columns is absorbed.
    OpenStatement(q_, {"Select * from KonfektyrExtra where Varukod='" + SqlEscape(articleCode) + "'"});
    try {
        // All five columns are read before any is stored, so a column failing part-way leaves no
        // mix of old and new values. The values vector must reach FreeField9.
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
std::string ArticleLookups::ArticleNote(const std::string& table, const std::string& column,
                                        const std::string& articleCode) {
    // An Error reading the column leaves the text empty, but a failing OpenStatement is not caught
    // here.
    OpenStatement(q_, {"Select * from " + table + " where Varukod='" + SqlEscape(articleCode) + "'"});
    std::string text;
    try {
        text = q_.AsString(column);
    } catch (const Error&) {
    }
    q_.Close();
    return def_.OneField(text);
}

// Sold and returned quantities: decimal-quantity lines are counted from their decimal rows,
// the others from their whole quantity. A part that fails or reads null adds nothing.
double ArticleLookups::SoldQuantity(const std::string& articleCode) {
    const std::string code = SqlEscape(articleCode);
    // Each sale line is counted once. The first part sums the decimal rows of the lines that have
    // them, and the second sums Qty only for lines with no decimal row. For example, a line of Qty
    // 1 with decimal rows summing 0.5 and a line of Qty 2 without any give 0.5 + 2 = 2.5.
    return QuantityPart({"SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVf in (Select LopNr from "
                         "Varuforsalj Where varukod='" + code + "')"}) +
           QuantityPart({"SELECT IsNull(Sum(Qty),0) Antal  from VaruForsalj where varukod='" + code + "'",
                         "And (Select Count(*) from VaruForsDecimal where LopNrVf = Varuforsalj.LopNr)=0"});
}

double ArticleLookups::ReturnedQuantity(const std::string& articleCode) {
    const std::string code = SqlEscape(articleCode);
    // The same split as SoldQuantity, for returns, linked by LopNrVa instead of LopNrVf.
    return QuantityPart({"SELECT Sum(Antal) Antal from VaruForsDecimal where LopNrVa in (Select LopNr from "
                         "VaruAterkop Where varukod='" + code + "')"}) +
           QuantityPart({"SELECT IsNull(Sum(Qty),0) Antal  from VaruAterkop where varukod='" + code + "'",
                         "And (Select Count(*) from VaruForsDecimal where LopNrVa = VaruAterkop.LopNr)=0"});
}

double ArticleLookups::QuantityPart(std::initializer_list<std::string> statement) {
    double part = 0;
    try {
        // Each string of the list is added as one line of the statement. Close runs whether or not
        // opening or reading failed, so the shared query is left closed for the next lookup.
        OpenStatement(q_, statement);
        if (!q_.FieldByName("Antal").IsNull()) part = q_.AsFloat("Antal");
    } catch (const Error&) {
    }
    q_.Close();
    return part;
}

// The article's price label; empty when it cannot be read.
std::string ArticleLookups::PriceLabel(const std::string& articleCode) {
    std::string label;
    try {
        // Opening the statement is inside the try here too, so any Error gives an empty label.
        OpenStatement(q_, {"SELECT PrisLapp from PrisLappKonfektyr where Varukod = '" + SqlEscape(articleCode) + "'"});
        label = q_.AsString("PrisLapp");
    } catch (const Error&) {
    }
    q_.Close();
    return label;
}

// Last change and creation dates from Konfektyr_Andrad (both empty without a row).
void ArticleLookups::ChangeHistory(const std::string& articleCode, std::string& lastChanged, std::string& created) {
    // Both outputs are cleared first, so a missing row leaves them empty rather than holding the
    // caller's old values.
    lastChanged.clear();
    created.clear();
    const std::string code = SqlEscape(articleCode);
    // Counting first avoids reading the date columns from an empty result.
    OpenStatement(q_, {"Select Count(*) Antal from Konfektyr_Andrad where Varukod='" + code + "'"});
    const bool hasRow = q_.AsInteger("Antal") > 0;
    q_.Close();
    if (!hasRow) return;
    OpenStatement(q_, {"Select * from Konfektyr_Andrad where Varukod='" + code + "'"});
    lastChanged = q_.AsString("datum_andrad");
    created = q_.AsString("datum");
    q_.Close();
}

// ---- Values -----------------------------------------------------------------------------

namespace {
// Reads a column's text into a value when the definition gives the value a column.
struct ConfiguredReader {
    const db::Query& row;
    const ColumnLayout& layout;
    std::vector<std::string>& v;
    void operator()(std::size_t value, std::string_view column) const {
        // An unconfigured value's column is never looked up, and the value keeps what it had.
        if (layout.Configured(value)) v[value] = row.AsString(column);
    }
};
}  // namespace

void GroupValues(const db::Query& row, const ColumnLayout& layout, const ArticleColumns& columns,
                 std::vector<std::string>& v) {
    const ConfiguredReader text{row, layout, v};
    text(GroupText, "Text");
    text(GroupVat, "Moms");
    text(GroupVatAccount, "Konto");
    text(GroupCostAccount, columns.groupPrice);
    text(GroupSaleAccount, "IKonto");
    text(GroupProjectResult, "FKonto");
    text(GroupStockAccount, "LKONTO");
    text(GroupMakro, "Makro");
    text(GroupMargin, "Marginal");
}

void SupplierValues(const db::Query& row, const ExportDefinition& def, const ColumnLayout& layout,
                    const ArticleColumns& columns, ArticleLookups& lookup, std::vector<std::string>& v) {
    const ConfiguredReader text{row, layout, v};
    // With the suffix "_1", for example, PostNr becomes PostNr_1.
    const auto shared = [&](const char* name) { return std::string(name).append(columns.supplierSuffix); };
    text(SupplierNo, "Nr");
    text(SupplierName, "Namn");
    text(SupplierAdr1, "Adress1");
    text(SupplierAdr2, "Adress2");
    text(SupplierZipCode, shared("PostNr"));
    text(SupplierCity, shared("Ort"));
    text(SupplierOrgNo, shared("OrgNr"));
    text(SupplierPhone, shared("Telefon"));
    text(SupplierFax, shared("Fax"));
    text(SupplierEmail, "Epost");
    text(SupplierContact, "Kontakt");
    // The note is not read through ConfiguredReader because it is passed through def.OneField.
    if (layout.Configured(SupplierNote)) v[SupplierNote] = def.OneField(row.AsString(shared("Notering")));
    text(SupplierCustNo, shared("Adress"));
    text(SupplierCurrency, "Valuta");
    // The supplier's running number is the article's LevID; the running numbers of the
    // result ("LopNr", "LopNr_1", ...) belong to the article, the customer or the sale line.
    if (layout.Configured(SupplierSurcharge)) v[SupplierSurcharge] = lookup.SupplierSurcharge(row.AsString("LevID"));
    // LevID is passed as text, and SupplierSurcharge returns empty unless it is a whole number.
    if (layout.Configured(SupplierInsurance)) v[SupplierInsurance] = InsuranceCompany(row.AsString("ValutaKurs"));
}

void ItemValues(const db::Query& row, const std::string& articleCode, const ExportDefinition& def,
                const ColumnLayout& layout, const ArticleColumns& columns, ArticleLookups& lookup,
                std::vector<std::string>& v) {
    const ConfiguredReader text{row, layout, v};
    // Prices go through AmountOrZero, so a null price is formatted as the amount 0.
    if (layout.Configured(PurchasePrice)) v[PurchasePrice] = def.Amount(AmountOrZero(row, "InPris"));
    if (layout.Configured(SalesPrice)) v[SalesPrice] = def.Amount(AmountOrZero(row, columns.articlePrice));
    text(Description, "VaruBeskrivning");
    text(ItemNo, "ArtikelNr");
    text(CatNo, "KatalogNr");
    if (layout.Configured(Insurance)) v[Insurance] = def.Flag(row.AsString(columns.articleInsurance));
    text(Barcode, "Streckkod");
    if (layout.Configured(AlternativeBarcodes)) v[AlternativeBarcodes] = lookup.AlternativeBarcodes(articleCode);
    text(Stock, "Lagersaldo");
    if (layout.Configured(DecStock)) v[DecStock] = def.Amount(lookup.DecimalStock(articleCode, row));
    text(OrderQty, "BestKvant");
    text(OrderPoint, "BestPunkt");
    text(Unit, "Enhet");
    text(FreeField1, "FriFalt1");
    text(FreeField2, "FriFalt2");
    text(FreeField3, "FriFalt3");
    text(FreeField4, "FriFalt4");

    // The article's further lookups run only for definitions that use the extra fields.
    if (AnyConfigured(layout, FreeField5, FreeField9)) {
        // Information, ContentDecl, SoldQty, RefundQty and Label are filled only when at least one
        // of FreeField5 to FreeField9 is configured; otherwise they keep whatever the vector held,
        // even if they are configured.
        lookup.ExtraFields(articleCode, v);
        if (layout.Configured(Information))
            v[Information] = lookup.ArticleNote("KonfektyrUpplys", "Upplysning", articleCode);
        if (layout.Configured(ContentDecl))
            v[ContentDecl] = lookup.ArticleNote("KonfektyrInnehall", "Info", articleCode);
        if (layout.Configured(SoldQty)) v[SoldQty] = def.Amount(lookup.SoldQuantity(articleCode));
        if (layout.Configured(RefundQty)) v[RefundQty] = def.Amount(lookup.ReturnedQuantity(articleCode));
        if (layout.Configured(Label)) v[Label] = lookup.PriceLabel(articleCode);
    }

    // Identification and discount limit belong to the change-history columns.
    if (layout.Configured(LastChanged) || layout.Configured(Created)) {
        // ChangeHistory always fills both dates, so the unconfigured one is cleared again
        // afterwards. RequireId and MaxDiscount are written whenever either date is configured,
        // whatever their own configuration.
        lookup.ChangeHistory(articleCode, v[LastChanged], v[Created]);
        if (!layout.Configured(LastChanged)) v[LastChanged].clear();
        if (!layout.Configured(Created)) v[Created].clear();
        v[RequireId] = def.Flag(row.AsString("KravLeg"));
        double maxDiscount = 0;
        try {
            // Any Error that gets past AmountOrZero leaves the limit at 0.
            maxDiscount = AmountOrZero(row, "PPris");
        } catch (const Error&) {
        }
        v[MaxDiscount] = def.Amount(maxDiscount);
    }
}

}  // namespace vandrel::flatfile
