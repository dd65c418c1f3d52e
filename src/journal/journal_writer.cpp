/*
 * Formats amounts for the journal and writes its lines. JournalWriter sends each tag straight to
 * the common line writer and keeps a stack of the tags it opened, so that CloseTo, alone or
 * through Guarded, can close what a failed block left open. StartEvent raises the event counter
 * before writing the id, and VatRateTotals gathers VAT per rate for the list element.
 */
#include "journal/journal_writer.h"

#include <cmath>
#include <stdexcept>

#include "saft/saft_writer.h"

namespace vandrel::journal {

std::string AmountText(FixedPoint4 value) {
    // Below 10^11 an amount has at most 15 significant digits, all of which the text of its
    // double keeps: the digits of the units are that text, without the double.
    constexpr std::int64_t kExactUnits = 1'000'000'000'000'000;
    // Zero and magnitudes of 10^15 units (10^11 whole units) or more take the double's text;
    // checking the range first also keeps the negation below clear of the int64 minimum.
    if (value.units == 0 || value.units <= -kExactUnits || value.units >= kExactUnits)
        return NumberText(value.ToDouble());
    const std::uint64_t units = value.units < 0 ? static_cast<std::uint64_t>(-value.units)
                                                : static_cast<std::uint64_t>(value.units);
    std::string text = value.units < 0 ? "-" : "";
    // Whole part, then four fraction digits with trailing zeros cut: -123450 units give "-12",
    // fraction 3450, ".3450" trimmed to ".345", so "-12.345"; 50000 units give "5" with no point.
    text += std::to_string(units / 10000);
    if (std::uint64_t fraction = units % 10000; fraction != 0) {
        char digits[5] = {'.', '0', '0', '0', '0'};
        std::size_t length = 5;
        for (std::size_t i = 4; i >= 1; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
        while (digits[length - 1] == '0') --length;
        text.append(digits, length);
    }
    return text;
}

std::string NumberText(double value) { return saft::DecimalPointText(value); }

FixedPoint4 Times(FixedPoint4 a, FixedPoint4 b) {
    // Through long double: the product of two amounts in 1/10000 overflows 64 bits only far
    // beyond any receipt, and the rounding stays exact to the unit.
    const long double product = static_cast<long double>(a.units) * b.units / 10000.0L;
    return {static_cast<std::int64_t>(std::llround(product))};
}

FixedPoint4 DividedBy(FixedPoint4 a, FixedPoint4 b) {
    if (b.units == 0) throw std::domain_error("division by zero");
    // The dividend is scaled by 10000 before dividing: 10 ÷ 4 is 100000 × 10000 / 40000 = 25000
    // units, that is 2.5.
    const long double quotient = static_cast<long double>(a.units) * 10000.0L / b.units;
    return {static_cast<std::int64_t>(std::llround(quotient))};
}

namespace {

// A text that is its own XML value: printable ASCII without markup characters (XmlValue
// changes nothing in it).
bool IsPlainXml(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return false;
    }
    return true;
}

}  // namespace

void JournalWriter::Line(std::string_view line) { Raw({line}); }

void JournalWriter::Start(std::string_view tag) {
    Raw({"<", tag, ">"});
    open_.emplace_back(tag);
}

void JournalWriter::End(std::string_view tag) {
    Raw({"</", tag, ">"});
    // Pops the innermost entry whatever tag is passed, so Start and End must pair in nesting order
    // for the stack to match the file; an End with nothing open still writes its tag.
    if (!open_.empty()) open_.pop_back();
}

void JournalWriter::Element(std::string_view tag, std::string_view cp1252) {
    if (IsPlainXml(cp1252)) return Raw({"<", tag, ">", cp1252, "</", tag, ">"});  // nothing to convert
    lines_.Element(0, tag, XmlValue(cp1252));
}

// Empty elements and whole lines are not pushed, as they leave nothing to close.
void JournalWriter::EmptyElement(std::string_view tag) { lines_.EmptyElement(0, tag); }

void JournalWriter::StartEvent() {
    ++eventCounter_;
    Raw({"<Handelse id=\"", std::to_string(eventCounter_), "\">"});
    // Pushed like a start tag, so a section failing inside an event gets its </Handelse> from
    // CloseTo.
    open_.emplace_back("Handelse");
}

void JournalWriter::EndEvent() { End("Handelse"); }

void JournalWriter::EventTrailer(std::string_view terminalText, std::string_view timestamp,
                                 std::string_view sign) {
    std::string when(timestamp);
    // "YYYY-MM-DD hh:mm:ss" becomes "YYYY-MM-DDThh:mm:ss"; the elements then follow in the
    // format's order, user first, not the argument order.
    ReplaceText(" ", when, "T", false);
    Element("InloggadAnvandare", sign);
    Element("Kassabeteckning", terminalText);
    Element("Registreringstidpunkt", when);
}

void JournalWriter::ErrorEvent(std::string_view searchText) {
    // Takes the next id like any event, so ids stay consecutive across failed sections.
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
        Raw({"</", tag, ">"});
    }
}

void VatRateTotals::Add(FixedPoint4 rate, FixedPoint4 amount) {
    for (auto& [r, sum] : entries_) {
        // Rates match exactly on their 1/10000 units; a new rate is appended, which keeps the
        // order of first appearance.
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
    // With no entries the list is still written, as a start and an end tag with nothing between.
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
