#pragma once
// The SAF-T document writer, shared by the document frame, the register events and day
// reports, and the cash transactions.
//
// Every line is one element (start tag, value, end tag) or one lone start or end tag, with no
// indentation, ended by CR LF, and goes to the stream as soon as it is made: a year of a busy
// shop never sits in memory as one document.
//
// The file declares UTF-8, so every value goes through one of the value helpers below, which
// turn a Windows-1252 text into an XmlText (UTF-8, markup escaped). Element() takes nothing
// else, apart from ASCII literals of the format itself ("NOK", "D", "false").
//
// Schema-strict mode (saft::Settings().schemaStrict, read once when the writer is made) is
// decided here so that every part of the document applies it the same way: amounts keep at
// most 2 decimals and quantities 6, dates become yyyy-mm-dd, times get seconds, texts are cut
// to the schema's lengths, and a few element names and texts follow the schema.
//
// ---------------------------------------------------------------------------------------------
// The register's events and X/Z day reports are written by saft_reports.{h,cpp}. The frame
// (saft_export.cpp) calls, inside each <cashregister> after <registerID> and before the cash
// transactions, the function declared there:
//
//   void WriteTerminalEventsAndReports(SaftWriter& out, TF_Vandrel& window,
//                                      const std::string& terminalId,
//                                      const std::string& fromDate, const std::string& toDate,
//                                      PaymentMeansList& payments);
//
// terminalId has already been checked to be a number (SqlNumber in saft_sql.h); the dates
// are the texts the host passed; the day-report tables have been ensured
// (EnsureDayReportTables) before the first register. `payments` is the export's one
// PaymentMeansList (payment_means.h); the report payments may empty and refill it, the frame
// empties it at the end of the export. Errors pass on: the frame writes what was gathered.
//
// Shared with it as well: VatCodeText / VatCodeOf (vat_codes.h), OpenQuery / ExecQuery /
// SqlNumber / DateCondition (saft_sql.h), AddReceiptPayments with PaymentScope::DayReport
// (payment_means.h). Note for schema-strict mode: the schema keys eventReport by reportID
// across the whole file, and event eventType and ctLine lineType must be basicIDs of basics.
// ---------------------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/dates.h"  // ParseRegionalDate
#include "common/text.h"
#include "common/xml_lines.h"

namespace vandrel::saft {

// A value ready for the file (XmlText, the common XML line writer's): made only by the value
// helpers of SaftWriter.

// Schema lengths of the text types the document uses.
inline constexpr std::size_t kIdLength = 35;        // IdentificationString35
inline constexpr std::size_t kString20 = 20;
inline constexpr std::size_t kString50 = 50;
inline constexpr std::size_t kString100 = 100;
inline constexpr std::size_t kString999 = 999;
inline constexpr std::size_t kString9999 = 9999;

class SaftWriter {
public:
    // Reads saft::Settings().schemaStrict once.
    explicit SaftWriter(std::ostream& out);
    SaftWriter(std::ostream& out, bool schemaStrict);

    bool strict() const { return strict_; }

    // ---- Lines --------------------------------------------------------------------------
    // A whole line of the format as it stands (prolog, root tag); ASCII.
    void Line(std::string_view line);
    void Start(std::string_view tag);                        // <tag>
    void End(std::string_view tag);                          // </tag>
    void Element(std::string_view tag, const XmlText& value);  // <tag>value</tag>
    // A fixed ASCII value of the format itself ("NOK", "D", "false", "08999").
    void Element(std::string_view tag, const char* literal);
    std::size_t LinesWritten() const { return lines_.LinesWritten(); }
    // Calls `started` each time an element `tag` starts (Start(tag)): the frame counts the
    // receipts for its progress without the parts that write them knowing of it.
    void WatchStart(std::string_view tag, std::function<void()> started);

    // ---- Values -------------------------------------------------------------------------
    // U(x): AnsiToUtf8 (disallowed characters stripped, then UTF-8), escaped. With a schema
    // length, strict mode cuts x to it first.
    XmlText U(std::string_view cp1252) const;
    XmlText U(std::string_view cp1252, std::size_t schemaLength) const;
    // A value written "without U": all characters kept, converted to UTF-8, escaped.
    XmlText Plain(std::string_view cp1252) const;
    XmlText Plain(std::string_view cp1252, std::size_t schemaLength) const;
    // Amount text: shortest decimal form with up to 15 significant digits, decimal point ".",
    // no exponent, "0" for zero. Strict: rounded (halves away from zero) to 2 decimals.
    XmlText Amount(double value) const;
    // As Amount; strict: at most 6 decimals.
    XmlText Quantity(double value) const;
    XmlText Integer(std::int64_t value) const;
    // A date as the database layer or the host renders it. Strict: yyyy-mm-dd when the text
    // is a date in the regional short date format (a time part is dropped) or already ISO.
    XmlText Date(std::string_view text) const;
    // A clock time as stored ("hh:mm"). Strict: hh:mm:ss with ":".
    XmlText Time(std::string_view text) const;

    // ---- Names and texts the schema fixes -------------------------------------------------
    const char* CustomerEmailTag() const { return strict_ ? "eMail" : "email"; }
    const char* ArticleDescTag() const { return strict_ ? "artDesc" : "artdesc"; }
    const char* ReportTypeText(bool zReport) const;  // "Z Rapport" / "Z report", …

    // The first n characters (all of x when shorter): the cut the format itself asks for.
    static std::string First(std::string_view text, std::size_t n);
    // Strict mode: First(text, schemaLength); otherwise the text unchanged.
    std::string Fit(std::string_view text, std::size_t schemaLength) const;

private:
    XmlLineWriter lines_;
    bool strict_;
    std::string watchedTag_;
    std::function<void()> watchedStarted_;
};

// Decimal text of a number with "." (no exponent, no thousands separator, no trailing zeros,
// "0" for zero and negative zero), from its 15 significant digits; maxDecimals >= 0 rounds
// halves away from zero to that many decimals first.
std::string DecimalPointText(double value, int maxDecimals = -1);

// MoneySum (common/text.h) is what sums that can cancel go through: a residue would turn a
// sales receipt into a return receipt.
using vandrel::MoneySum;

}  // namespace vandrel::saft
