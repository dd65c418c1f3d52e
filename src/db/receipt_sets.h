#pragma once
// The receipts an export walks (those with sold or returned lines that meet its conditions,
// e.g. a period and a register), for statements that read one kind of per-receipt data for
// all of them at once: each such statement confines itself with In(column) and orders its
// rows by the receipt number, and the export takes them through KeyedRows alongside its
// receipt loop. The SAF-T export and the journal walk their receipts this way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/keyed_rows.h"

namespace vandrel::db {

class ReceiptSets {
public:
    // `lineConditions`: the lines of a WHERE clause ("where …", "and …"), met by the lines of
    // Varuforsalj and of Varuaterkop alike.
    explicit ReceiptSets(std::vector<std::string> lineConditions);

    // "column in (select ForsNr from Varuforsalj where … union select ForsNr from Varuaterkop
    // where …)": the receipts of the walk, as the condition of a set statement.
    std::string In(std::string_view column) const;
    // The same condition on the lines' own receipt number, as statement lines.
    const std::vector<std::string>& LineConditions() const { return conditions_; }

    // Whether the walk covers receipt `receipt`: only then do the sets hold all its rows.
    bool Covers(std::int64_t receipt);

private:
    std::vector<std::string> conditions_;
    KeyedRows receipts_;
};

// The integer key of a receipt number already checked to be a number (SqlNumber); false when
// it does not fit 64 bits.
bool ReceiptKey(std::string_view receiptNr, std::int64_t& key);

}  // namespace vandrel::db
