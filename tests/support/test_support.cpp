/*
 * Shared test helpers: a temporary folder that removes itself, whole-file reading and writing in
 * binary, splitting CR LF text into lines, and a short report of where two texts first part.
 */
#include "support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vandrel::test {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
    // zero-terminated buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "vandrel-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // The error is taken into ec so the destructor never throws; a folder that cannot be removed
    // is left behind.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty text gives no lines, and a final CR LF adds no empty line: "a\r\nb\r\n" and "a\r\nb"
    // both give "a" and "b".
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return "";
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    // Backs up to the start of the line holding the first differing byte. Example: "ab\ncd"
    // against "ab\nce" gives at 4, newline 2, lineStart 3, and shows "cd" and "ce".
    const std::size_t newline = at == 0 ? std::string::npos : expected.rfind('\n', at - 1);
    const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    return "first difference at byte " + std::to_string(at) + ":\n  expected: " +
           expected.substr(lineStart, at - lineStart + 80) + "\n  actual:   " + actual.substr(lineStart, at - lineStart + 80);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Checked after writing, so a failed open and a failed write both throw.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// VANDREL_SOURCE_DIR must be defined when this file is compiled.
std::string SourceDir() { return VANDREL_SOURCE_DIR; }

}  // namespace vandrel::test
