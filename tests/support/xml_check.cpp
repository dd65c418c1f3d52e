/*
 * Checks that a file is well-formed XML by parsing it with libxml2, returning the parser's
 * messages, or "not well-formed" when parsing failed without any message.
 */
#include "support/xml_check.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace vandrel::test {
namespace {

void CollectXmlError(void* ctx, xmlErrorPtr e) {
    auto* out = static_cast<std::string*>(ctx);
    if (out->size() < 4000) *out += std::to_string(e->line) + ": " + (e->message ? e->message : "");
}

}  // namespace

std::string XmlErrors(const std::string& path) {
    std::string errors;
    xmlSetStructuredErrorFunc(&errors, CollectXmlError);
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
    // The handler is reset right after parsing, because it points at a local string that ends when
    // the function returns.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc) return errors.empty() ? "not well-formed" : errors;
    xmlFreeDoc(doc);
    return errors;
}

}  // namespace vandrel::test
