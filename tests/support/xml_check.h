#pragma once
// Whether a file is well-formed XML, as libxml2 reads it (UTF-8 as declared).
#include <string>

namespace vandrel::test {

// The parser's errors for the file at `path`; empty when all is well.
std::string XmlErrors(const std::string& path);

}  // namespace vandrel::test
