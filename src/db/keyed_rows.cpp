#include "db/keyed_rows.h"

#include <algorithm>
#include <limits>

#include "common/errors.h"

namespace vandrel::db {
namespace {
constexpr std::int64_t kNullKey = std::numeric_limits<std::int64_t>::min();
}  // namespace

KeyedRows::KeyedRows(std::vector<std::string> lines, std::string keyColumn)
    : keyColumn_(std::move(keyColumn)) {
    for (std::string& line : lines) query_.Add(std::move(line));
}

void KeyedRows::Load() {
    query_.Open();
    loaded_ = true;
    keys_.reserve(static_cast<std::size_t>(query_.RecordCount()));
    for (; !query_.Eof(); query_.Next()) {
        const Field key = query_.FieldByName(keyColumn_);
        keys_.push_back(key.IsNull() ? kNullKey : key.AsInteger());
        // A set read out of order would lose rows without a word: refuse it.
        if (keys_.size() > 1 && keys_.back() < keys_[keys_.size() - 2])
            throw DatabaseError("The rows of a set statement are not ordered by " + keyColumn_ + ":\r\n" +
                                query_.Text());
    }
    pos_ = end_ = keys_.size();
}

bool KeyedRows::Seek(std::int64_t key) {
    if (!loaded_) Load();
    // The receipt loop mostly asks for the key just past the last one's rows: look there
    // first. Else search forward from where the set stands when the key lies beyond it, or
    // from the start (the set may stand inside the key's rows, not on the first).
    std::vector<std::int64_t>::const_iterator first;
    if (end_ < keys_.size() && keys_[end_] >= key && (end_ == 0 || keys_[end_ - 1] < key)) {
        first = keys_.cbegin() + static_cast<std::ptrdiff_t>(end_);
    } else {
        const auto from = pos_ < keys_.size() && keys_[pos_] < key
                              ? keys_.cbegin() + static_cast<std::ptrdiff_t>(pos_)
                              : keys_.cbegin();
        first = std::lower_bound(from, keys_.cend(), key);
    }
    auto last = first;
    while (last != keys_.cend() && *last == key) ++last;
    if (key == kNullKey || first == last) {
        // Remember where the loop is, but stand on no row.
        pos_ = end_ = static_cast<std::size_t>(first - keys_.begin());
        query_.MoveTo(keys_.size());
        return false;
    }
    pos_ = static_cast<std::size_t>(first - keys_.begin());
    end_ = static_cast<std::size_t>(last - keys_.begin());
    query_.MoveTo(pos_);
    return true;
}

bool KeyedRows::Next() {
    if (pos_ >= end_) return false;
    ++pos_;
    query_.MoveTo(pos_ < end_ ? pos_ : keys_.size());
    return pos_ < end_;
}

std::size_t KeyedRows::Size() {
    if (!loaded_) Load();
    return keys_.size();
}

const Query& KeyedRows::RowAt(std::size_t row) {
    if (!loaded_) Load();
    pos_ = end_ = std::min(row, keys_.size());
    query_.MoveTo(row);
    return query_;
}

Field KeyedRows::FieldByName(std::string_view name) const {
    // Off the key the query stands past its last row, where every field reads NULL (a name
    // the statement does not have still raises).
    return query_.FieldByName(name);
}

bool SameNumber(const Field& f, std::int64_t number) {
    const Value& v = f.AsVariant();
    if (v.type == Value::Type::Integer) return v.integer == number;
    if (v.type == Value::Type::Float) return v.real == static_cast<double>(number);
    return false;
}

}  // namespace vandrel::db
