#pragma once
// Output files are replaced atomically: written to a temporary file beside the target and
// renamed over it only when complete, so a failed export never leaves a half file and never
// destroys the previous one.
#include <fstream>
#include <string>
#include <vector>

namespace vandrel {

class AtomicOutputFile {
public:
    // Opens a temporary file in the target's directory; FileError when it cannot. The path
    // is a library text (Windows-1252).
    explicit AtomicOutputFile(std::string path);
    ~AtomicOutputFile();  // discards the temporary file unless committed
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    std::ostream& stream() { return out_; }
    // Flushes, syncs and renames over the target; FileError when that fails.
    void Commit();
    const std::string& path() const { return path_; }

private:
    std::string path_;        // as the library names it (Windows-1252)
    std::string nativePath_;  // as the file system names it
    std::string tempPath_;
    std::ofstream out_;
    bool committed_ = false;
};

// Writes each line followed by CR LF, bytes unchanged, replacing the file atomically.
void WriteLinesCrLf(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vandrel
