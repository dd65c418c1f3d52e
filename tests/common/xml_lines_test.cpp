#include <gtest/gtest.h>

#include <sstream>

#include "common/codec.h"
#include "common/xml_lines.h"

namespace vandrel {

// Values become UTF-8 with markup escaped and the control characters XML 1.0 cannot hold
// dropped; TAB, LF and CR stay.
TEST(XmlLines, ValuesAreUtf8EscapedAndFreeOfControlCharacters) {
    EXPECT_EQ(XmlValue("Fisk & Fl\xE4sk <AB> \"x\" 'y'").utf8,
              "Fisk &amp; Fl\xC3\xA4sk &lt;AB&gt; &quot;x&quot; &apos;y&apos;");
    EXPECT_EQ(XmlValue(std::string("a\x01" "b\x1F" "c\td\r\ne\x7F", 12)).utf8, "abc\td\r\ne\x7F");
    EXPECT_EQ(XmlValue(std::string("n\0l", 3)).utf8, "nl");
    EXPECT_EQ(XmlValueFromUtf8("\xC3\xB6<\x02").utf8, "\xC3\xB6&lt;");
}

// Each line gets exactly the blanks it is given, and CR LF.
TEST(XmlLines, LinesCarryTheirOwnIndentation) {
    std::ostringstream out;
    XmlLineWriter xml(out);
    xml.Line("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    xml.Start(2, "A");
    xml.Element(4, "B", XmlValue("\xC5&"));
    xml.Element(0, "C", "0");
    xml.Element(4, "D", "");
    xml.End(2, "A");
    EXPECT_EQ(out.str(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n  <A>\r\n    <B>\xC3\x85&amp;</B>\r\n<C>0</C>\r\n"
              "    <D></D>\r\n  </A>\r\n");
    EXPECT_EQ(xml.LinesWritten(), 6u);
}

}  // namespace vandrel
