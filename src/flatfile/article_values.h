#pragma once
// The article values the item and sales exports share: the item group, the supplier and the
// article itself, with the per-article lookups. Both exports lay them out under the same keys
// in the same catalogue order, so they share the indexes too; the cash-register values
// follow, and the sales export continues the catalogue after them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "db/query.h"
#include "flatfile/cash_register.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"

namespace vandrel::flatfile {

enum ArticleValue : std::size_t {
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
    ArticleValueCount
};

// The keys of the values above, in catalogue order.
extern const DefinitionKey kArticleCatalogue[ArticleValueCount];

// Where an export's result holds the columns whose names other tables of its join share.
struct ArticleColumns {
    const char* groupPrice;      // the item group's "Pris"
    const char* articlePrice;    // the article's "Pris"
    const char* articleInsurance;  // the article's "TransSREG"
    // Appended to the supplier's PostNr, Ort, OrgNr, Telefon, Fax, Notering and Adress, which
    // a customer's columns of the same names may come before.
    std::string_view supplierSuffix;
};

// A price column: 0 when it is null or not a number. A missing column is an error.
double AmountOrZero(const db::Query& row, std::string_view column);

// The per-article lookups on qu_Slask, one statement each, closed after use. Failures the
// exports absorb are caught where they happen; all others end the export.
class ArticleLookups {
public:
    ArticleLookups(db::Query& slask, const ExportDefinition& definition) : q_(slask), def_(definition) {}

    std::string SupplierSurcharge(const std::string& supplierNumber);
    std::string AlternativeBarcodes(const std::string& articleCode);
    double DecimalStock(const std::string& articleCode, const db::Query& row);
    void ExtraFields(const std::string& articleCode, std::vector<std::string>& values);
    std::string ArticleNote(const std::string& table, const std::string& column, const std::string& articleCode);
    double SoldQuantity(const std::string& articleCode);
    double ReturnedQuantity(const std::string& articleCode);
    std::string PriceLabel(const std::string& articleCode);
    void ChangeHistory(const std::string& articleCode, std::string& lastChanged, std::string& created);

private:
    double QuantityPart(std::initializer_list<std::string> statement);

    db::Query& q_;
    const ExportDefinition& def_;
};

// Each fills the configured values of its part of the catalogue from the current row; the
// others are left as they are. A value is read only when the definition gives it a column.
void GroupValues(const db::Query& row, const ColumnLayout& layout, const ArticleColumns& columns,
                 std::vector<std::string>& values);
void SupplierValues(const db::Query& row, const ExportDefinition& def, const ColumnLayout& layout,
                    const ArticleColumns& columns, ArticleLookups& lookup, std::vector<std::string>& values);
void ItemValues(const db::Query& row, const std::string& articleCode, const ExportDefinition& def,
                const ColumnLayout& layout, const ArticleColumns& columns, ArticleLookups& lookup,
                std::vector<std::string>& values);

}  // namespace vandrel::flatfile
