/*
 * Finds the lowest and highest receipt number among the sold and returned lines that meet the
 * given conditions, and renders that range as an SQL condition. ReceiptKey parses a receipt
 * number's text into an integer.
 */
#include "db/receipt_sets.h"

#include <charconv>

#include "db/query.h"

namespace vandrel::db {

ReceiptSets::ReceiptSets(const std::vector<std::string>& lineConditions) {
    Query q;
    q.Add("select Min(ForsNr) FirstNr, Max(ForsNr) LastNr from (");
    for (const char* table : {"Varuforsalj", "Varuaterkop"}) {
        // table[4] is 'f' only for Varuforsalj, so only the second select gets the "union all"
        // prefix.
        q.Add(std::string(table[4] == 'f' ? "" : "union all ") + "select ForsNr from " + table);
        for (const std::string& c : lineConditions) q.Add(c);
    }
    q.Add(") R");
    q.Open();
    // With no matching lines, Min is NULL and the empty range 1..0 stays. In then matches no row,
    // and Covers is false for every receipt.
    if (!q.FieldByName("FirstNr").IsNull()) {
        first_ = q.AsInteger("FirstNr");
        last_ = q.AsInteger("LastNr");
    }
    q.Close();
}

std::string ReceiptSets::In(std::string_view column) const {
    const std::string c(column);
    return "(" + c + " >= " + std::to_string(first_) + " and " + c + " <= " + std::to_string(last_) + ")";
}

bool ReceiptKey(std::string_view receiptNr, std::int64_t& key) {
    const char* end = receiptNr.data() + receiptNr.size();
    const auto [ptr, error] = std::from_chars(receiptNr.data(), end, key);
    // An empty text, a value that overflows, or a trailing non-digit all return false, because ptr
    // must reach the end.
    return error == std::errc() && ptr == end;
}

}  // namespace vandrel::db
