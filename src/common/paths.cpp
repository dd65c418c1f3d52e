#include "common/paths.h"

#include "common/codec.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

extern char** environ;

namespace vandrel {
namespace {
std::string& ProgramPathOverride() {
    static std::string path;
    return path;
}

// Starts argv[0] (searched on PATH when it has no directory) with the caller's environment
// and directory and no descriptors beyond the standard three; -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty()) return -1;
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Exit status of the process, waited for without time limit; -1 unless it exited normally.
int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A process nobody waits for is collected when it ends, so that it leaves no zombie behind.
void CollectWhenDone(pid_t pid) {
    std::thread([pid] { WaitForExit(pid); }).detach();
}
}  // namespace

std::string WithTrailingBackslash(std::string_view path) {
    std::string s(path);
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

std::string NativePath(std::string_view path) { return Cp1252ToUtf8(path); }

std::string LibraryPath(std::string_view nativePath) { return Utf8ToCp1252(nativePath); }

std::string ProgramPath() {
    if (!ProgramPathOverride().empty()) return ProgramPathOverride();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return WithTrailingBackslash(LibraryPath(exe.parent_path().string()));
}

void SetProgramPath(std::string directory) { ProgramPathOverride() = WithTrailingBackslash(directory); }

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i + n < line.size() && line[i + n] == '\\') ++n;
            if (i + n < line.size() && line[i + n] == '"') {
                // 2n backslashes and a quote: n backslashes, the quote groups; 2n+1: a literal quote.
                word.append(n / 2, '\\');
                if (n % 2 == 1) {
                    word += '"';
                    i += n;
                } else {
                    i += n - 1;
                }
            } else {
                word.append(n, '\\');
                i += n - 1;
            }
            inWord = true;
        } else if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';  // "" inside quotes stands for one quote
                ++i;
            } else {
                quoted = !quoted;
            }
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool RunProgram(const std::string& program, const std::string& arguments, bool quote, bool wait) {
    std::string commandLine = program;
    if (quote && program.find(' ') != std::string::npos) commandLine = '"' + program + '"';
    commandLine += ' ' + arguments;
    const pid_t pid = Spawn(SplitCommandLine(NativePath(commandLine)));
    if (pid < 0) return false;
    if (!wait) {
        CollectWhenDone(pid);
        return true;
    }
    return WaitForExit(pid) == 0;
}

bool RunProgram(const std::string& commandLine, bool quote, bool wait) {
    return RunProgram(commandLine, std::string(), quote, wait);
}

void ShellOpen(const std::string& path) {
    const pid_t pid = Spawn({"xdg-open", NativePath(path)});
    if (pid >= 0) CollectWhenDone(pid);
}

}  // namespace vandrel
