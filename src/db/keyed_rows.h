#pragma once
// Reading one kind of per-receipt data for a whole period with one statement, instead of one
// statement per receipt: the statement returns the rows of every receipt ordered by the
// receipt number, and the export's receipt loop takes each receipt's rows as it comes to it.
//
//   KeyedRows amounts({"select ForsNr, Sum(…) Netto from Varuforsalj",
//                      "where " + receipts.In("ForsNr"), "group by ForsNr", "order by ForsNr"},
//                     "ForsNr");
//   for each receipt n of the loop:
//       amounts.Seek(n);                 // false: no row, and every field reads as NULL
//       amounts.AsFloat("Netto");        // 0 when there was no row, as Sum over nothing
//       for (bool on = rows.Seek(n); on; on = rows.Next()) … rows.Row() …
//
// The statement runs at the first Seek, so an export that never needs a set never reads it
// and a failing statement fails at the receipt that first needed it. Its rows are read whole
// (a database server cannot keep several results open on one connection), and the keys kept
// beside them: a loop that goes forward finds each key just after the last one, and one that
// comes back to a receipt (the day reports' overlapping scopes) finds it by binary search.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/query.h"

namespace vandrel::db {

class KeyedRows {
public:
    // `lines`: a statement whose rows are ordered by the integer column `keyColumn` (NULL keys
    // first, as both engines order them; they match no key).
    KeyedRows(std::vector<std::string> lines, std::string keyColumn);

    // Positions on the first row of `key`; false when the set has none.
    bool Seek(std::int64_t key);
    // The next row of the same key; false past its last row.
    bool Next();
    bool OnKey() const { return pos_ < end_; }

    // A column of the current row; NULL when the key has no (more) rows, so that a missing
    // key reads as the per-receipt statement's aggregate over no rows (after IsNull) reads.
    Field FieldByName(std::string_view name) const;
    std::string AsString(std::string_view name) const { return FieldByName(name).AsString(); }
    double AsFloat(std::string_view name) const { return FieldByName(name).AsFloat(); }
    std::int64_t AsInteger(std::string_view name) const { return FieldByName(name).AsInteger(); }
    bool IsNull(std::string_view name) const { return FieldByName(name).IsNull(); }

    // The query positioned on the current row, for code written against a Query (only valid
    // while OnKey()).
    const Query& Row() const { return query_; }

    // Every row in key order, for a loop that walks the whole set itself: the number of rows,
    // and the query positioned on one of them (the next Seek starts from there).
    std::size_t Size();
    const Query& RowAt(std::size_t row);

private:
    void Load();

    Query query_;
    std::string keyColumn_;
    bool loaded_ = false;
    std::vector<std::int64_t> keys_;
    std::size_t pos_ = 0, end_ = 0;
};

// Whether a number column's value equals `number` as the database compares them (a key
// compared in the program rather than in a statement's condition).
bool SameNumber(const Field& f, std::int64_t number);

}  // namespace vandrel::db
