#pragma once
// Output files are replaced atomically: written to a temporary file beside the target and
// renamed over it only when complete, so a failed export never leaves a half file and never
// destroys the previous one. An export that keeps what it gathered when it fails keeps it
// beside the target, as "<target>.incomplete". An interrupted run (SIGINT, SIGTERM, SIGHUP)
// removes the temporary file. The open database is never a target.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vandrel {

class RemovedOnInterrupt;

class AtomicOutputFile {
public:
    // Opens a temporary file in the target's directory. FileError when it cannot, when the
    // target is a directory, or when it is the open database (or one of its journal files).
    // The path is a library text (Windows-1252).
    explicit AtomicOutputFile(std::string path);
    ~AtomicOutputFile();  // discards the temporary file unless committed or kept
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    std::ostream& stream() { return out_; }
    // Flushes, syncs and renames over the target; FileError when a write failed (the stream
    // is in a failed state) or the rename fails, and the previous file stays as it was. The
    // new file has the permissions of a file the user creates (0666 less the umask).
    void Commit();

    // The failure path of an export that keeps what it gathered: saves what was written so
    // far as "<target>.incomplete" (the target itself is left as it was) and passes on the
    // error being handled, its message telling where the gathered part is. Call it only
    // inside a catch block. When even that file cannot be saved, the error passes on as it is.
    [[noreturn]] void SaveIncompleteAndRethrow();

    const std::string& path() const { return path_; }
    // "<path>.incomplete" (library text).
    std::string IncompletePath() const { return path_ + ".incomplete"; }

private:
    void Close();                                   // FileError when a write failed
    void RenameTo(const std::string& nativeTarget);  // FileError when it fails

    std::string path_;        // as the library names it (Windows-1252)
    std::string nativePath_;  // as the file system names it
    std::string tempPath_;
    std::unique_ptr<RemovedOnInterrupt> removedOnInterrupt_;
    std::ofstream out_;
    bool done_ = false;       // renamed into place
};

// Writes each line followed by CR LF, bytes unchanged, replacing the file atomically.
void WriteLinesCrLf(const std::string& path, const std::vector<std::string>& lines);

// A file no output may replace: the open SQLite database. Its connection holds one for as
// long as it is open; the database's "-journal", "-wal" and "-shm" files are covered too.
class ProtectedFile {
public:
    ProtectedFile(std::string nativePath, std::string description);
    ~ProtectedFile();
    ProtectedFile(const ProtectedFile&) = delete;
    ProtectedFile& operator=(const ProtectedFile&) = delete;

private:
    std::string nativePath_;
};

}  // namespace vandrel
