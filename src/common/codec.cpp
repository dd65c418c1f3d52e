/*
 * Converts text between Windows-1252 bytes and Unicode in UTF-8 or UTF-16. Bytes 0x00-0x7F and
 * 0xA0-0xFF are their own code points, while bytes 0x80-0x9F are looked up in kHighControls at
 * index byte minus 0x80. The reverse direction searches that same table, so one table serves both
 * ways. Utf16ToCp1252 first builds UTF-8 and then reuses Utf8ToCp1252, so both Unicode paths
 * replace unmappable characters alike.
 */
#include "common/codec.h"

#include <array>

namespace vandrel {
namespace {

// 0x80..0x9F of Windows-1252; the rest of the page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Chooses one to four bytes by the code point's size. For example, 0xE9 gives 0xC3 (0xC0 | 3) and
// then 0xA9 (0x80 | 0x29). Every caller here passes at most 0x10FFFF, which four bytes cover.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns false for a malformed one.
bool DecodeUtf8(std::string_view bytes, std::size_t& i, char32_t& cp) {
    // On failure i is left untouched and the caller decides how far to skip; i advances only at
    // the end, on success.
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    int extra;
    char32_t min;
    if (b0 < 0x80) { cp = b0; ++i; return true; }
    // The lead byte's top bits give the number of continuation bytes and the smallest code point
    // that this length may encode.
    if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; min = 0x10000; }
    else return false;
    // i + extra is the index of the last continuation byte, so it must lie inside the text.
    if (i + extra >= bytes.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 decodes to 0, below min 0x80), values past the Unicode
    // range, and surrogates, which UTF-8 must not carry.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
    // For example, byte 0x85 reads table entry 5.
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

std::string Cp1252ToUtf8(std::string_view ansi) {
    std::string out;
    // Leaves room for some multi-byte results; the string grows if more are needed.
    out.reserve(ansi.size() + ansi.size() / 8);
    for (char c : ansi) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        if (!DecodeUtf8(utf8, i, cp)) {
            out += replacement;
            ++i;
            continue;
        }
        // These code points equal their own Windows-1252 byte.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // Other code points are searched in the table. A hit becomes byte 0x80 plus its index; a
        // miss, such as any code point above 0xFF that is not in the table, becomes the
        // replacement.
        char mapped = replacement;
        for (std::size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] == cp) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += mapped;
    }
    return out;
}

// Empty input counts as valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    char32_t cp;
    while (i < bytes.size())
        if (!DecodeUtf8(bytes, i, cp)) return false;
    return true;
}

std::string Utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
    // Example: "aé" is 61 C3 A9. With maxBytes 2 the byte at index 2 is A9, a continuation byte,
    // so cut drops to 1 and the result is "a".
    if (utf8.size() <= maxBytes) return std::string(utf8);
    std::size_t cut = maxBytes;
    // A continuation byte (10xxxxxx) at the cut means the letter before it runs past the cut.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return std::string(utf8.substr(0, cut));
}

std::u16string Cp1252ToUtf16(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    // Each table value is below 0x10000, so every byte fits in one UTF-16 unit.
    for (const char c : ansi) out += static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view utf16, char replacement) {
    std::string utf8;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate directly followed by a low one joins into one code point. For example,
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which then has no Windows-1252
        // byte and becomes the replacement.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            utf8 += replacement;
            continue;
        }
        AppendUtf8(utf8, cp);
    }
    return Utf8ToCp1252(utf8, replacement);
}

}  // namespace vandrel
