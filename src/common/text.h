#pragma once
// Text, number and markup helpers shared by every export. Texts are Windows-1252 and
// character positions count from 1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// ---- Splitting and replacing ------------------------------------------------------------
void ReplaceText(std::string_view oldText, std::string& text, std::string_view newText, bool all);
std::string GetField(std::string_view text, int n, char separator);
int CountChar(char c, std::string_view text);
std::string TrimTrailingSpace(std::string_view text);

// ---- Cleaning and escaping --------------------------------------------------------------
std::string StripDisallowedChars(std::string_view text);
std::string AnsiToUtf8(std::string_view text);           // strips, then encodes
std::string BalanceQuotes(std::string_view text);
std::string SanitizeFieldText(std::string_view text);
std::string CleanFieldText(char separator, std::string_view text);
std::string NullIfEmpty(std::string_view text);
std::string JsonEscape(std::string_view text);
std::string DecodeNordicText(std::string_view text);

// Markup characters (& < > " ') as XML entities, and the control characters XML 1.0 cannot
// hold (all below a blank but tab, LF and CR) dropped; used wherever a value goes into XML.
std::string XmlEscape(std::string_view text);

// A text pasted between apostrophes in SQL: every apostrophe doubled.
std::string SqlQuoted(std::string_view text);     // returns 'text' with the quotes
std::string SqlEscape(std::string_view text);     // the inside only

// A value pasted into a statement as a number (running numbers, terminal ids): returned
// unchanged when it is an integer (an optional "-" and digits); otherwise an Error naming
// `what` and the value, so that a stray text never becomes part of the statement.
std::string SqlNumber(std::string_view text, std::string_view what);

// ---- Numbers and amounts ----------------------------------------------------------------
std::string FormatAmount(std::string_view pattern, double value);
std::string DecimalText(std::string_view text);
std::string KeepNumberChars(std::string_view text, bool keepPercent);
bool IsNonZeroAmount(std::string_view text);
bool IsAllDigits(std::string_view text);
double AbsValue(double value);
double NegateValue(double value);

// The platform's general text of a number: up to 15 significant digits, no trailing zeros,
// no grouping, the process decimal separator; scientific ("1,5E20") only for very large or
// very small values. FormatAmount uses it for a pattern without a positive section.
std::string GeneralNumberText(double value);

// Parses a number text with the process decimal separator (a full stop is accepted too);
// false when it is not a number.
bool TryParseNumber(std::string_view text, double& value);

// ---- Lists and SQL ----------------------------------------------------------------------
bool AddIfMissing(std::vector<std::string>& list, const std::string& text, bool add);
std::string ConvertDateCondition(std::string_view condition);

// ---- FixedPoint4 --------------------------------------------------------------------------
// An amount in units of 1/10000 (12.5 is held as 125000).
struct FixedPoint4 {
    std::int64_t units = 0;
    static FixedPoint4 FromDouble(double value);   // rounds to the nearest unit
    double ToDouble() const;
    FixedPoint4& operator+=(FixedPoint4 o) { units += o.units; return *this; }
    FixedPoint4& operator-=(FixedPoint4 o) { units -= o.units; return *this; }
    friend FixedPoint4 operator+(FixedPoint4 a, FixedPoint4 b) { return {a.units + b.units}; }
    friend FixedPoint4 operator-(FixedPoint4 a, FixedPoint4 b) { return {a.units - b.units}; }
    friend FixedPoint4 operator-(FixedPoint4 a) { return {-a.units}; }
    auto operator<=>(const FixedPoint4&) const = default;
};

// A sum of money as the database's money columns hold it: exact to 1/10000. The engine may
// add money up in binary floating point, where sales and returns that cancel leave a residue
// (0.3 less 3 times 0.1 is not 0) that would show as a long run of decimals or as "-0,00";
// sums that can cancel go through this before they are compared or written.
double MoneySum(double value);

}  // namespace vandrel
