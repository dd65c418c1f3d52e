/*
 * Checks the INI reader against a table of profile texts. Each case parses its text, reads one
 * section and key with "<default>" as the fallback, and compares the result with the expected
 * value. A second test shows that loading a file that does not exist reads as an empty file, so
 * every key gives its fallback.
 */
#include <gtest/gtest.h>

#include "common/ini.h"

namespace vandrel {
namespace {

// One parse-and-read case. The what field only labels a failing row in the output.
struct IniCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;  // with the fallback "<default>"
};

const IniCase kIniCases[] = {
    {"plain value", "[GENERAL]\r\nSEPARATOR=;\r\n", "GENERAL", "SEPARATOR", ";"},
    {"section and key ignore letter case", "[general]\nSeparator=;\n", "GENERAL", "SEPARATOR", ";"},
    {"blanks around name and value are removed", "[ GENERAL ]\n  SEPARATOR   =   x y  \n", "GENERAL", "SEPARATOR", "x y"},
    {"enclosing quotes keep blanks", "[ITEM]\nSTOCK=\" 3\"\n", "ITEM", "STOCK", " 3"},
    {"single quotes too", "[ITEM]\nSTOCK=' 3'\n", "ITEM", "STOCK", " 3"},
    {"a lone quote stays", "[ITEM]\nSTOCK=\"3\n", "ITEM", "STOCK", "\"3"},
    {"empty value is not the default", "[GENERAL]\nSEPARATOR=\n", "GENERAL", "SEPARATOR", ""},
    {"missing key gives the default", "[GENERAL]\nYESVALUE=J\n", "GENERAL", "SEPARATOR", "<default>"},
    {"missing section gives the default", "[OTHER]\nSEPARATOR=;\n", "GENERAL", "SEPARATOR", "<default>"},
    {"key of another section is not seen", "[A]\nK=1\n[B]\nX=2\n", "B", "K", "<default>"},
    {"first of duplicated keys wins", "[GENERAL]\nSEPARATOR=;\nSEPARATOR=,\n", "GENERAL", "SEPARATOR", ";"},
    {"first of duplicated sections wins", "[G]\nA=1\n[G]\nA=2\nB=3\n", "G", "B", "<default>"},
    {"value may hold = and ;", "[G]\nK=a=b;c\n", "G", "K", "a=b;c"},
    {"keys before any section are not seen", "K=1\n[G]\n", "G", "K", "<default>"},
    {"Windows-1252 bytes pass unchanged", "[HEADER]\r\nHEADER=Ben\xE4mning\r\n", "HEADER", "HEADER", "Ben\xE4mning"},
    {"last line without line end", "[G]\nK=v", "G", "K", "v"},
};

TEST(IniFile, FollowsTheProfileRules) {
    for (const IniCase& c : kIniCases) {
        // All cases run in one test, so the case's what is streamed into each failure to tell the
        // rows apart.
        EXPECT_EQ(IniFile::Parse(c.text).Read(c.section, c.key, "<default>"), c.expected) << c.what;
    }
}

TEST(IniFile, MissingFileReadsAsEmpty) {
    // Load does not fail on a missing file; it gives an empty profile, so the fallback "0" comes
    // back.
    EXPECT_EQ(IniFile::Load("/nonexistent/tembra.ini").Read("NATVERK", "Klient_ID", "0"), "0");
}

}  // namespace
}  // namespace vandrel
