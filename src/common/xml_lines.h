#pragma once
// XML written one line at a time, for the files that hold one tag or one element per line
// and declare UTF-8. Each line ends with CR LF and goes to the stream as soon as it is made.
//
// The library's texts are Windows-1252; a value reaches the file only as an XmlText, made by
// XmlValue (or XmlValueFromUtf8): UTF-8, the markup characters escaped, and the control
// characters XML 1.0 cannot hold dropped, so the file stays well-formed whatever the shop
// typed. Tags and literals are ASCII texts of the format itself.
//
// Indentation is part of a format's text (a format may indent one level and not the next),
// so each line is given its number of leading blanks rather than derived from the nesting.
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace vandrel {

// A value ready for the file.
struct XmlText {
    std::string utf8;
};

// A Windows-1252 text with every character kept: converted, escaped, control characters
// dropped.
XmlText XmlValue(std::string_view cp1252);
// A text already in UTF-8 (AnsiToUtf8's result, a cut of it): escaped, control characters
// dropped.
XmlText XmlValueFromUtf8(std::string_view utf8);

// The one writer of XML lines: the SAF-T, journal and invoice files are all written through
// it, whatever each adds of its own (schema rules, open elements, event numbers).
class XmlLineWriter {
public:
    explicit XmlLineWriter(std::ostream& out) : out_(out) {}

    // A whole line of the format as it stands (the declaration, a root tag with attributes
    // whose values came from XmlValue).
    void Line(std::string_view line) { Parts(0, {line}); }
    void Start(int indent, std::string_view tag) { Parts(indent, {"<", tag, ">"}); }   // <tag>
    void End(int indent, std::string_view tag) { Parts(indent, {"</", tag, ">"}); }    // </tag>
    void EmptyElement(int indent, std::string_view tag) { Parts(indent, {"<", tag, "/>"}); }  // <tag/>
    void Element(int indent, std::string_view tag, const XmlText& value) {  // <tag>value</tag>
        Parts(indent, {"<", tag, ">", value.utf8, "</", tag, ">"});
    }
    // A fixed ASCII value of the format itself ("0", "25").
    void Element(int indent, std::string_view tag, const char* literal) {
        Parts(indent, {"<", tag, ">", literal, "</", tag, ">"});
    }
    // One line made of ready parts (markup of the format, values already made XML), after
    // `indent` blanks.
    void Parts(int indent, std::initializer_list<std::string_view> parts);
    std::size_t LinesWritten() const { return lines_; }

private:
    std::ostream& out_;
    std::string line_;  // the line being put together
    std::size_t lines_ = 0;
};

}  // namespace vandrel
