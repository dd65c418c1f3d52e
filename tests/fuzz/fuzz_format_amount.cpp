// FormatAmount on any pattern and value: never crashes, and with the plain money patterns
// the text read back lies within half a cent of the value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/regional.h"
#include "common/text.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string pattern(reinterpret_cast<const char*>(data + sizeof value), size - sizeof value);
    (void)FormatAmount(pattern, value);

    if (!std::isfinite(value) || value > 1e11 || value < -1e11) return 0;
    for (const char* money : {"0.00", "#,##0.00"}) {
        std::string text = FormatAmount(money, value);
        std::string plain;
        for (char c : text)
            if (c != Regional().thousandSeparator) plain += c;
        double back = 0;
        if (!TryParseNumber(plain, back)) std::abort();
        // 15 significant digits, then two decimals.
        const double tolerance = 0.005 + std::fabs(value) * 1e-14;
        if (std::fabs(back - value) > tolerance) std::abort();
        if (plain.size() < 4 || plain[plain.size() - 3] != ',') std::abort();
    }
    return 0;
}
