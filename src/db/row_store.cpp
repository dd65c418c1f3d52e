/*
 * Packs result rows as bytes. Each value is a one-byte tag followed by its payload: integers are
 * narrowed to the smallest of 1, 2, 4 or 8 bytes that holds them, and texts carry a 1- or 4-byte
 * length. A row is built in row_ by the Add calls between BeginRow and EndRow, then copied whole
 * into the current block, and rows_ records its block and offset. Reading starts at a row's first
 * byte and skips earlier values, since the values vary in length.
 */
#include "db/row_store.h"

#include <algorithm>
#include <cstring>

namespace vandrel::db {
namespace {

// Small integers and short texts, the most of a year's receipt rows (register ids, receipt
// and line numbers, quantities, codes), take the short forms.
enum Tag : char { kNull, kInteger, kFloat, kText, kDateTime, kInt8, kInt16, kInt32, kShortText };

// Blocks start small and double up to the large size: most results of an export are
// one-row lookups, and a large first block would cost each of them a page-faulting allocation.
constexpr std::size_t kFirstBlockSize = 1 << 10;
constexpr std::size_t kLargestBlockSize = 1 << 20;

// The fields are narrowed for storage. Year and millisecond need more than 8 bits; the other
// fields fit in 8.
struct PackedDateTime {
    std::int16_t year;
    std::int8_t month, day, hour, minute, second;
    std::int16_t millisecond;
};

template <typename T>
void Append(std::string& row, const T& v) {
    // Writes the value's bytes in host byte order directly after its tag, with no alignment
    // padding.
    row.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T Take(const char*& p) {
    T v;
    // memcpy rather than a pointer cast, since a value can start at any byte offset.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// Moves p past one packed value.
void Skip(const char*& p) {
    // Must advance exactly as far as Unpack consumes for each tag, or every later column of the
    // row is misread. kNull has no payload, hence the default.
    switch (*p++) {
        case kInteger:
        case kFloat: p += 8; break;
        case kInt8: p += 1; break;
        case kInt16: p += 2; break;
        case kInt32: p += 4; break;
        // The length byte is read before p moves, so 1 + length steps over both the length and the
        // text.
        case kShortText: p += 1 + static_cast<std::uint8_t>(*p); break;
        case kText: {
            const auto n = Take<std::uint32_t>(p);
            p += n;
            break;
        }
        case kDateTime: p += sizeof(PackedDateTime); break;
        default: break;
    }
}

template <typename T>
void UnpackInteger(const char*& p, Value& out) {
    out.type = Value::Type::Integer;
    out.integer = Take<T>(p);
}

template <typename Length>
void UnpackText(const char*& p, Value& out) {
    const auto n = Take<Length>(p);
    out.type = Value::Type::Text;
    // assign reuses out.text's existing capacity when it is large enough.
    out.text.assign(p, n);
    p += n;
}

void Unpack(const char*& p, Value& out) {
    switch (*p++) {
        case kInteger: return UnpackInteger<std::int64_t>(p, out);
        case kInt8: return UnpackInteger<std::int8_t>(p, out);
        case kInt16: return UnpackInteger<std::int16_t>(p, out);
        case kInt32: return UnpackInteger<std::int32_t>(p, out);
        case kShortText: return UnpackText<std::uint8_t>(p, out);
        case kText: return UnpackText<std::uint32_t>(p, out);
        case kFloat:
            out.type = Value::Type::Float;
            out.real = Take<double>(p);
            return;
        case kDateTime: {
            const auto d = Take<PackedDateTime>(p);
            out.type = Value::Type::DateTime;
            out.dateTime = {d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond};
            return;
        }
        // kNull, and any unlisted tag, decode as Null.
        default: out.type = Value::Type::Null; return;
    }
}

}  // namespace

void RowStore::BeginRow() {
    row_.clear();
    rowValues_ = 0;
}

void RowStore::EndRow() {
    // A row never straddles two blocks, so RowBytes can point into one contiguous run. A new block
    // starts when the row does not fit what is left of the last one.
    if (blocks_.empty() || used_ + row_.size() > blocks_.back().size) {
        const std::size_t next =
            blocks_.empty() ? kFirstBlockSize : std::min(blocks_.back().size * 2, kLargestBlockSize);
        // A row larger than the planned size gets a block of exactly its own size. The block after
        // it is again capped at 1 MiB by min.
        const std::size_t size = std::max(next, row_.size());
        // Not zero-filled: every byte read was written by a row first.
        blocks_.push_back({std::unique_ptr<char[]>(new char[size]), size});
        used_ = 0;
    }
    // A row with no values copies nothing but is still recorded, so size() counts it.
    if (!row_.empty()) std::memcpy(blocks_.back().data.get() + used_, row_.data(), row_.size());
    rows_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(used_)});
    used_ += row_.size();
    // width_ comes from the last finished row, and ReadRow decodes that many values from every
    // row, so all rows must have the same column count.
    width_ = rowValues_;
}

void RowStore::AddNull() {
    row_ += kNull;
    ++rowValues_;
}

void RowStore::AddInteger(std::int64_t v) {
    ++rowValues_;
    // Each test checks that the value survives the narrowing. For example, 300 narrows to 44 as
    // int8 and fails, but fits int16, so it takes a tag plus 2 bytes.
    if (v == static_cast<std::int8_t>(v)) {
        row_ += kInt8;
        Append(row_, static_cast<std::int8_t>(v));
    } else if (v == static_cast<std::int16_t>(v)) {
        row_ += kInt16;
        Append(row_, static_cast<std::int16_t>(v));
    } else if (v == static_cast<std::int32_t>(v)) {
        row_ += kInt32;
        Append(row_, static_cast<std::int32_t>(v));
    } else {
        row_ += kInteger;
        Append(row_, v);
    }
}

void RowStore::AddFloat(double v) {
    row_ += kFloat;
    ++rowValues_;
    Append(row_, v);
}

void RowStore::AddText(std::string_view v) {
    ++rowValues_;
    // Texts up to 255 bytes take a one-byte length; longer ones take four.
    if (v.size() <= 0xFF) {
        row_ += kShortText;
        Append(row_, static_cast<std::uint8_t>(v.size()));
    } else {
        row_ += kText;
        Append(row_, static_cast<std::uint32_t>(v.size()));
    }
    row_.append(v);
}

void RowStore::AddDateTime(const DateTime& v) {
    row_ += kDateTime;
    ++rowValues_;
    const PackedDateTime d{static_cast<std::int16_t>(v.year),   static_cast<std::int8_t>(v.month),
                           static_cast<std::int8_t>(v.day),     static_cast<std::int8_t>(v.hour),
                           static_cast<std::int8_t>(v.minute),  static_cast<std::int8_t>(v.second),
                           static_cast<std::int16_t>(v.millisecond)};
    Append(row_, d);
}

void RowStore::Add(const Value& v) {
    switch (v.type) {
        case Value::Type::Null: AddNull(); break;
        case Value::Type::Integer: AddInteger(v.integer); break;
        case Value::Type::Float: AddFloat(v.real); break;
        case Value::Type::Text: AddText(v.text); break;
        case Value::Type::DateTime: AddDateTime(v.dateTime); break;
    }
}

// Fills a whole row through the same path as incremental filling, so its bytes are identical.
void RowStore::push_back(const std::vector<Value>& row) {
    BeginRow();
    for (const Value& v : row) Add(v);
    EndRow();
}

void RowStore::Read(std::size_t row, std::size_t column, Value& out) const {
    const char* p = RowBytes(row);
    // Reaching column k costs k skips from the row start.
    for (std::size_t i = 0; i < column; ++i) Skip(p);
    Unpack(p, out);
}

void RowStore::ReadRow(std::size_t row, std::vector<Value>& out) const {
    // The vector is sized by the store's width_, not by a count read from the row.
    out.resize(width_);
    const char* p = RowBytes(row);
    for (Value& v : out) Unpack(p, v);
}

std::vector<Value> RowStore::operator[](std::size_t row) const {
    std::vector<Value> out;
    ReadRow(row, out);
    return out;
}

}  // namespace vandrel::db
