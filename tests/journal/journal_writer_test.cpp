/*
 * Tests the journal's fixed-point amounts and its XML writer. Amounts are held as whole units of
 * 1/10000, so repeated sums stay exact, and their text drops trailing zeros. Times rounds to the
 * nearest unit, and DividedBy throws std::domain_error on a zero divisor. JournalWriter puts every
 * element on its own line ending in CRLF, converts Windows-1252 text to escaped UTF-8 and drops
 * control characters. It keeps a depth of open elements, which CloseTo and Guarded use to close
 * whatever a block left open, and it numbers events from 1.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "journal/journal_writer.h"

namespace vandrel::journal {
namespace {

TEST(JournalAmounts, TextsAndArithmeticToOneTenThousandth) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole values print with no decimal point and fractions keep only their significant digits,
    // so 210 gives "210" and not "210.0000".
    for (const Case& c : {Case{0, "0"}, Case{210, "210"}, Case{-80, "-80"}, Case{44.8, "44.8"},
                          Case{16.0714, "16.0714"}, Case{0.0001, "0.0001"}, Case{-0.5, "-0.5"}})
        EXPECT_EQ(AmountText(Money(c.value)), c.text) << c.value;
    // 0.1 three times is 0.3 exactly in 1/10000, where binary floating point is not.
    EXPECT_EQ((Money(0.1) + Money(0.1) + Money(0.1)), Money(0.3));
    // The product is taken in units and scaled back: 11.2 times 0.75 is exactly 8.4, and 0.3333
    // times 0.5 is 0.16665, which lands halfway between two units.
    EXPECT_EQ(AmountText(Times(Money(64), Money(2))), "128");
    EXPECT_EQ(AmountText(Times(Money(11.2), Money(0.75))), "8.4");
    EXPECT_EQ(AmountText(Times(Money(0.3333), Money(0.5))), "0.1667");  // 0.16665 rounds up
    EXPECT_EQ(AmountText(DividedBy(Money(33.6), Money(0.75))), "44.8");
    // 100/3 is 33.3333… and is cut to four places; the rest is not kept.
    EXPECT_EQ(AmountText(DividedBy(Money(100), Money(3))), "33.3333");
    EXPECT_THROW(DividedBy(Money(20), Money(0)), std::domain_error);
}

// An amount's text is made from its units; it must be the text of its double, digit for digit,
// on both sides of the bound where the units stop being read directly.
TEST(JournalAmounts, TextOfTheUnitsIsTheTextOfTheDouble) {
    // 999999999999999 and 1000000000000000 lie on either side of the bound. 1234567890123456789
    // and -9007199254740993 (minus 2^53 + 1) cannot be held exactly by a double, so their text
    // must follow the double's rounding.
    for (const std::int64_t units :
         {std::int64_t{1}, std::int64_t{-1}, std::int64_t{9}, std::int64_t{10}, std::int64_t{500}, std::int64_t{-12345},
          std::int64_t{10000}, std::int64_t{-10001}, std::int64_t{123456789}, std::int64_t{999999999999999},
          std::int64_t{-999999999999999}, std::int64_t{1000000000000000}, std::int64_t{1234567890123456789},
          std::int64_t{-9007199254740993}}) {
        EXPECT_EQ(AmountText(FixedPoint4{units}), NumberText(FixedPoint4{units}.ToDouble())) << units;
    }
    EXPECT_EQ(AmountText(FixedPoint4{999999999999999}), "99999999999.9999");
    // -10 units is -0.0010, which prints as "-0.001" with the trailing zero dropped.
    EXPECT_EQ(AmountText(FixedPoint4{-10}), "-0.001");
}

// Plain texts go out as they are, the others converted and escaped, on lines of their own.
TEST(JournalWriter, ElementsOfPlainAndOtherTexts) {
    std::ostringstream text;
    JournalWriter out(text);
    out.Element("A", "Kaffe 2");
    // An empty text still gets an opening and a closing tag, not a self-closing element.
    out.Element("B", "");
    out.Element("C", "Bod & Caf\xE9");
    // The length is given explicitly so that the \x01 stays in the string; the writer then drops
    // it, leaving "xy".
    out.Element("D", std::string("x\x01y", 3));
    EXPECT_EQ(text.str(), "<A>Kaffe 2</A>\r\n<B></B>\r\n<C>Bod &amp; Caf\xC3\xA9</C>\r\n<D>xy</D>\r\n");
}

TEST(JournalValues, ConvertedEscapedAndWithoutControlCharacters) {
    EXPECT_EQ(XmlValue("Kvarnen <Bod> & \"Co\" 's").utf8, "Kvarnen &lt;Bod&gt; &amp; &quot;Co&quot; &apos;s");
    // Each Windows-1252 byte becomes its UTF-8 sequence: \xE4 gives two bytes and \x80, the euro
    // sign, gives three.
    EXPECT_EQ(XmlValue("G\xE4vle \x80").utf8, "G\xC3\xA4vle \xE2\x82\xAC");
    // XML 1.0 cannot hold these; TAB, LF and CR stay.
    EXPECT_EQ(XmlValue(std::string("a\x01" "b\x1F" "c\td\ne\rf\x0B", 13)).utf8, "abc\td\ne\rf");
    // The length 3 keeps the NUL byte, which a plain literal would end at. The NUL is dropped like
    // the other control characters.
    EXPECT_EQ(XmlValue(std::string("x\0y", 3)).utf8, "xy");
}

TEST(JournalWriter, EventsCountFromOneAndOpenElementsCloseInnermostFirst) {
    std::ostringstream text;
    JournalWriter out(text);
    out.Start("Registreringar");
    // The depth is taken with only Registreringar open. CloseTo then closes SaldaArtiklarLISTA,
    // Kassakvitto and the Handelse that StartEvent opened, innermost first.
    const std::size_t depth = out.Depth();
    out.StartEvent();
    out.Start("Kassakvitto");
    out.Start("SaldaArtiklarLISTA");
    out.CloseTo(depth);
    // ErrorEvent writes a whole event of its own, an OvrigRapport carrying the fixed error name
    // and the given text as Sokparameter, and it takes the next id, 2.
    out.ErrorEvent("Getting Kassaregister kvitton");
    out.StartEvent();
    out.EmptyElement("StartAvKassaregister");
    // The third argument becomes an empty InloggadAnvandare. The first space of the time becomes
    // "T" and the rest of the text is kept as it is.
    out.EventTrailer("Terminal 1", "2024-03-04 09:15:00 x", "");
    out.EndEvent();
    out.End("Registreringar");
    EXPECT_EQ(out.Depth(), 0u);
    // All three events count: two from StartEvent and one from ErrorEvent.
    EXPECT_EQ(out.EventCounter(), 3);
    EXPECT_EQ(text.str(),
              "<Registreringar>\r\n<Handelse id=\"1\">\r\n<Kassakvitto>\r\n<SaldaArtiklarLISTA>\r\n"
              "</SaldaArtiklarLISTA>\r\n</Kassakvitto>\r\n</Handelse>\r\n"
              "<Handelse id=\"2\">\r\n<OvrigRapport>\r\n"
              "<NamnPaOvrigRapport>Error occured while generating XML Journal</NamnPaOvrigRapport>\r\n"
              "<Sokparameter>Getting Kassaregister kvitton</Sokparameter>\r\n</OvrigRapport>\r\n</Handelse>\r\n"
              "<Handelse id=\"3\">\r\n<StartAvKassaregister/>\r\n<InloggadAnvandare></InloggadAnvandare>\r\n"
              "<Kassabeteckning>Terminal 1</Kassabeteckning>\r\n"
              "<Registreringstidpunkt>2024-03-04T09:15:00 x</Registreringstidpunkt>\r\n</Handelse>\r\n"
              "</Registreringar>\r\n");
}

TEST(JournalWriter, GuardedBlockClosesWhatItOpened) {
    std::ostringstream text;
    JournalWriter out(text);
    out.Start("SaldArtikel");
    // The throw inside the block is caught. Guarded returns false and closes the list the block
    // opened, so SaldArtikel still closes in its place.
    EXPECT_FALSE(Guarded(out, [&] {
        out.Start("RabatterPaSaldArtikelLISTA");
        throw std::runtime_error("no such column");
    }));
    EXPECT_TRUE(Guarded(out, [&] { out.Element("TypAvArtikel", "A"); }));
    out.End("SaldArtikel");
    EXPECT_EQ(text.str(), "<SaldArtikel>\r\n<RabatterPaSaldArtikelLISTA>\r\n</RabatterPaSaldArtikelLISTA>\r\n"
                          "<TypAvArtikel>A</TypAvArtikel>\r\n</SaldArtikel>\r\n");
}

TEST(JournalVatRateTotals, ByRateInOrderOfFirstAppearance) {
    VatRateTotals totals;
    // Rows with the same rate add up: rate 25 gets 16 + 26 = 42, and rate 12 gets -1.2. Sum covers
    // all rates, 42 - 1.2 = 40.8.
    totals.Add(Money(25), Money(16));
    totals.Add(Money(12), Money(-1.2));
    totals.Add(Money(25), Money(26));
    EXPECT_EQ(AmountText(totals.Sum()), "40.8");
    std::ostringstream text;
    JournalWriter out(text);
    totals.Write(out);
    EXPECT_EQ(text.str(),
              "<MervardesskattPaOlikaSkattesatserLISTA>\r\n<MervardesskattPerSkattesats>\r\n"
              "<Mervardesskattesats>25</Mervardesskattesats>\r\n"
              "<TotaltMervardesskattebeloppPerSkattesats>42</TotaltMervardesskattebeloppPerSkattesats>\r\n"
              "</MervardesskattPerSkattesats>\r\n<MervardesskattPerSkattesats>\r\n"
              "<Mervardesskattesats>12</Mervardesskattesats>\r\n"
              "<TotaltMervardesskattebeloppPerSkattesats>-1.2</TotaltMervardesskattebeloppPerSkattesats>\r\n"
              "</MervardesskattPerSkattesats>\r\n</MervardesskattPaOlikaSkattesatserLISTA>\r\n");
}

}  // namespace
}  // namespace vandrel::journal
