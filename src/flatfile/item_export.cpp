/*
 * Writes the item register as a flat file laid out by an export definition, with one line per
 * article joined to its item group and supplier. ExportItems reads the definition, builds the
 * column layout for the article catalogue and reads the cash-register values once. It then runs
 * the item query on the window's qu_Details and turns each row into a line through ItemRow and
 * LayoutLine. The lines are written only after every row is done, while lookups for the article
 * values use qu_Slask.
 */
#include "flatfile/item_export.h"

#include <optional>
#include <vector>

#include "common/output_file.h"
#include "common/text.h"
#include "flatfile/article_values.h"
#include "flatfile/cash_register.h"
#include "flatfile/date_pattern.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"

namespace vandrel::flatfile {
namespace {

// Only column numbers 1 to 63 are looked for, so a value set to a higher number is left out of
// every line.
constexpr int kItemColumnCount = 63;

// Konfektyr comes before Vargrupp in the item query: the item group's "Pris" is the second.
constexpr ArticleColumns kItemColumns{"Pris_1", "Pris", "TransSREG", ""};

// The catalogue's values for the current row of the item query.
std::vector<std::string> ItemRow(const db::Query& row, const ExportDefinition& def, const ColumnLayout& layout,
                                 ArticleLookups& lookup, const CashRegisterValues& cashRegister) {
    // The vector is sized to the whole article catalogue so that each value sits at its catalogue
    // index; entries the helpers do not fill stay empty.
    std::vector<std::string> v(ArticleValueCount);
    GroupValues(row, layout, kItemColumns, v);
    SupplierValues(row, def, layout, kItemColumns, lookup, v);
    ItemValues(row, row.AsString("Varukod"), def, layout, kItemColumns, lookup, v);
    CashRegisterColumns(cashRegister, OrgNo, v);
    return v;
}

}  // namespace

void ExportItems(TF_Vandrel& window, const std::string& hostDirectory, const std::string& definitionName,
                 const std::string& outputPath) {
    const std::optional<ExportDefinition> definition = ReadDefinition(window, hostDirectory, definitionName);
    if (!definition) return;
    const ExportDefinition& def = *definition;
    const ColumnLayout layout(def, kArticleCatalogue, kItemColumnCount);
    const std::string supplierCode = def.Setting("GENERAL", "SUPPLIER_CODE");
    // Taken once before the query, so every line carries the same EXPORTDATE and EXPORTTIME.
    const db::DateTime started = LocalNow();

    std::vector<std::string> lines;
    if (!def.header.empty()) lines.push_back(def.header);
    try {
        const CashRegisterValues cashRegister = ReadCashRegisterValues(window, def, started);

        db::Query& q = window.qu_Details;
        // qu_Details belongs to the window and may still hold an earlier statement, so it is
        // closed and emptied before the new lines are added.
        q.Close();
        q.Clear();
        // The joins in the where clause are inner joins, so an article whose group or supplier row
        // is missing is not exported.
        q.Add("select * from konfektyr k, vargrupp v, Levreg L where v.gruppid=k.varugrupp and L.LopNr=K.LevID");
        // Articles without a VAT code belong to the register too; "= null" would never hold.
        q.Add("and (k.momskod <> -1 or k.momskod is null) ");
        // The supplier code is escaped and matched anywhere within the supplier's note.
        if (!supplierCode.empty()) q.Add("and L.notering Like('%" + SqlEscape(supplierCode) + "%')");
        q.Add("order by k.Varugrupp, k.varukod, k.Varubeskrivning");
        db::DumpSql(q);
        q.Open();

        ArticleLookups lookup(window.qu_Slask, def);
        const std::string rowCount = std::to_string(q.RecordCount());
        // n counts from 1 and is used only for the progress text.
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
