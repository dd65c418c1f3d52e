/*
 * Tests reading of export definitions from utdata.txt in a named folder under the host's EXPORT
 * folder. ReadDefinition reports each stop as one warning through the recording UI and returns no
 * definition. ColumnLayout and LayoutLine place a record's values into columns between the
 * definition's prefix and suffix. FormatMoment turns date and time patterns into text. Reading a
 * definition also sets the process-wide date separator, so the fixture resets regional settings
 * before and after each test, and the pattern tests reset them themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/regional.h"
#include "flatfile/date_pattern.h"
#include "flatfile/export_definition.h"
#include "flatfile/layout.h"
#include "support/test_support.h"
#include "ui/recording_ui.h"

namespace vandrel::flatfile {
namespace {

using test::TempDir;
using test::WriteFile;

class DefinitionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegionalSettings(); }
    void TearDown() override { ResetRegionalSettings(); }

    std::string Host() const { return dir.path().string(); }  // no trailing separator on purpose
    // Definitions live at <host>/EXPORT/<name>/utdata.txt; DefinitionTest writes and reads them
    // only through this path.
    std::string DefinitionPath(const std::string& name) const { return Host() + "/EXPORT/" + name + "/utdata.txt"; }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.path() / "EXPORT" / name);
        WriteFile(DefinitionPath(name), text);
    }
    // Each read uses a fresh window over the same recording UI, whose messages pile up across
    // reads, so tests clear them before the read they check.
    std::optional<ExportDefinition> Read(const std::string& name) {
        TF_Vandrel window(ui, true);
        return ReadDefinition(window, Host(), name);
    }

    TempDir dir;
    ui::RecordingUi ui;
};

TEST_F(DefinitionTest, EachStopShowsItsWarning) {
    struct Stop {
        const char* what;
        const char* definition;  // nullptr: no file
        std::string message;
    };
    const std::string path = Host() + "/EXPORT/ITEMS/utdata.txt";
    // The last case fails although the file looks valid: the alternative barcode separator
    // defaults to "," (see the defaults test), so SEPARATOR="," collides with it.
    const Stop stops[] = {
        {"missing file", nullptr, "Export: " + path + " Doesnt exist!"},
        {"no separator", "[GENERAL]\r\nYESVALUE=J\r\n",
         "Export: ITEMS Missing one or more important instructions, please check exportfile: " + path},
        {"empty separator", "[GENERAL]\r\nSEPARATOR=\r\n",
         "Export: ITEMS Missing one or more important instructions, please check exportfile: " + path},
        {"equal separators", "[GENERAL]\nSEPARATOR=tab\nALTERNATIVEBARCODE=TAB\n",
         "Alternative barcode separator can not be same as ordinary separator!"},
        {"equal to the default barcode separator", "[GENERAL]\nSEPARATOR=,\n",
         "Alternative barcode separator can not be same as ordinary separator!"},
    };
    for (const Stop& s : stops) {
        // Removing the whole EXPORT folder each round leaves nothing from the previous case, which
        // the missing-file case needs.
        std::filesystem::remove_all(dir.path() / "EXPORT");
        if (s.definition) Write("ITEMS", s.definition);
        ui.messages.clear();
        EXPECT_FALSE(Read("ITEMS")) << s.what;
        ASSERT_EQ(ui.messages.size(), 1u) << s.what;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning) << s.what;
        EXPECT_EQ(ui.messages[0].text, s.message) << s.what;
    }
}

TEST_F(DefinitionTest, ReadsSettingsDefaultsAndTheHostConfiguration) {
    Write("D", "[GENERAL]\nSEPARATOR=;\n");
    auto d = Read("D");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->header, "");
    EXPECT_EQ(d->yesWord, "J");
    EXPECT_EQ(d->noWord, "N");
    EXPECT_EQ(d->barcodeSeparator, ",");
    EXPECT_EQ(d->decimalFormat, "0.00");
    EXPECT_EQ(d->dateFormat, "yyyy-mm-dd");
    EXPECT_EQ(d->timeFormat, "hh:mm");
    EXPECT_EQ(d->terminalId, "0");   // no tembra.ini
    EXPECT_EQ(d->exportId, "");

    // tembra.ini beside EXPORT supplies the terminal id from klient_id in [Natverk] and the export
    // id from FILNAMN in [EXPORTFTGTRANS]; without it they are "0" and empty.
    WriteFile(Host() + "/tembra.ini", "[Natverk]\r\nklient_id=12\r\n[EXPORTFTGTRANS]\r\nFILNAMN=BUTIK\r\n");
    Write("D", "[GENERAL]\nSEPARATOR=|\nYESVALUE=Ja\nNOVALUE=\nALTERNATIVEBARCODE=/\n[HEADER]\nHEADER=a|b\n"
               "[PREFIX]\nPREFIX=<\n[SUFFIX]\nSUFFIX=>\n");
    d = Read("D");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->terminalId, "12");
    EXPECT_EQ(d->exportId, "BUTIK");
    // Flag gives the yes word only for exactly "J"; lower-case "j" and the empty flag both get the
    // no word, here empty.
    EXPECT_EQ(d->Flag("J"), "Ja");
    EXPECT_EQ(d->Flag("j"), "");       // an empty NOVALUE is written as it is
    EXPECT_EQ(d->Flag(""), "");
    EXPECT_EQ(d->header, "a|b");
    EXPECT_EQ(d->prefix + d->suffix, "<>");
    EXPECT_EQ(d->barcodeSeparator, "/");
}

// Only a whole value equal to "tab", in any letter case, becomes the tab character; "tabx" stays
// literal text.
TEST_F(DefinitionTest, TabInAnyLetterCaseIsTheTabCharacter) {
    for (const char* word : {"tab", "Tab", "TAB", "tAb"}) {
        Write("D", std::string("[GENERAL]\nSEPARATOR=") + word + "\nALTERNATIVEBARCODE=" + word + "x\n");
        const auto d = Read("D");
        ASSERT_TRUE(d) << word;
        EXPECT_EQ(d->separator, "\t") << word;
        EXPECT_EQ(d->barcodeSeparator, std::string(word) + "x") << word;   // only the whole value
    }
}

TEST_F(DefinitionTest, TheDateSeparatorIsSetForTheProcessAndStays) {
    Write("D", "[GENERAL]\nSEPARATOR=;\nDATESEPARATOR=./\n");
    ASSERT_TRUE(Read("D"));
    // Only the first character of "./" is used.
    EXPECT_EQ(Regional().dateSeparator, '.');
    EXPECT_EQ(ShortDateText(2023, 12, 31), "2023.12.31");

    // Empty leaves it; the stop for equal separators comes after it is set.
    Write("D", "[GENERAL]\nSEPARATOR=;\nDATESEPARATOR=\n");
    ASSERT_TRUE(Read("D"));
    EXPECT_EQ(Regional().dateSeparator, '.');
    Write("D", "[GENERAL]\nSEPARATOR=,\nDATESEPARATOR=/\n");
    EXPECT_FALSE(Read("D"));
    // The read fails, yet the separator has already changed to '/'.
    EXPECT_EQ(Regional().dateSeparator, '/');
    // Without the key the default "-" is set again.
    Write("D", "[GENERAL]\nSEPARATOR=;\n");
    ASSERT_TRUE(Read("D"));
    EXPECT_EQ(Regional().dateSeparator, '-');
}

// A definition is named by its folder in EXPORT: a name that is a path is refused before any
// file is read, with a warning that stops the export as a failure.
TEST_F(DefinitionTest, ADefinitionNameIsAFolderNameNotAPath) {
    Write("ITEMS", "[GENERAL]\nSEPARATOR=;\n");
    WriteFile(Host() + "/utdata.txt", "[GENERAL]\nSEPARATOR=;\n");  // what "../.." would reach
    WriteFile(Host() + "/EXPORT/utdata.txt", "[GENERAL]\nSEPARATOR=;\n");
    // Every name here, including the empty one and a nested "EXPORT/ITEMS", is refused even though
    // utdata.txt files exist where some of them would lead.
    for (const std::string name : {"..", ".", "../..", "ITEMS/../..", "/etc", "..\\..", "", "EXPORT/ITEMS"}) {
        ui.messages.clear();
        TF_Vandrel window(ui, true);
        EXPECT_FALSE(ReadDefinition(window, Host(), name)) << name;
        // A refused name marks the window as failed, not just empty, unlike a name that is merely
        // missing.
        EXPECT_TRUE(window.Failed()) << name;
        ASSERT_EQ(ui.messages.size(), 1u) << name;
        EXPECT_EQ(ui.messages[0].kind, ui::MessageKind::Warning);
        EXPECT_NE(ui.messages[0].text.find("is not the name of a definition folder in " + Host() + "/EXPORT"),
                  std::string::npos)
            << ui.messages[0].text;
    }
    TF_Vandrel window(ui, true);
    // The plain folder name still reads, so the refusals above come from the name, not from the
    // files.
    EXPECT_TRUE(ReadDefinition(window, Host(), "ITEMS"));
    EXPECT_FALSE(window.Failed());
}

TEST_F(DefinitionTest, NoteLikeValuesStayOneField) {
    Write("D", "[GENERAL]\nSEPARATOR=tab\n");
    const auto d = Read("D");
    ASSERT_TRUE(d);
    // With a tab separator, CR and LF each become a space and the tab becomes a space, while ';'
    // stays because it is not this definition's separator.
    EXPECT_EQ(d->OneField("a\r\nb\tc;d"), "a  b c;d");
}

// ---- Layout ---------------------------------------------------------------------------------

class LayoutTest : public DefinitionTest {
protected:
    // Each key is a section and a name; the position in this array is both the index of the value
    // placed and the order that wins when two keys give the same column.
    static constexpr DefinitionKey kCatalogue[] = {{"S", "A"}, {"S", "B"}, {"S", "C"}, {"T", "D"}};

    // Builds a definition with prefix "<" and suffix ">" plus the given column sections and lays
    // out values "a" to "d"; each placed value is followed by the separator.
    std::string Line(const std::string& columns, int columnCount = 63) {
        Write("L", "[GENERAL]\nSEPARATOR=;\n[PREFIX]\nPREFIX=<\n[SUFFIX]\nSUFFIX=>\n" + columns);
        const auto d = Read("L");
        EXPECT_TRUE(d);
        const ColumnLayout layout(*d, kCatalogue, columnCount);
        return LayoutLine(*d, layout, {"a", "b", "c", "d"});
    }
};

TEST_F(LayoutTest, PlacesValuesByColumnText) {
    struct Case {
        const char* what;
        const char* columns;
        const char* line;
    };
    // In the second case, columns 1, 4 and 9 give "b;d;a;": only configured columns produce a
    // field, so gaps 2, 3 and 5 to 8 write nothing. In the last, 63 fits the column count while 64
    // is dropped.
    const Case cases[] = {
        {"nothing configured", "", "<>"},
        {"ascending column order, gaps leave no field", "[S]\nA=9\nB=1\n[T]\nD=4\n", "<b;d;a;>"},
        {"two values on one column: the first in the catalogue wins", "[S]\nA=1\nB=3\nC=3\n", "<a;b;>"},
        {"leading zero never matches", "[S]\nA=03\nB=1\n", "<b;>"},
        {"leading blank never matches", "[S]\nA=\" 3\"\nB=1\n", "<b;>"},
        {"-1, empty and words never match", "[S]\nA=-1\nB=\nC=x\n[T]\nD=2\n", "<d;>"},
        {"last column of the export", "[S]\nA=63\nB=64\n", "<a;>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.columns), c.line) << c.what;
}

// A separator, CR or LF inside any value would split the record and shift every later
// column: the shared layout makes each value one field, whatever the export put in it.
TEST_F(LayoutTest, EveryValueStaysOneField) {
    Write("L", "[GENERAL]\nSEPARATOR=;\n[S]\nA=1\nB=2\nC=3\n[T]\nD=4\n");
    const auto d = Read("L");
    ASSERT_TRUE(d);
    const ColumnLayout layout(*d, kCatalogue, 63);
    // The separator, CR and LF each become one space: "a;b\r\nc" becomes "a b  c" and "x;;y"
    // becomes "x  y".
    EXPECT_EQ(LayoutLine(*d, layout, {"a;b\r\nc", "\n", "x;;y", "plain"}), "a b  c; ;x  y;plain;");

    Write("M", "[GENERAL]\nSEPARATOR=||\n[S]\nA=1\nB=2\n");
    const auto m = Read("M");
    ASSERT_TRUE(m);
    const ColumnLayout two(*m, kCatalogue, 63);
    // A two-character separator is replaced as a whole by one space, so a single "|" survives; the
    // empty values still get their separator.
    EXPECT_EQ(LayoutLine(*m, two, {"a||b|c", "d\re", "", ""}), "a b|c||d e||");
}

TEST_F(LayoutTest, ConfiguredMeansNotMinusOne) {
    Write("L", "[GENERAL]\nSEPARATOR=;\n[S]\nA=03\nB=-1\nC=\n");
    const auto d = Read("L");
    ASSERT_TRUE(d);
    const ColumnLayout layout(*d, kCatalogue, 63);
    // "03" and the empty value count as configured even though neither places a value in
    // PlacesValuesByColumnText; only -1 and a missing key do not.
    EXPECT_TRUE(layout.Configured(0));
    EXPECT_FALSE(layout.Configured(1));
    EXPECT_TRUE(layout.Configured(2));
    EXPECT_FALSE(layout.Configured(3));   // absent
}

// ---- Date and time patterns -------------------------------------------------------------------

TEST(DatePattern, FormatsTheListedLetters) {
    ResetRegionalSettings();
    const db::DateTime m{2023, 12, 31, 9, 5, 7, 42};
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", "2023-12-31"},
        {"yy.m.d", "23.12.31"},
        {"hh:mm", "09:05"},          // mm after hh is minutes
        {"h:m:s", "9:5:7"},
        {"hh:nn:ss", "09:05:07"},
        {"HH.MM", "09.05"},
        {"hh dd/mm", "09 31-12"},    // after a day, mm is the month again
        {"yyyymmdd\"T\"hhnn", "20231231T0905"},
        {"'mm' mm", "mm 12"},
        {"ddd d mmm", "s\xF6n 31 dec"},
        {"hh:nn:ss.zzz", "09:05:07.042"},
    };
    // "mm" is minutes right after an hour and the month otherwise; "/" prints as the reset date
    // separator "-"; quoted text is copied literally.
    for (const Case& c : cases) EXPECT_EQ(FormatMoment(c.pattern, m), c.text) << c.pattern;
    const db::DateTime early{2024, 1, 5, 0, 0, 0, 0};
    // Single letters do not pad: day 5 and month 1 print as "5" and "1".
    EXPECT_EQ(FormatMoment("d/m yy", early), "5-1 24");
}

TEST(DatePattern, SlashIsTheProcessDateSeparatorAndColonTheTimeSeparator) {
    ResetRegionalSettings();
    Regional().dateSeparator = '/';
    Regional().timeSeparator = '.';
    const db::DateTime m{2023, 12, 31, 14, 30, 0, 0};
    // Slash is replaced by the date separator while a literal "-" stays; colon becomes the time
    // separator '.'.
    EXPECT_EQ(FormatMoment("dd/mm/yyyy", m), "31/12/2023");
    EXPECT_EQ(FormatMoment("yyyy-mm-dd", m), "2023-12-31");
    EXPECT_EQ(FormatMoment("hh:mm", m), "14.30");
    // The separators are process-wide, so they are reset before the next test runs.
    ResetRegionalSettings();
}

}  // namespace
}  // namespace vandrel::flatfile
