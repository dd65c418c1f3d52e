#include "common/paths.h"

#include <unistd.h>

#include <filesystem>

namespace vandrel {
namespace {
std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}
}  // namespace

std::string WithTrailingBackslash(std::string_view path) {
    std::string s(path);
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string ProgramPath() {
    if (!ProgramPathOverride().empty()) return ProgramPathOverride();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return WithTrailingBackslash(exe.parent_path().string());
}

void SetProgramPath(std::string directory) { ProgramPathOverride() = WithTrailingBackslash(directory); }

}  // namespace vandrel
