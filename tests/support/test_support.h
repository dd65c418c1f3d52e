#pragma once
// Fixtures shared by the tests.
#include <filesystem>
#include <string>
#include <vector>

namespace vandrel::test {

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);   // bytes as they are
void WriteFile(const std::string& path, const std::string& bytes);
std::string SourceDir();                          // the project's root
// The lines of a file whose lines end in CR LF; a last piece without CR LF is a line too, so
// that a comparison shows it.
std::vector<std::string> CrLfLines(const std::string& text);

// Where two texts part: empty when they are the same, otherwise the byte offset and the line of
// each from its start to a little past the first difference (rather than two whole files).
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace vandrel::test
