#pragma once
// The record layout shared by the definition-driven exports: each export has a fixed
// catalogue of values, and the definition gives each a column number. A line is the prefix,
// then for every column number from 1 up to the export's column count the value of the first
// key (in catalogue order) that names that column, each followed by the separator, then the
// suffix. Unused numbers leave no empty field.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "flatfile/export_definition.h"

namespace vandrel::flatfile {

// One exportable value of a catalogue: its key in the definition.
struct DefinitionKey {
    const char* section;
    const char* key;
};

// The column texts of one export's catalogue as the definition sets them, read once.
class ColumnLayout {
public:
    ColumnLayout(const ExportDefinition& definition, std::span<const DefinitionKey> catalogue, int columnCount);

    // The definition names a column other than "-1" for the value. An empty text or "03"
    // counts as configured although it never matches a column.
    bool Configured(std::size_t value) const { return columns_[value] != "-1"; }
    std::size_t size() const { return columns_.size(); }
    // The catalogue indexes of the values laid out, in column order.
    const std::vector<std::size_t>& Order() const { return order_; }

private:
    std::vector<std::string> columns_;
    std::vector<std::size_t> order_;
};

// Whether the definition gives any value of the catalogue range [first, last] a column.
bool AnyConfigured(const ColumnLayout& layout, std::size_t first, std::size_t last);

// One data line; values are in catalogue order, each made one field (OneField: a separator,
// CR or LF in it becomes a blank) and otherwise written as it is.
std::string LayoutLine(const ExportDefinition& definition, const ColumnLayout& layout,
                       const std::vector<std::string>& values);

}  // namespace vandrel::flatfile
