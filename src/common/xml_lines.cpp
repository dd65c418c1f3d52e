#include "common/xml_lines.h"

#include "common/codec.h"
#include "common/text.h"

namespace vandrel {

XmlText XmlValue(std::string_view cp1252) { return XmlValueFromUtf8(Cp1252ToUtf8(cp1252)); }

XmlText XmlValueFromUtf8(std::string_view utf8) { return {XmlEscape(utf8)}; }

// Each line is put together first and written in one piece: the stream's own cost per write
// weighs more than the copying on a file of millions of short lines.
void XmlLineWriter::Parts(int indent, std::initializer_list<std::string_view> parts) {
    line_.assign(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
    for (std::string_view part : parts) line_.append(part);
    line_.append("\r\n");
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    ++lines_;
}

}  // namespace vandrel
