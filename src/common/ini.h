#pragma once
// INI files (the host's tembra.ini, the export definitions), read by the platform's profile
// rules: section and key names match without regard to letter case; a value is the text
// after "=" with surrounding blanks removed, and with one pair of enclosing quotes removed
// (so a value can keep blanks: KEY=" 3"); a key present with nothing after "=" gives the
// empty text, not the default; the first occurrence of a section or key wins. The files are
// Windows-1252 with CR LF or LF line ends; texts stay Windows-1252.
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file reads as an empty one: every key gives its default.
    static IniFile Load(const std::string& path);
    static IniFile Parse(std::string_view text);

    // The value of key in section, or fallback when the section or the key is missing.
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

}  // namespace vandrel
