/*
 * Loads the SAF-T schema from the source tree on every call and validates an in-memory document
 * against it, gathering libxml2's structured errors into one text.
 */
#include "support/saft_schema.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <stdexcept>

#include "support/test_support.h"

namespace vandrel::test {

std::string SaftSchemaPath() {
    return SourceDir() + "/tests/data/saft/Norwegian_SAF-T_Cash_Register_Schema_v_1.00.xsd";
}

namespace {

// Appends each message with its line, but only while the text is under 4000 characters, so a badly
// broken document still gives a bounded result.
void CollectError(void* ctx, const xmlError* error) {
    auto& errors = *static_cast<std::string*>(ctx);
    if (errors.size() < 4000)
        errors += "line " + std::to_string(error->line) + ": " + (error->message ? error->message : "");
}

}  // namespace

std::string SaftSchemaErrors(const std::string& document) {
    const std::string xsd = SaftSchemaPath();
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) throw std::runtime_error("the SAF-T schema did not load from " + xsd);
    std::string errors;
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(validator, reinterpret_cast<xmlStructuredErrorFunc>(CollectError), &errors);
    // XML_PARSE_NONET stops the parser from fetching anything over the network; "saft.xml" only
    // names the document in messages.
    xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "saft.xml", nullptr,
                                  XML_PARSE_NONET);
    // A failed validation that reported no message still returns "invalid", so that result is
    // never empty.
    if (!doc)
        errors = "not well-formed";
    else if (xmlSchemaValidateDoc(validator, doc) != 0 && errors.empty())
        errors = "invalid";
    // The document is freed before the validation context and schema it was checked with.
    if (doc) xmlFreeDoc(doc);
    xmlSchemaFreeValidCtxt(validator);
    xmlSchemaFree(schema);
    return errors;
}

}  // namespace vandrel::test
