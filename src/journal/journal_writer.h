#pragma once
// The journal file writer, shared by the frame, the register events, the article
// registrations, the receipts and the day reports.
//
// Every line is one element (start tag, value and end tag on one line), one lone start or
// end tag, or one empty element, with no indentation, ended by CR LF, and goes to the stream
// as soon as it is made: a year of a busy shop never sits in memory.
//
// The file declares UTF-8 and must stay well-formed whatever the shop typed, so every value
// (a Windows-1252 text) goes through the common XmlValue: converted to UTF-8, its markup
// characters escaped and the control characters XML cannot hold dropped. The lines go
// through the common XML line writer.
//
// The writer keeps the elements it has open. A section that fails part-way leaves some of
// them open; the driver closes them (CloseTo) before it appends the section's error event,
// so that the lines already gathered stay and the file still parses.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text.h"
#include "common/xml_lines.h"

namespace vandrel::journal {

// Amount text: the value in whole units as the shortest decimal text (at most 15
// significant digits, no trailing zeros, no point for whole values) with a full stop.
std::string AmountText(FixedPoint4 value);
// The same for a plain number (a database value read as floating point).
std::string NumberText(double value);
// A database amount read as money: rounded to 1/10000.
inline FixedPoint4 Money(double value) { return FixedPoint4::FromDouble(value); }
// a × b of two amounts, rounded to 1/10000; a ÷ b likewise (b not 0).
FixedPoint4 Times(FixedPoint4 a, FixedPoint4 b);
FixedPoint4 DividedBy(FixedPoint4 a, FixedPoint4 b);

class JournalWriter {
public:
    explicit JournalWriter(std::ostream& out) : lines_(out) {}

    // A whole line of the format as it stands (the declaration); ASCII.
    void Line(std::string_view line);
    void Start(std::string_view tag);                              // <tag>
    void End(std::string_view tag);                                // </tag>
    void Element(std::string_view tag, std::string_view cp1252);   // <tag>value</tag>
    void EmptyElement(std::string_view tag);                       // <tag/>

    // ---- Events ------------------------------------------------------------------------
    // Opens an event: the counter goes up by one and <Handelse id="n"> is written.
    void StartEvent();
    void EndEvent();  // </Handelse>
    // Who, where and when, after the event's own element: the terminal text, and the
    // timestamp with its first blank turned into "T".
    void EventTrailer(std::string_view terminalText, std::string_view timestamp,
                      std::string_view sign);
    // The event that stands for a section that failed, with its search text.
    void ErrorEvent(std::string_view searchText);
    std::int32_t EventCounter() const { return eventCounter_; }
    void ResetEventCounter() { eventCounter_ = 0; }

    // ---- Open elements -------------------------------------------------------------------
    std::size_t Depth() const { return open_.size(); }
    // Closes, innermost first, the elements opened since the depth was taken.
    void CloseTo(std::size_t depth);

private:
    void Raw(std::initializer_list<std::string_view> parts) { lines_.Parts(0, parts); }

    XmlLineWriter lines_;
    std::vector<std::string> open_;
    std::int32_t eventCounter_ = 0;
};

// Runs a block that may fail; on failure closes what the block left open and returns false.
// The blocks the journal absorbs failures of (a row, a report, an element block) use it.
template <class Block>
bool Guarded(JournalWriter& out, Block&& block) {
    const std::size_t depth = out.Depth();
    try {
        std::forward<Block>(block)();
        return true;
    } catch (const std::exception&) {
        out.CloseTo(depth);
        return false;
    }
}

// VAT amounts by rate, in order of first appearance.
class VatRateTotals {
public:
    void Clear() { entries_.clear(); }
    void Add(FixedPoint4 rate, FixedPoint4 amount);
    FixedPoint4 Sum() const;
    const std::vector<std::pair<FixedPoint4, FixedPoint4>>& Entries() const { return entries_; }
    // <MervardesskattPaOlikaSkattesatserLISTA> with one <MervardesskattPerSkattesats> each.
    void Write(JournalWriter& out) const;

private:
    std::vector<std::pair<FixedPoint4, FixedPoint4>> entries_;
};

}  // namespace vandrel::journal
