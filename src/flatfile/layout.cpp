#include "flatfile/layout.h"

namespace vandrel::flatfile {

ColumnLayout::ColumnLayout(const ExportDefinition& definition, std::span<const DefinitionKey> catalogue,
                           int columnCount) {
    for (const DefinitionKey& k : catalogue) columns_.push_back(definition.Column(k.section, k.key));
    // Column numbers are compared as texts: only "1", "2", ... match, never "01" or " 1".
    for (int n = 1; n <= columnCount; ++n) {
        const std::string number = std::to_string(n);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i] == number) {
                order_.push_back(i);
                break;
            }
        }
    }
}

bool AnyConfigured(const ColumnLayout& layout, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i)
        if (layout.Configured(i)) return true;
    return false;
}

std::string LayoutLine(const ExportDefinition& definition, const ColumnLayout& layout,
                       const std::vector<std::string>& values) {
    std::string line = definition.prefix;
    // A separator, CR or LF inside a value would split the record and shift every later
    // column, so each becomes a blank here, for every export that lays out its lines.
    for (const std::size_t i : layout.Order()) {
        line += definition.OneField(values[i]);
        line += definition.separator;
    }
    line += definition.suffix;
    return line;
}

}  // namespace vandrel::flatfile
