#include <gtest/gtest.h>

#include "common/codec.h"

namespace vandrel {

TEST(Codec, RoundTripsEveryByteThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Codec, MapsNordicLettersAndTheEuroSign) {
    EXPECT_EQ(Cp1252ToUtf8("\xE5\xE4\xF6\xE6\xF8\x80"), "åäöæø€");
    EXPECT_EQ(Cp1252ToCodePoint(0x81), 0x81u);
    EXPECT_EQ(Utf8ToCp1252("Ω"), "?");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
    EXPECT_FALSE(IsValidUtf8("\xE5"));
}

}  // namespace vandrel

namespace vandrel {

// A cut to a number of bytes keeps whole letters: one of two, three or four bytes that
// would cross the limit stays out entirely.
TEST(Codec, Utf8PrefixCutsOnALetterBoundary) {
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abc", 3, "abc"},
        {"abc", 2, "ab"},
        {"ab\xC3\xB6" "c", 3, "ab"},          // ö would end at byte 4
        {"ab\xC3\xB6" "c", 4, "ab\xC3\xB6"},
        {"a\xE2\x82\xAC", 3, "a"},            // €, three bytes
        {"a\xF0\x9F\x9A\xB2", 4, "a"},        // four bytes
        {"\xC3\xB6", 1, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Prefix(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
        EXPECT_TRUE(IsValidUtf8(Utf8Prefix(c.text, c.maxBytes)));
    }
}

}  // namespace vandrel
