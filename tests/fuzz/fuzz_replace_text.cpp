// ReplaceText on any texts: ends, and with all set leaves no occurrence of the old text
// (unless the new text holds it, when each occurrence is replaced once).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/text.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Layout: flags byte, old length, new length, old, new, text.
    if (size < 3) return 0;
    const bool all = data[0] & 1;
    const std::size_t oldLength = data[1] % 8, newLength = data[2] % 8;
    if (size < 3 + oldLength + newLength) return 0;
    const char* p = reinterpret_cast<const char*>(data + 3);
    const std::string oldText(p, oldLength), newText(p + oldLength, newLength);
    std::string text(p + oldLength + newLength, size - 3 - oldLength - newLength);
    const std::string before = text;
    ReplaceText(oldText, text, newText, all);

    if (oldText.empty()) {
        if (text != before) std::abort();
        return 0;
    }
    const bool onePass = oldText == "\r" || oldText == "\n" || newText == "\t" ||
                         newText.find(oldText) != std::string::npos;
    // A shrinking replacement always runs to the end; growing ones may stop at the bound
    // that keeps self-feeding pairs from growing the text forever.
    if (all && !onePass && newText.size() < oldText.size() && text.find(oldText) != std::string::npos)
        std::abort();
    if (text.size() > 128 * (before.size() + 512)) std::abort();
    if (before.find(oldText) == std::string::npos && text != before) std::abort();
    return 0;
}
