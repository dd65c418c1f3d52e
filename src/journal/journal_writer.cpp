#include "journal/journal_writer.h"

#include <cmath>
#include <stdexcept>

#include "common/codec.h"
#include "saft/saft_writer.h"

namespace vandrel::journal {

std::string AmountText(FixedPoint4 value) { return NumberText(value.ToDouble()); }

std::string NumberText(double value) { return saft::DecimalPointText(value); }

FixedPoint4 Times(FixedPoint4 a, FixedPoint4 b) {
    // Through long double: the product of two amounts in 1/10000 overflows 64 bits only far
    // beyond any receipt, and the rounding stays exact to the unit.
    const long double product = static_cast<long double>(a.units) * b.units / 10000.0L;
    return {static_cast<std::int64_t>(std::llround(product))};
}

FixedPoint4 DividedBy(FixedPoint4 a, FixedPoint4 b) {
    if (b.units == 0) throw std::domain_error("division by zero");
    const long double quotient = static_cast<long double>(a.units) * 10000.0L / b.units;
    return {static_cast<std::int64_t>(std::llround(quotient))};
}

std::string XmlValue(std::string_view cp1252) { return XmlEscape(Cp1252ToUtf8(cp1252)); }

void JournalWriter::Raw(std::string_view a, std::string_view b, std::string_view c,
                        std::string_view d, std::string_view e) {
    for (std::string_view part : {a, b, c, d, e})
        out_.write(part.data(), static_cast<std::streamsize>(part.size()));
    out_.write("\r\n", 2);
}

void JournalWriter::Line(std::string_view line) { Raw(line); }

void JournalWriter::Start(std::string_view tag) {
    Raw("<", tag, ">");
    open_.emplace_back(tag);
}

void JournalWriter::End(std::string_view tag) {
    Raw("</", tag, ">");
    if (!open_.empty()) open_.pop_back();
}

void JournalWriter::Element(std::string_view tag, std::string_view cp1252) {
    const std::string value = XmlValue(cp1252);
    out_.put('<');
    out_.write(tag.data(), static_cast<std::streamsize>(tag.size()));
    out_.put('>');
    Raw(value, "</", tag, ">");
}

void JournalWriter::EmptyElement(std::string_view tag) { Raw("<", tag, "/>"); }

void JournalWriter::StartEvent() {
    ++eventCounter_;
    Raw("<Handelse id=\"", std::to_string(eventCounter_), "\">");
    open_.emplace_back("Handelse");
}

void JournalWriter::EndEvent() { End("Handelse"); }

void JournalWriter::EventTrailer(std::string_view terminalText, std::string_view timestamp,
                                 std::string_view sign) {
    std::string when(timestamp);
    ReplaceText(" ", when, "T", false);
    Element("InloggadAnvandare", sign);
    Element("Kassabeteckning", terminalText);
    Element("Registreringstidpunkt", when);
}

void JournalWriter::ErrorEvent(std::string_view searchText) {
    StartEvent();
    Start("OvrigRapport");
    Element("NamnPaOvrigRapport", "Error occured while generating XML Journal");
    Element("Sokparameter", searchText);
    End("OvrigRapport");
    EndEvent();
}

void JournalWriter::CloseTo(std::size_t depth) {
    while (open_.size() > depth) {
        const std::string tag = std::move(open_.back());
        open_.pop_back();
        Raw("</", tag, ">");
    }
}

void VatRateTotals::Add(FixedPoint4 rate, FixedPoint4 amount) {
    for (auto& [r, sum] : entries_) {
        if (r == rate) {
            sum += amount;
            return;
        }
    }
    entries_.emplace_back(rate, amount);
}

FixedPoint4 VatRateTotals::Sum() const {
    FixedPoint4 sum;
    for (const auto& entry : entries_) sum += entry.second;
    return sum;
}

void VatRateTotals::Write(JournalWriter& out) const {
    out.Start("MervardesskattPaOlikaSkattesatserLISTA");
    for (const auto& [rate, amount] : entries_) {
        out.Start("MervardesskattPerSkattesats");
        out.Element("Mervardesskattesats", AmountText(rate));
        out.Element("TotaltMervardesskattebeloppPerSkattesats", AmountText(amount));
        out.End("MervardesskattPerSkattesats");
    }
    out.End("MervardesskattPaOlikaSkattesatserLISTA");
}

}  // namespace vandrel::journal
