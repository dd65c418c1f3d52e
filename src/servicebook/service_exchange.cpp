#include "servicebook/service_exchange.h"

#include <charconv>

#include "common/errors.h"
#include "common/text.h"

namespace vandrel::servicebook {
namespace {

// n separators give n+1 fields, so an empty line gives one empty field and the result is never
// empty.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = line.find(kExchangeSeparator, start);
        fields.push_back(SanitizeFieldText(line.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::int32_t WholeNumber(const std::string& text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    // from_chars must consume the whole text: "12" gives 12, while "", "12a", " 12", "+12" or a
    // value beyond int32 throw.
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw InputError("The central service sent an object whose Id is not a whole number: \"" + text + "\"");
    return n;
}

// Each field escaped on its own, then joined: the separator itself is a control character
// that a whole-line escape would turn into text.
std::string Line(const char* tag, const std::vector<std::string>& fields) {
    std::string line = tag;
    line += kExchangeSeparator;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += kExchangeSeparator;
        line += JsonEscape(fields[i]);
    }
    return line;
}

}  // namespace

ServiceExchange ParseExchangeLines(const std::vector<std::string>& lines) {
    ServiceExchange x;
    for (const std::string& line : lines) {
        std::vector<std::string> f = SplitFields(line);
        // front() always exists because SplitFields returns at least one field.
        const std::string tag = f.front();
        f.erase(f.begin());
        // Resizing also drops any fields past the eighteenth; SO reads all eighteen, the other
        // tags fewer.
        f.resize(18);   // a short line leaves the missing fields empty
        if (tag == "SO") {
            TBlankettObject& o = x.object;
            // Reset first, so a second SO line replaces the whole object rather than merging into
            // it.
            o = TBlankettObject{};
            o.SchemaNamn = f[0];
            // A bad Id throws out of the whole parse, so no partial exchange is returned.
            o.Id = WholeNumber(f[1]);
            o.ArtikelNr = f[2];
            o.Ramnr = f[3];
            o.Sign = f[4];
            o.Extra = f[5];
            o.VaruBeskrivning = f[6];
            o.Registrerad = f[7];
            o.Inkop = f[8];
            o.ButikNamn = f[9];
            o.ButikOrt = f[10];
            o.ButikEpost = f[11];
            o.ButikTelefon = f[12];
            o.ButikOrgNr = f[13];
            o.ButikAdress = f[14];
            o.KundNamn = f[15];
            o.KundEpost = f[16];
            o.SchemaBeskrivning = f[17];
            x.hasObject = true;
        } else if (tag == "BOD") {
            x.uniqueData.push_back({f[0], f[1]});
        } else if (tag == "BOH") {
            x.history.push_back({f[0], f[1], f[2], f[3]});
        } else if (tag == "SI") {
            TBlankettIntervall i;
            i.Namn = f[0];
            i.Extra1 = f[1];
            i.Extra2 = f[2];
            i.Extra3 = f[3];
            x.intervals.push_back(i);
        } else if (tag == "I") {
            TBlankettVarde v;
            v.IntervallName = f[0];
            v.FieldName = f[1];
            v.Sortering = f[2];
            v.Varde1 = f[3];
            v.Varde2 = f[4];
            v.Sign = f[5];
            v.Datum = f[6];
            x.values.push_back(v);
        }
    }
    return x;
}

std::vector<std::string> ExchangeLinesToPost(const TBlankettObject& o, const std::string& id,
                                             const TABlankettObjectUniqueData& uniqueData,
                                             const TABlankettVarde& values) {
    std::vector<std::string> lines;
    // The outgoing SO line carries seventeen fields with id in place of o.Id; SchemaBeskrivning is
    // read only from incoming lines.
    lines.push_back(Line("SO", {o.SchemaNamn, id, o.ArtikelNr, o.Ramnr, o.Sign, o.Extra, o.VaruBeskrivning,
                                o.Registrerad, o.Inkop, o.ButikNamn, o.ButikOrt, o.ButikEpost, o.ButikTelefon,
                                o.ButikOrgNr, o.ButikAdress, o.KundNamn, o.KundEpost}));
    for (const auto& d : uniqueData)
        if (!d.Namn.empty()) lines.push_back(Line("BOD", {d.Namn, d.Varde}));
    for (const auto& v : values)
        if (!v.IntervallName.empty())
            lines.push_back(Line("I", {v.IntervallName, v.FieldName, v.Sortering, v.Varde1, v.Varde2, v.Sign, v.Datum}));
    return lines;
}

}  // namespace vandrel::servicebook
