#pragma once
// The receipts an export walks (those with sold or returned lines that meet its conditions,
// e.g. a period and a register), for statements that read one kind of per-receipt data for
// all of them at once: each such statement confines itself with In(column) and orders its
// rows by the receipt number, and the export takes them through KeyedRows alongside its
// receipt loop. The SAF-T export walks its receipts this way; so can the journal.
//
// The statements confine themselves to the range of the walk's receipt numbers, not to the
// receipts themselves: an index range, where a list of the receipts would be worked out anew
// by every statement. Their rows of other receipts within the range (another register's, say)
// are passed over by the loop, which never asks for them; the rows of every receipt within
// the range are all there, since the per-receipt data itself has no other condition.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/keyed_rows.h"

namespace vandrel::db {

class ReceiptSets {
public:
    // `lineConditions`: the lines of a WHERE clause ("where …", "and …"), met by the lines of
    // Varuforsalj and of Varuaterkop alike. Reads the range of the receipt numbers.
    explicit ReceiptSets(const std::vector<std::string>& lineConditions);

    // "column between first and last": the receipts of the walk, as the condition of a set
    // statement (nothing when the walk has no receipts).
    std::string In(std::string_view column) const;

    // Whether the sets hold all the rows of receipt `receipt`.
    bool Covers(std::int64_t receipt) const { return receipt >= first_ && receipt <= last_; }

private:
    std::int64_t first_ = 1, last_ = 0;
};

// The integer key of a receipt number already checked to be a number (SqlNumber); false when
// it does not fit 64 bits.
bool ReceiptKey(std::string_view receiptNr, std::int64_t& key);

}  // namespace vandrel::db
