/*
 * Tests the SAF-T writer's text conversions: how DecimalPointText renders doubles with an optional
 * cap on decimals, how a SaftWriter writes CR LF lines and converted values to a stream, what
 * strict mode changes, and the regional date parsing that strict dates depend on. The tests that
 * build a writer call ResetRegionalSettings first, because the regional settings are shared global
 * state and the writer reads them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "common/regional.h"
#include "saft/saft_writer.h"

namespace vandrel::saft {
namespace {

TEST(SaftDecimalText, WritesXmlDecimals) {
    struct Case {
        double value;
        int maxDecimals;
        const char* text;
    };
    // A cap of -1 means no cap, and trailing zeros are always dropped. Neither 2.675 nor 99.995 is
    // exact in binary, yet both round up, and 0.1 + 0.2 gives "0.3", so the text is not the raw
    // binary expansion.
    const Case cases[] = {
        {0, -1, "0"},           {-0.0, -1, "0"},         {12.5, -1, "12.5"},
        {-12.5, -1, "-12.5"},   {100, -1, "100"},        {1e15, -1, "1000000000000000"},
        {0.00001, -1, "0.00001"}, {0.1 + 0.2, -1, "0.3"}, {1234567.891, -1, "1234567.891"},
        {2.675, 2, "2.68"},     {-2.675, 2, "-2.68"},    {0.004, 2, "0"},
        {9.999, 2, "10"},       {0.75, 2, "0.75"},       {1.23456789, 6, "1.234568"},
        {99.995, 2, "100"},     {5, 2, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalPointText(c.value, c.maxDecimals), c.text) << c.value << " / " << c.maxDecimals;
}

TEST(SaftWriter, LinesAndValues) {
    ResetRegionalSettings();  // decimal comma: amounts still get a point
    std::ostringstream s;
    SaftWriter out(s, false);
    out.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    out.Start("a");
    out.Element("u", out.U("K\xE5re & <S\xF8n> caf\xE9"));      // stripped, then UTF-8
    out.Element("plain", out.Plain("K\xE5re & <S\xF8n> caf\xE9"));  // all kept, escaped, UTF-8
    out.Element("amount", out.Amount(-1234.5));
    out.Element("fixed", "NOK");
    out.End("a");
    // U drops &, <, > and é but keeps å and ø, so "Kåre & <Søn>" ends up with two spaces.
    EXPECT_EQ(s.str(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n"
              "<u>K\xC3\xA5re  S\xC3\xB8n caf</u>\r\n"
              "<plain>K\xC3\xA5re &amp; &lt;S\xC3\xB8n&gt; caf\xC3\xA9</plain>\r\n"
              "<amount>-1234.5</amount>\r\n<fixed>NOK</fixed>\r\n</a>\r\n");
    // The seven lines are the declaration, <a>, the four elements and </a>.
    EXPECT_EQ(out.LinesWritten(), 7u);
}

TEST(SaftWriter, StrictModeChangesOnlyWhatTheSchemaForces) {
    ResetRegionalSettings();
    std::ostringstream s;
    // Both writers share one stream, but only value methods are called, so nothing is written to
    // it.
    const SaftWriter plain(s, false), strict(s, true);
    struct Case {
        std::string value;
        std::string asIs, strictText;
    };
    // Dates as the database layer renders them (short date, time when not midnight).
    for (const Case& c : {Case{"2024-03-05", "2024-03-05", "2024-03-05"},
                          Case{"2024-03-05 10:15:00", "2024-03-05 10:15:00", "2024-03-05"},
                          Case{"garbage", "garbage", "garbage"}}) {
        EXPECT_EQ(plain.Date(c.value).utf8, c.asIs);
        EXPECT_EQ(strict.Date(c.value).utf8, c.strictText);
    }
    // Strict mode pads the hour to two digits and adds seconds when they are missing, while an
    // empty time stays empty.
    for (const Case& c : {Case{"09:05", "09:05", "09:05:00"}, Case{"9.05.07", "9.05.07", "09:05:07"},
                          Case{"", "", ""}}) {
        EXPECT_EQ(plain.Time(c.value).utf8, c.asIs);
        EXPECT_EQ(strict.Time(c.value).utf8, c.strictText);
    }
    // Strict amounts keep at most 2 decimals, so 1.005000001 becomes 1.01.
    EXPECT_EQ(plain.Amount(1.005 + 1e-9).utf8, "1.005000001");
    EXPECT_EQ(strict.Amount(1.005 + 1e-9).utf8, "1.01");
    EXPECT_EQ(strict.Quantity(0.1234567).utf8, "0.123457");
    const std::string longText(120, 'x');
    EXPECT_EQ(plain.U(longText, kString100).utf8.size(), 120u);
    EXPECT_EQ(strict.U(longText, kString100).utf8.size(), 100u);
    EXPECT_STREQ(plain.CustomerEmailTag(), "email");
    EXPECT_STREQ(strict.CustomerEmailTag(), "eMail");
    EXPECT_STREQ(plain.ReportTypeText(true), "Z Rapport");
    EXPECT_STREQ(strict.ReportTypeText(false), "X report");
}

TEST(SaftWriter, RegionalDates) {
    ResetRegionalSettings();
    int y = 0, m = 0, d = 0;
    EXPECT_TRUE(ParseRegionalDate("2024-02-29", y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    // The rejected dates are an invalid leap day, month 13, trailing text, an empty string, a
    // two-digit year and a wrong separator.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-1x", "", "24-01-01x", "2024/01/01"})
        EXPECT_FALSE(ParseRegionalDate(bad, y, m, d)) << bad;
    Regional().shortDateFormat = "dd/mm/yyyy";
    Regional().dateSeparator = '.';
    EXPECT_TRUE(ParseRegionalDate("31.01.2024", y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240131);
    const SaftWriter strict(std::cout, true);
    EXPECT_EQ(strict.Date("31.01.2024").utf8, "2024-01-31");
    ResetRegionalSettings();
}

}  // namespace
}  // namespace vandrel::saft
