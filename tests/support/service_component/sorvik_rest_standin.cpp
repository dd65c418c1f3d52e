// A stand-in for the maker's REST component, built by the project to try the central service
// book without the maker's server. It keeps the component's contract (three C functions,
// zero-terminated UTF-16 texts, every answer given back through FreeCheckSum) and plays the
// central service with the files of one folder: the folder named by the environment variable
// VANDREL_FAKE_CENTRAL, or "fake-central" beside this module.
//
//   objects/<search text>.txt  the object file served for that search text (UTF-8 name);
//                              an unknown search text is answered "-1"
//   refuse                     when present, every call is refused with its first line
//   no_answer                  when present, every call answers nothing: an empty text, or no
//                              text at all (a null pointer) when the file says "null"
//   posted/post-N.txt          each posted object file, copied as it arrived
//   served-N.txt               the copy handed out for a fetch (the library deletes it)
//   calls.log                  one line per call with its arguments, "answer: …" per answer
//                              handed out and "FreeCheckSum" per answer given back
//
// Builds with OMIT_GET, OMIT_POST or OMIT_FREE leave that function out.
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ToUtf8(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text ? text : u""; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string FromUtf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra) c = b & (0x3F >> extra);
        for (++i; extra > 0 && i < text.size(); --extra, ++i) c = (c << 6) | (text[i] & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

fs::path Folder() {
    if (const char* env = std::getenv("VANDREL_FAKE_CENTRAL"); env && *env) return env;
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&Folder), &info);
    return fs::path(info.dli_fname ? info.dli_fname : ".").parent_path() / "fake-central";
}

void Note(const std::string& line) {
    std::ofstream(Folder() / "calls.log", std::ios::app) << line << '\n';
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The next free number for a file name pattern "<prefix>N.txt" in a folder.
fs::path NextFile(const fs::path& folder, const std::string& prefix) {
    fs::create_directories(folder);
    for (int n = 1;; ++n) {
        fs::path p = folder / (prefix + std::to_string(n) + ".txt");
        if (!fs::exists(p)) return p;
    }
}

// Answers handed out and not yet given back, to catch a double or a foreign FreeCheckSum.
std::set<const char16_t*>& Live() {
    static std::set<const char16_t*> live;
    return live;
}

const char16_t* Answer(const std::string& text) {
    Note("answer: " + text);
    const std::u16string u = FromUtf8(text);
    auto* copy = static_cast<char16_t*>(std::malloc((u.size() + 1) * sizeof(char16_t)));
    std::memcpy(copy, u.c_str(), (u.size() + 1) * sizeof(char16_t));
    Live().insert(copy);
    return copy;
}

// While the service is told to stay silent or to refuse, every call gets that answer (true,
// with `answer` set, possibly to null); otherwise false.
bool Overridden(const char16_t*& answer) {
    const fs::path folder = Folder();
    if (fs::exists(folder / "no_answer")) {
        answer = FirstLine(folder / "no_answer") == "null" ? nullptr : Answer("");
        if (!answer) Note("answer: (none)");
        return true;
    }
    if (fs::exists(folder / "refuse")) {
        answer = Answer("0;" + FirstLine(folder / "refuse"));
        return true;
    }
    return false;
}

}  // namespace

extern "C" {

#ifndef OMIT_GET
__attribute__((visibility("default"))) const char16_t* GetServicebook(const char16_t* search, const char16_t* empty,
                                                                      const char16_t* lookup, const char16_t* zero) {
    const std::string s = ToUtf8(search);
    Note("GetServicebook|" + s + "|" + ToUtf8(empty) + "|" + ToUtf8(lookup) + "|" + ToUtf8(zero));
    const char16_t* answer = nullptr;
    if (Overridden(answer)) return answer;
    const fs::path object = Folder() / "objects" / (s + ".txt");
    if (s.empty() || s.find('/') != std::string::npos || !fs::is_regular_file(object))
        return Answer("-1;Ingen servicebok f\xC3\xB6r " + s + "; s\xC3\xB6k p\xC3\xA5 artikelnummer");
    const fs::path served = NextFile(Folder(), "served-");
    fs::copy_file(object, served);
    return Answer("1;" + served.string());
}
#endif

#ifndef OMIT_POST
__attribute__((visibility("default"))) const char16_t* PostServicebook(const char16_t* file, const char16_t* zero) {
    const std::string path = ToUtf8(file);
    Note("PostServicebook|" + path + "|" + ToUtf8(zero));
    const char16_t* answer = nullptr;
    if (Overridden(answer)) return answer;
    std::error_code error;
    fs::copy_file(path, NextFile(Folder() / "posted", "post-"), error);
    if (error) return Answer("0;Objektfilen kunde inte l\xC3\xA4sas: " + path);
    return Answer("1;Sparad");
}
#endif

#ifndef OMIT_FREE
__attribute__((visibility("default"))) void FreeCheckSum(const char16_t* answer) {
    if (Live().erase(answer) == 0) {
        Note("FreeCheckSum of a text not handed out");
        return;
    }
    Note("FreeCheckSum");
    std::free(const_cast<char16_t*>(answer));
}
#endif

}  // extern "C"

namespace {
// When the library unloads the module, every answer must have been given back.
struct LeakCheck {
    ~LeakCheck() {
        if (!Live().empty()) Note("unloaded with " + std::to_string(Live().size()) + " answer(s) not given back");
    }
} leakCheck;
}  // namespace
