#pragma once
// The rows of a result, packed: one byte of type and the bare value per column (small
// integers and short texts in fewer bytes), texts inline, rows back to back in large blocks.
// A result of a year's sales lines takes a fraction of the memory that one Value object per
// column would, and reading it allocates nothing per row.
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace vandrel::db {

class RowStore {
public:
    // Filling, one row at a time: BeginRow, one Add… per column in column order, EndRow.
    void BeginRow();
    void EndRow();
    void AddNull();
    void AddInteger(std::int64_t v);
    void AddFloat(double v);
    void AddText(std::string_view v);
    void AddDateTime(const DateTime& v);
    void Add(const Value& v);
    void push_back(const std::vector<Value>& row);  // a whole row (fakes and tests)

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }

    // Column `column` of row `row` into `out` (reusing its text's storage).
    void Read(std::size_t row, std::size_t column, Value& out) const;
    // A whole row, decoded.
    void ReadRow(std::size_t row, std::vector<Value>& out) const;
    std::vector<Value> operator[](std::size_t row) const;

    // Walking the rows yields decoded rows (std::vector<Value>) by value.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::vector<Value>;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::vector<Value>;
        const_iterator(const RowStore* store, std::size_t row) : store_(store), row_(row) {}
        std::vector<Value> operator*() const { return (*store_)[row_]; }
        const_iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return row_ == o.row_; }
        bool operator!=(const const_iterator& o) const { return row_ != o.row_; }

    private:
        const RowStore* store_;
        std::size_t row_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rows_.size()}; }

private:
    struct RowStart {
        std::uint32_t block;
        std::uint32_t offset;
    };
    const char* RowBytes(std::size_t row) const {
        return blocks_[rows_[row].block].data.get() + rows_[row].offset;
    }

    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0;       // bytes used in the last block
    std::vector<RowStart> rows_;
    std::string row_;            // the row being filled
    std::size_t rowValues_ = 0;  // values in it so far
    std::size_t width_ = 0;      // values per row
};

}  // namespace vandrel::db
