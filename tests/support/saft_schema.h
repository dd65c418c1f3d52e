#pragma once
// The tax administration's SAF-T Cash Register schema, kept in the repository's test data.
#include <string>

namespace vandrel::test {

std::string SaftSchemaPath();

// Validates an XML document against the SAF-T schema: empty when it is valid, otherwise
// the validator's messages. Throws when the schema itself cannot be loaded, so a test that
// expects a schema error cannot pass on a missing schema.
std::string SaftSchemaErrors(const std::string& document);

}  // namespace vandrel::test
