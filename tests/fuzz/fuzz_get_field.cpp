// GetField on any text: the fields joined again with the separator give the text back,
// and there is nothing after the last field.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/text.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const int fields = CountChar(separator, text) + 1;
    std::string joined;
    for (int n = 1; n <= fields; ++n) {
        if (n > 1) joined += separator;
        joined += GetField(text, n, separator);
    }
    if (joined != text) std::abort();
    if (!GetField(text, fields + 1, separator).empty()) std::abort();
    if (!GetField(text, 0, separator).empty() || !GetField(text, -5, separator).empty()) std::abort();
    return 0;
}
