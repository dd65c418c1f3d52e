#include "common/xml_lines.h"

#include "common/codec.h"
#include "common/text.h"

namespace vandrel {

XmlText XmlValue(std::string_view cp1252) { return XmlValueFromUtf8(Cp1252ToUtf8(cp1252)); }

XmlText XmlValueFromUtf8(std::string_view utf8) { return {XmlEscape(utf8)}; }

void XmlLineWriter::Raw(int indent, std::string_view a, std::string_view b, std::string_view c,
                        std::string_view d, std::string_view e) {
    for (int i = 0; i < indent; ++i) out_.put(' ');
    for (std::string_view part : {a, b, c, d, e})
        out_.write(part.data(), static_cast<std::streamsize>(part.size()));
    out_.write("\r\n", 2);
    ++lines_;
}

void XmlLineWriter::Line(std::string_view line) { Raw(0, line); }

void XmlLineWriter::Start(int indent, std::string_view tag) { Raw(indent, "<", tag, ">"); }

void XmlLineWriter::End(int indent, std::string_view tag) { Raw(indent, "</", tag, ">"); }

void XmlLineWriter::Element(int indent, std::string_view tag, const XmlText& value) {
    for (int i = 0; i < indent; ++i) out_.put(' ');
    out_.put('<');
    out_.write(tag.data(), static_cast<std::streamsize>(tag.size()));
    out_.put('>');
    Raw(0, value.utf8, "</", tag, ">");
}

void XmlLineWriter::Element(int indent, std::string_view tag, const char* literal) {
    Element(indent, tag, XmlText{literal});
}

}  // namespace vandrel
