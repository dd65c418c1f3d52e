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
