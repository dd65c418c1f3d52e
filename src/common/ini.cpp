/*
 * Reads INI text into an ordered list of sections, each an ordered list of key and value entries,
 * and answers lookups from that list. Load takes the whole file as bytes and hands it to Parse.
 * Parse splits lines on LF and trims blanks, including CR, so CR LF and LF files read alike. Read
 * walks sections and entries in file order, so the first occurrence wins.
 */
#include "common/ini.h"

#include "common/paths.h"

#include <fstream>
#include <sstream>

namespace vandrel {
namespace {

// LF is not among these, since lines are already split on it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Letter case is ignored for the ASCII letters, as section and key names are plain ASCII.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; bytes above 127 must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    // A file that cannot be opened gives no sections, so every Read returns its fallback.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    Section* current = nullptr;  // lines before the first section belong to none
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // With no LF left, the rest of the text is the last line and the loop ends after it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without ']' the rest of the line is the name, so "[Main" names "Main"; text after
            // ']' is dropped.
            const std::string_view name = Trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            ini.sections_.push_back({std::string(name), {}});
            current = &ini.sections_.back();
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines without '=' and lines before the first section are skipped.
        if (!current || equals == std::string_view::npos) continue;
        std::string_view value = Trimmed(line.substr(equals + 1));
        // A quote pair is removed only when both ends match: "' 3'" gives " 3", while a lone quote
        // stays as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        current->entries.push_back({std::string(Trimmed(line.substr(0, equals))), std::string(value)});
    }
    return ini;
}

std::string IniFile::Read(std::string_view section, std::string_view key, std::string_view fallback) const {
    for (const Section& s : sections_) {
        if (!SameName(s.name, section)) continue;
        // Only the first section of a name is searched, as the profile functions do.
        for (const Entry& e : s.entries)
            if (SameName(e.key, key)) return e.value;
        break;
    }
    return std::string(fallback);
}

}  // namespace vandrel
