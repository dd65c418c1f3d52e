/*
 * Unit tests for the common text helpers: search and replace, field splitting, character
 * filtering, conversion of kept bytes to UTF-8, escaping for JSON, XML and SQL, and the formatting
 * and reading of amounts under the process's regional separators. Most tests are tables of cases
 * run through one function, with the input added to each failure message so a failing row can be
 * found. The TextTest fixture resets the regional settings before and after every test, so a test
 * that changes the decimal, thousands or date separator never leaks into the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/codec.h"
#include "common/errors.h"
#include "common/regional.h"
#include "common/text.h"

namespace vandrel {
namespace {

// Every test starts from the Swedish settings: decimal comma, no-break space between groups.
class TextTest : public ::testing::Test {
protected:
    // Resetting in SetUp as well as in TearDown also guards against a separator left changed by
    // code that ran before this suite in the same process.
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }
};

// ReplaceText edits its second argument in place and takes the old text first, so this wrapper
// takes the text by value and returns it, letting table cases compare results directly.
std::string Replaced(std::string text, std::string_view oldText, std::string_view newText, bool all) {
    ReplaceText(oldText, text, newText, all);
    return text;
}

// The restart matters when a replacement joins new occurrences together: "xaabb" with "ab" removed
// becomes "xab", and the search from the beginning removes "ab" again, giving "x".
TEST_F(TextTest, ReplaceTextAllRestartsFromTheBeginning) {
    struct Case { const char* text; const char* oldText; const char* newText; bool all; const char* want; };
    const Case cases[] = {
        {"1,5,0", ",", ".", true, "1.5.0"},
        {"1,5,0", ",", ".", false, "1.5,0"},
        {"no match", "x", "y", true, "no match"},
        {"a--b---c", "-", "", true, "abc"},               // an empty new text deletes
        // The search starts again after each replacement, so occurrences that the
        // replacement joins together are replaced too.
        {"aaaa", "aa", "a", true, "a"},
        {"xaabb", "ab", "", true, "x"},
        {"aaaa", "aa", "a", false, "aaa"},
        // CR or LF alone, or TAB as the new text: one pass, whatever all says.
        {"a\rb\rc", "\r", "\r\n", false, "a\r\nb\r\nc"},
        {"a\nb\nc", "\n", "", false, "abc"},
        {"a;b;c", ";", "\t", false, "a\tb\tc"},
        {"a;;b", ";;", "\t", true, "a\tb"},
        // A new text holding the old one would never end; each occurrence is replaced once.
        {"a'b'", "'", "''", true, "a''b''"},
        {"", "x", "y", true, ""},
        {"abc", "", "y", true, "abc"},
    };
    // Several cases share the same text or old text, so both appear in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(Replaced(c.text, c.oldText, c.newText, c.all), c.want) << c.text << " / " << c.oldText;
}

TEST_F(TextTest, ReplaceTextEndsOnPairsThatFeedThemselves) {
    // Each replacement makes a new occurrence at its edges; the search from the beginning
    // would go on for ever. It stops at a bound, finishing in one pass.
    std::string text = std::string(13, '\xFF') + std::string(7, '\0') + "!";
    ReplaceText(std::string_view("\xFF\0", 2), text, std::string_view("\0\0f\xFF\xFF\xFF", 6), true);
    // The two size checks bound the result from both sides: it grew, so replacements did happen,
    // and it stayed under 128 KiB, so the loop ended instead of feeding itself.
    EXPECT_GT(text.size(), 21u);
    EXPECT_LT(text.size(), 128u * 1024);
}

// Each occurrence sits after a 300-character head. With all false only the first is replaced; with
// all true both are.
TEST_F(TextTest, ReplaceTextFindsOccurrencesBeyondThe255thCharacter) {
    const std::string head(300, 'x');
    EXPECT_EQ(Replaced(head + "<b>" + head + "<b>", "<b>", "B", false), head + "B" + head + "<b>");
    EXPECT_EQ(Replaced(head + "<b>" + head + "<b>", "<b>", "B", true), head + "B" + head + "B");
    // A 1000-character text whose only separator is its last character checks that the search
    // reaches the very end.
    std::string long1000(1000, 'y');
    long1000[999] = ',';
    EXPECT_EQ(Replaced(long1000, ",", ".", true).back(), '.');
}

// Fields are counted from 1. Index 0, a negative index or one past the last field gives an empty
// text. Empty fields still count, so in "a;;c" field 2 is empty and field 3 is "c", and "a;b;" has
// an empty third field.
TEST_F(TextTest, GetFieldCountsEmptyFields) {
    EXPECT_EQ(GetField("a;b;c", 3, ';'), "c");
    EXPECT_EQ(GetField("a;b;c", 4, ';'), "");
    EXPECT_EQ(GetField("a;b;c", 1, ';'), "a");
    EXPECT_EQ(GetField("a;b;c", 0, ';'), "");
    EXPECT_EQ(GetField("a;b;c", -1, ';'), "");
    EXPECT_EQ(GetField("", 1, ';'), "");
    EXPECT_EQ(GetField("a;;c", 2, ';'), "");
    EXPECT_EQ(GetField("a;;c", 3, ';'), "c");
    EXPECT_EQ(GetField("a;b;", 3, ';'), "");
    EXPECT_EQ(GetField("a;b;", 4, ';'), "");
    EXPECT_EQ(GetField("abc", 1, ';'), "abc");
}

// CountChar takes the character first and the text second.
TEST_F(TextTest, CountCharAndTrimTrailingSpace) {
    EXPECT_EQ(CountChar(';', "a;b;;"), 3);
    EXPECT_EQ(CountChar(';', ""), 0);
    // Only trailing space, tab, CR, LF and form feed are removed; leading blanks stay.
    EXPECT_EQ(TrimTrailingSpace("  ab \t\r\n\f "), "  ab");
    EXPECT_EQ(TrimTrailingSpace(" \t\r\n"), "");
    EXPECT_EQ(TrimTrailingSpace("ab\v"), "ab\v");  // vertical tab is not among them
    EXPECT_EQ(TrimTrailingSpace(""), "");
}

// Each byte value from 1 to 255 is passed alone, and the bytes that come back unchanged are
// collected in byte order, so the expected text is the complete allowed set.
TEST_F(TextTest, StripDisallowedCharsKeepsExactlyTheAllowedSet) {
    std::string kept;
    for (int c = 1; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        if (StripDisallowedChars(one) == one) kept += one;
    }
    EXPECT_EQ(kept,
              " ()+,-.0123456789:@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]_abcdefghijklmnopqrstuvwxyz{}"
              "\xC4\xC5\xC6\xD6\xD8\xE4\xE5\xE6\xF6\xF8");
    // The apostrophe, the accented e and the percent sign are outside the set and vanish; letters,
    // digits and blanks stay.
    EXPECT_EQ(StripDisallowedChars(Utf8ToCp1252("Åsa's café 50%")), Utf8ToCp1252("Åsas caf 50"));
    EXPECT_EQ(StripDisallowedChars(Utf8ToCp1252("Ærø Søndre Ü \"x\"\t<&>")), Utf8ToCp1252("Ærø Søndre  x"));
    EXPECT_EQ(StripDisallowedChars(""), "");
}

// The same filter runs before the conversion, which is why "&" and the accented e disappear and
// the blanks on both sides of "&" remain as two spaces.
TEST_F(TextTest, AnsiToUtf8StripsThenEncodesNordicLetters) {
    EXPECT_EQ(AnsiToUtf8("\xF6"), "\xC3\xB6");
    EXPECT_EQ(AnsiToUtf8(Utf8ToCp1252("Blåbär & Smørbrød, Ærø é")), "Blåbär  Smørbrød, Ærø ");
    EXPECT_EQ(AnsiToUtf8(Utf8ToCp1252("ÄÅÆÖØäåæöø")), "ÄÅÆÖØäåæöø");
    EXPECT_EQ(AnsiToUtf8("\x80\x81"), "");  // the euro sign and undefined bytes are not allowed
    EXPECT_EQ(AnsiToUtf8(""), "");
}

// A single double quote is removed, three get a fourth appended at the end, and an even count is
// left alone.
TEST_F(TextTest, QuotesAndFieldCleaning) {
    EXPECT_EQ(BalanceQuotes("12\" screen"), "12 screen");
    EXPECT_EQ(BalanceQuotes("a\"b\"c\""), "a\"b\"c\"\"");
    EXPECT_EQ(BalanceQuotes("\"ab\""), "\"ab\"");
    EXPECT_EQ(BalanceQuotes("ab"), "ab");
    EXPECT_EQ(SanitizeFieldText("O'Brien `x` \"q"), "OBrien x q");
    // With ";" as the separator the quotes go along with it; with "," the double quotes stay and
    // only the commas and the trailing blank are removed.
    EXPECT_EQ(CleanFieldText(';', "a;b'c`d\te\"  \r\n"), "abcde");
    EXPECT_EQ(CleanFieldText(',', "a,\"b\",c "), "a\"b\"c");
    // An empty value becomes the SQL word Null, ready to be placed in a statement.
    EXPECT_EQ(NullIfEmpty(""), "Null");
    EXPECT_EQ(NullIfEmpty("x"), "x");
}

// Backslashes are escaped first, so the backslashes added for the other characters are not doubled
// again. A CR LF pair becomes one \n.
TEST_F(TextTest, JsonEscapeInItsOrder) {
    EXPECT_EQ(JsonEscape("a\\b"), "a\\\\b");
    EXPECT_EQ(JsonEscape("line1\r\nline2"), "line1\\nline2");
    EXPECT_EQ(JsonEscape("say \"hi\" / \tx"), "say \\\"hi\\\" \\/ \\tx");
    // Lone line breaks and other control characters would end the JSON document's validity.
    EXPECT_EQ(JsonEscape("lone\rcr\nlf 'ap'"), "lone\\rcr\\nlf 'ap'");
    EXPECT_EQ(JsonEscape(std::string("K\x08\x01") + '\0' + "\x7F"), "K\\u0008\\u0001\\u0000\\u007f");
    EXPECT_EQ(JsonEscape("\\\r\n"), "\\\\\\n");
}

// One pass only: "&amp;auml;" becomes "&auml;" and is not decoded again, and entities or byte
// pairs outside the function's own list stay as they are.
TEST_F(TextTest, DecodeNordicTextDecodesOnlyItsEntitiesAndPairs) {
    EXPECT_EQ(DecodeNordicText("K&auml;rr &Aring;s &ouml;&Ouml;&Auml;&aring; A&amp;B"),
              "K\xE4rr \xC5s \xF6\xD6\xC4\xE5 A&B");
    EXPECT_EQ(DecodeNordicText("\xC3\xB6\xC3\x84\xC3\xA4\xC3\xA5\xC3\xA9"), "\xF6\xC4\xE4\xE5\xE9");
    EXPECT_EQ(DecodeNordicText("&amp;auml; &Uuml; \xC3\x96"), "&auml; &Uuml; \xC3\x96");
}

// A byte above 127 is returned unchanged, so XmlEscape does no conversion of character sets.
TEST_F(TextTest, MarkupAndSqlEscaping) {
    EXPECT_EQ(XmlEscape("A&B <x> \"q\" 'a'"), "A&amp;B &lt;x&gt; &quot;q&quot; &apos;a&apos;");
    EXPECT_EQ(XmlEscape("\xE5"), "\xE5");
    // Control characters other than tab, LF and CR cannot be in an XML 1.0 document at all.
    EXPECT_EQ(XmlEscape(std::string("K\b1\x01\x1F\x0B\x0C\t\n\r\0z", 12)), "K1\t\n\rz");
    // Each apostrophe is doubled, already doubled ones included, so the three in "O'Brien''s"
    // become six.
    EXPECT_EQ(SqlEscape("O'Brien''s"), "O''Brien''''s");
    EXPECT_EQ(SqlQuoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(SqlQuoted(""), "''");
}

// A value pasted as a number is one, or an error naming it: never a piece of statement.
TEST_F(TextTest, SqlNumberTakesWholeNumbersOnly) {
    // An accepted number comes back unchanged, leading zeros and minus sign included.
    for (const char* number : {"0", "42", "-7", "007"}) EXPECT_EQ(SqlNumber(number, "Id"), number);
    // Rejected are empty text, a lone minus, decimals, surrounding blanks, a plus sign and
    // trailing letters; the message repeats the caller's label and the text.
    for (const char* text : {"", "-", "1.5", "1 or 1=1", " 1", "1 ", "+1", "12a"}) {
        try {
            SqlNumber(text, "The id");
            // ADD_FAILURE rather than FAIL, so the loop goes on to check the remaining texts.
            ADD_FAILURE() << "'" << text << "' taken";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("The id '") + text + "' is not a number");
        }
    }
}

TEST_F(TextTest, FormatAmountWithSwedishSettings) {
    const std::string nb = "\xA0";  // the thousands separator
    struct Case { const char* pattern; double value; std::string want; };
    const Case cases[] = {
        {"0.00", 3.456, "3,46"},
        {"0.00", -2, "-2,00"},
        {"0.00", 0, "0,00"},
        {"0.00", 12.5, "12,50"},
        // Halves away from zero, on the decimal value as written.
        {"0.00", 2.675, "2,68"},
        {"0.00", -2.675, "-2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.125, "0,13"},
        {"0", 0.5, "1"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.49, "0"},
        {"0.00", 0.1 + 0.2, "0,30"},
        {"0.00", 1.0 + 0.015, "1,02"},
        // Grouping in threes before the decimal position.
        {"#,##0.00", 1234.5, "1" + nb + "234,50"},
        {"#,##0.00", 1234567.891, "1" + nb + "234" + nb + "567,89"},
        {"#,##0.00", 123.4, "123,40"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", -1234567, "-1" + nb + "234" + nb + "567,00"},
        {"#,##0", 999.5, "1" + nb + "000"},
        {"#,#", 1234567, "1" + nb + "234" + nb + "567"},
        // "#" shows significant digits only; "0" always.
        {"#.##", 0.5, ",5"},
        {"#.##", 12, "12"},
        {"0.0#", 12, "12,0"},
        {"0.0#", 12.345, "12,35"},
        {"0.#0", 12.3, "12,30"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"0", 12345, "12345"},
        {"0.", 5, "5"},
        {".00", 12.5, "12,50"},
        // Three sections: positive; negative; zero.
        {"0.00;(0.00);noll", 5, "5,00"},
        {"0.00;(0.00);noll", -5, "(5,00)"},
        {"0.00;(0.00);noll", 0, "noll"},
        {"0.00;(0.00);noll", 0.001, "noll"},   // rounds to zero
        {"0.00;(0.00);noll", -0.001, "noll"},
        {"0.00;;noll", -5, "-5,00"},            // empty negative section: first with a minus
        {"0.00;(0.00)", 0, "0,00"},             // missing zero section: the first
        {"0.00;(0.00);", 0, "0,00"},
        {"0.00", -0.001, "0,00"},               // never "-0,00"
        {"0.00;(0.00);noll;extra", 0, "noll"},
        // Quoted and other literal text.
        {"\"kr \"0.00", 5, "kr 5,00"},
        {"'#'0", 5, "#5"},
        {"0.00 kr", -5, "-5,00 kr"},
        {"\"a;b\"0;(0)", -5, "(5)"},
        {"0%", 50, "50%"},
        // Scientific notation.
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.000123, "1,23E-04"},
        {"0.00E-00", 1234.5, "1,23E03"},
        {"0.00e-0", 0.05, "5,00e-2"},
        {"0.00E+00", 0, "0,00E+00"},
        {"00.0E+0", 1234.5, "12,3E+2"},
        {"0.00E+00", -1234.5, "-1,23E+03"},
        // The bound: a magnitude above 1e11 gives nothing, negative or positive (a large
        // negative value must not come out as hundreds of digits).
        {"0.00", 1e11, "100000000000,00"},
        {"0.00", -1e11, "-100000000000,00"},
        {"#,##0.00", -1e11, "-100" + nb + "000" + nb + "000" + nb + "000,00"},
        {"0.00", 1e11 + 1, ""},
        {"0.00", -1e11 - 1, ""},
        {"0.00", 5e20, ""},
        {"0.00", -5e12, ""},
        {"#,##0.00", -1e300, ""},
        {"0.00;(0.00)", -5e12, ""},
        // No positive section: the general number text.
        {"", 12.5, "12,5"},
        {"", -3, "-3"},
        {";0.00", 0.25, "0,25"},
    };
    // Pattern and value go into the failure message, since many cases share one of them.
    for (const Case& c : cases) EXPECT_EQ(FormatAmount(c.pattern, c.value), c.want) << c.pattern << " " << c.value;
}

// Regional() gives the process's mutable settings; swapping the two separators switches the output
// to point decimals and comma groups. The fixture restores both afterwards.
TEST_F(TextTest, FormatAmountUsesTheProcessSeparators) {
    Regional().decimalSeparator = '.';
    Regional().thousandSeparator = ',';
    EXPECT_EQ(FormatAmount("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(FormatAmount("0.00", 3.456), "3.46");
    // NaN and infinities give empty text, as values past the bound do.
    EXPECT_EQ(FormatAmount("0.00", NAN), "");
    EXPECT_EQ(FormatAmount("0.00", -INFINITY), "");
}

// At most 15 significant digits: 0.1 + 0.2 prints as 0,3 and 123456789012345678 as
// 1,23456789012346E17. Exponents use E with no plus sign and no leading zeros.
TEST_F(TextTest, GeneralNumberText) {
    struct Case { double value; const char* want; };
    const Case cases[] = {
        {12.5, "12,5"}, {-3, "-3"}, {0, "0"}, {100, "100"}, {0.1 + 0.2, "0,3"}, {0.0001, "0,0001"},
        {1e20, "1E20"}, {1.5e-7, "1,5E-7"}, {123456789012345678.0, "1,23456789012346E17"},
        {1234567.125, "1234567,125"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.want) << c.value;
}

// DecimalText turns the comma into a point, keeps blanks and gives "0" for empty text.
TEST_F(TextTest, NumberTexts) {
    EXPECT_EQ(DecimalText("12,3456"), "12.3456");
    EXPECT_EQ(DecimalText("7,50"), "7.50");
    EXPECT_EQ(DecimalText(" -1,0 "), " -1.0 ");
    EXPECT_EQ(DecimalText(""), "0");

    // KeepNumberChars drops letters and blanks, moves a trailing minus to the front, writes the
    // regional decimal comma for a point and puts a 0 before a leading separator, but not after a
    // sign. Passing true keeps the percent sign.
    EXPECT_EQ(KeepNumberChars("kr 1 234,50", false), "1234,50");
    EXPECT_EQ(KeepNumberChars("12.5-", false), "-12,5");
    EXPECT_EQ(KeepNumberChars(".5", false), "0,5");
    EXPECT_EQ(KeepNumberChars("25 %", true), "25%");
    EXPECT_EQ(KeepNumberChars("25 %", false), "25");
    EXPECT_EQ(KeepNumberChars("-.5", false), "-,5");  // the sign counts as something built
}

// Both separators are read, whatever the regional one is; the rows after the table check that with
// a point as separator.
TEST_F(TextTest, IsNonZeroAmount) {
    struct Case { const char* text; bool want; };
    const Case cases[] = {
        {"", false}, {"abc", false}, {"0", false}, {"0,00", false}, {"0.00", false}, {"-0", false},
        {"kr 0,00", false}, {"5", true}, {"0,01", true}, {"-3.5", true},
        {"1,2,3", true},  // cannot be read: counts as non-zero
    };
    // The table runs with the decimal comma, and the three checks after the switch must still see
    // zero for both "0,00" and "0.00".
    for (const Case& c : cases) EXPECT_EQ(IsNonZeroAmount(c.text), c.want) << c.text;
    Regional().decimalSeparator = '.';
    EXPECT_FALSE(IsNonZeroAmount("0,00"));
    EXPECT_FALSE(IsNonZeroAmount("0.00"));
    EXPECT_TRUE(IsNonZeroAmount("0.5"));
}

// Either separator, surrounding blanks and an exponent are accepted. Grouped digits, the words inf
// and nan, and 1e999, which overflows a double, are refused.
TEST_F(TextTest, TryParseNumber) {
    double v = -1;
    EXPECT_TRUE(TryParseNumber("12,5", v));
    EXPECT_EQ(v, 12.5);
    EXPECT_TRUE(TryParseNumber(" -7.25 ", v));
    EXPECT_EQ(v, -7.25);
    EXPECT_TRUE(TryParseNumber("1E3", v));
    EXPECT_EQ(v, 1000);
    for (const char* bad : {"", " ", "-", ",", "1,2,3", "12a", "1 000", "1e", "inf", "nan", "--1", "1e999"})
        EXPECT_FALSE(TryParseNumber(bad, v)) << bad;
}

TEST_F(TextTest, SmallNumberAndListHelpers) {
    // An empty text counts as all digits.
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));

    EXPECT_EQ(AbsValue(-2.5), 2.5);
    EXPECT_EQ(AbsValue(2.5), 2.5);
    EXPECT_EQ(NegateValue(2.5), -2.5);
    EXPECT_EQ(NegateValue(-2.5), 2.5);
    // Neither AbsValue nor NegateValue returns negative zero.
    EXPECT_FALSE(std::signbit(NegateValue(0.0)));
    EXPECT_FALSE(std::signbit(NegateValue(-0.0)));
    EXPECT_FALSE(std::signbit(AbsValue(-0.0)));

    // The first call adds "B" and returns false, the second finds it and returns true; with the
    // last argument false, "b" returns false and the list is left as it was.
    std::vector<std::string> list{"a"};
    EXPECT_FALSE(AddIfMissing(list, "B", true));
    EXPECT_TRUE(AddIfMissing(list, "B", true));
    EXPECT_FALSE(AddIfMissing(list, "b", false));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "B"}));

    EXPECT_EQ(ConvertDateCondition("Datum >= '2024-01-01'"), "Datum >= '2024-01-01'");
}

// Values are held as whole ten-thousandths with halves rounded away from zero, so 1.00005 gives
// 10001. NaN gives 0 and a value too large gives INT64_MAX.
TEST_F(TextTest, FixedPoint4RoundsToTheNearestUnit) {
    EXPECT_EQ(FixedPoint4::FromDouble(12.5).units, 125000);
    EXPECT_EQ(FixedPoint4::FromDouble(-12.5).units, -125000);
    EXPECT_EQ(FixedPoint4::FromDouble(1.00005).units, 10001);
    EXPECT_EQ(FixedPoint4::FromDouble(-1.00005).units, -10001);
    EXPECT_EQ(FixedPoint4::FromDouble(0.12344).units, 1234);
    EXPECT_EQ(FixedPoint4::FromDouble(0.1 + 0.2).units, 3000);
    EXPECT_EQ(FixedPoint4::FromDouble(0).units, 0);
    EXPECT_EQ(FixedPoint4::FromDouble(NAN).units, 0);
    EXPECT_EQ(FixedPoint4::FromDouble(1e300).units, INT64_MAX);
    EXPECT_DOUBLE_EQ(FixedPoint4{125000}.ToDouble(), 12.5);
    EXPECT_DOUBLE_EQ(FixedPoint4{-3}.ToDouble(), -0.0003);
    FixedPoint4 sum;
    // Ten sums of 0.1 as units equal exactly 1.0, which repeated double addition would not.
    for (int i = 0; i < 10; ++i) sum += FixedPoint4::FromDouble(0.1);
    EXPECT_EQ(sum, FixedPoint4::FromDouble(1.0));
}

}  // namespace
}  // namespace vandrel
