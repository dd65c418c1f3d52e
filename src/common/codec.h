#pragma once
// The library's one Windows-1252 codec. Texts inside the library are Windows-1252; they are
// converted here at every boundary (SQLite's UTF-8, Qt's UTF-16 via UTF-8, the command line,
// output formats that declare UTF-8).
#include <string>
#include <string_view>

namespace vandrel {

// Code point of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code point of the same number.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Every byte converted, nothing dropped (unlike AnsiToUtf8, which strips first).
std::string Cp1252ToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A code point the code page cannot hold, or a malformed
// sequence, becomes `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// Windows-1252 to UTF-16 (every character is one unit), and back: a character the code page
// cannot hold, or a lone surrogate, becomes `replacement`. For interfaces that speak UTF-16.
std::u16string Cp1252ToUtf16(std::string_view ansi);
std::string Utf16ToCp1252(std::u16string_view utf16, char replacement = '?');

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The longest start of a UTF-8 text that has at most maxBytes bytes and ends on a letter
// boundary: a cut never splits a multi-byte letter.
std::string Utf8Prefix(std::string_view utf8, std::size_t maxBytes);

}  // namespace vandrel
