#pragma once
// The object exchange file between the library and the central service: 8-bit text, one
// record per line, a line being a tag, character 2, and the record's fields separated by
// character 2.
//   SO   the object (18 fields received, 17 sent)     BOD  one property: name, value
//   BOH  one history entry: four texts (received)      SI   one interval: name, extra1..3
//   I    one value: interval, item, sort order, mark, note, sign, date
#include <string>
#include <vector>

#include "servicebook/records.h"

namespace vandrel::servicebook {

inline constexpr char kExchangeSeparator = '\x02';

// Everything a fetched file holds.
struct ServiceExchange {
    TBlankettObject object;
    TABlankettObjectHistory history;
    TABlankettObjectUniqueData uniqueData;
    TABlankettIntervall intervals;
    TABlankettVarde values;
    bool hasObject = false;   // at least one SO line
};

// Reads the lines of a fetched file; each field passes SanitizeFieldText, unknown tags are
// skipped, the last SO line wins. An SO Id that is not a whole number raises InputError.
ServiceExchange ParseExchangeLines(const std::vector<std::string>& lines);

// The lines of a post file: the SO line (fields 1 to 17), a BOD line per property with a
// name and an I line per value with an interval. Each field is escaped with JsonEscape.
std::vector<std::string> ExchangeLinesToPost(const TBlankettObject& object, const std::string& id,
                                             const TABlankettObjectUniqueData& uniqueData,
                                             const TABlankettVarde& values);

}  // namespace vandrel::servicebook
