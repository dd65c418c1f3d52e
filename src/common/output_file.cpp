/*
 * Writes an output file through a temporary file beside the target, so the target is either left
 * as it was or replaced by the finished file. The constructor refuses a directory or a protected
 * file, then creates the temporary and registers it for removal on interrupt. The caller writes
 * through stream() and then calls Commit, which closes, syncs and renames the temporary over the
 * target. Inside a catch handler, SaveIncompleteAndRethrow renames it to IncompletePath instead.
 * When neither rename happens, the destructor removes the temporary. ProtectedFile adds a path to
 * a mutex-guarded list that the constructor checks, together with the -journal, -wal and -shm
 * companions of that path.
 */
#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <utility>

#include "common/errors.h"
#include "common/interrupt_cleanup.h"
#include "common/paths.h"

namespace vandrel {
namespace {

// ---- Files no output may replace ----------------------------------------------------------

struct Protected {
    // Compared through stat, not as text.
    std::string nativePath;
    std::string description;
};

std::mutex g_protectedMutex;
// Each ProtectedFile adds one entry, and its destructor removes one entry with the same path.
std::vector<Protected> g_protected;

bool StatOf(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string DirectoryOf(const std::filesystem::path& p) {
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// The target is the file (compared by device and inode, so another spelling, a link or a
// symbolic link to it counts), or, not being there yet, would be created under its name in
// its directory.
bool NamesFile(const std::string& target, const std::string& file) {
    struct stat t {}, f {};
    // An existing target must have the same device and inode as the file; a missing file gives
    // false.
    if (StatOf(target, t)) return StatOf(file, f) && SameFile(t, f);
    const std::filesystem::path tp(target), fp(file);
    struct stat td {}, fd {};
    // For a target not yet there, "out/x.db" and "./out/x.db" match: the file names are equal and
    // the directories stat as one.
    return tp.filename() == fp.filename() && StatOf(DirectoryOf(tp), td) && StatOf(DirectoryOf(fp), fd) &&
           SameFile(td, fd);
}

// The description of the protected file the target names, empty when none.
std::string ProtectedFileNamedBy(const std::string& nativeTarget) {
    std::lock_guard<std::mutex> lock(g_protectedMutex);
    for (const Protected& p : g_protected)
        for (const char* companion : {"", "-journal", "-wal", "-shm"})
            if (NamesFile(nativeTarget, p.nativePath + companion)) return p.description;
    return {};
}

// ---- The temporary file -----------------------------------------------------------------

// A fresh name beside the target, created with the mode an ordinary new file gets (0666
// less the umask), so the file renamed into place has the permissions a user expects.
std::string CreateTemporaryBeside(const std::filesystem::path& target, const std::string& libraryPath) {
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The target "/data/x.txt" gives "/data/.x.txt." plus six letters, which keeps the rename
    // within one directory.
    const std::string stem = DirectoryOf(target) + "/." + target.filename().string() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The clock, the pid and a per-call counter are mixed so that concurrent callers draw
        // different names; O_EXCL settles any collision.
        unsigned long long seed =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
        std::string name = stem;
        for (int i = 0; i < 6; ++i, seed /= 62) name += kLetters[seed % 62];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only an existing name leads to a retry; any other error fails at once.
        if (errno != EEXIST) throw FileError("Cannot create file " + libraryPath + ": " + std::strerror(errno));
    }
    throw FileError("Cannot create file " + libraryPath + ": no free temporary name beside it");
}

void SyncFile(const std::string& path, const std::string& libraryPath) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError("Cannot write file " + libraryPath + ": " + std::strerror(errno));
    const bool synced = ::fsync(fd) == 0;
    // errno is saved because close may change it.
    const int error = errno;
    ::close(fd);
    if (!synced) throw FileError("Cannot write file " + libraryPath + ": " + std::strerror(error));
}

// The rename itself reaches the disk with its directory; a failure here loses nothing.
void SyncDirectoryOf(const std::string& path) {
    const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The directory sync is best effort.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The error being handled again, of the same kind, its message with `note` added.
[[noreturn]] void RethrowWithNote(const std::exception_ptr& error, const std::string& note) {
    try {
        // Subclasses are caught before Error so that they keep their type; an exception not
        // derived from std::exception propagates unchanged.
        std::rethrow_exception(error);
    } catch (const DatabaseError& e) {
        throw DatabaseError(e.what() + note);
    } catch (const InputError& e) {
        throw InputError(e.what() + note);
    } catch (const FileError& e) {
        throw FileError(e.what() + note);
    } catch (const Error& e) {
        throw Error(e.kind(), e.what() + note);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw Error(ErrorKind::Other, e.what() + note);
    }
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string path)
    : path_(std::move(path)), nativePath_(NativePath(path_)) {
    struct stat st {};
    // A path that cannot be stat-ed, such as a new file, passes.
    if (StatOf(nativePath_, st) && S_ISDIR(st.st_mode))
        throw FileError("Cannot write file " + path_ + ": it is a directory; give the path of a file");
    if (const std::string what = ProtectedFileNamedBy(nativePath_); !what.empty())
        throw FileError("Cannot write file " + path_ + ": it is " + what + "; give another output path");
    tempPath_ = CreateTemporaryBeside(std::filesystem::path(nativePath_), path_);
    // Registered before any write, so an interrupt from here on removes the temporary.
    removedOnInterrupt_ = std::make_unique<RemovedOnInterrupt>(tempPath_);
    out_.open(tempPath_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        ::unlink(tempPath_.c_str());
        throw FileError("Cannot create file " + path_);
    }
}

AtomicOutputFile::~AtomicOutputFile() {
    // done_ is set only after a successful rename; until then the temporary is removed.
    if (!done_) {
        out_.close();
        ::unlink(tempPath_.c_str());
    }
}

void AtomicOutputFile::Close() {
    out_.flush();
    // The state is read before close, because close can itself fail while flushing; both failures
    // are reported.
    const bool written = static_cast<bool>(out_);
    out_.close();
    if (!written || out_.fail()) throw FileError("Cannot write file " + path_ + ": a write failed");
}

void AtomicOutputFile::RenameTo(const std::string& nativeTarget) {
    if (std::rename(tempPath_.c_str(), nativeTarget.c_str()) != 0)
        throw FileError("Cannot write file " + LibraryPath(nativeTarget) + ": " + std::strerror(errno));
    // Set right after the rename, so the destructor no longer unlinks the name that is now the
    // target.
    done_ = true;
    removedOnInterrupt_->Release();
    SyncDirectoryOf(nativeTarget);
}

void AtomicOutputFile::Commit() {
    // The contents are synced before the rename, so the new name is not put on the disk ahead of
    // the data.
    Close();
    SyncFile(tempPath_, path_);
    RenameTo(nativePath_);
}

void AtomicOutputFile::SaveIncompleteAndRethrow() {
    // Must be called inside a catch handler, which supplies the active error.
    const std::exception_ptr error = std::current_exception();
    const std::string incomplete = IncompletePath();
    try {
        // What reached the file is kept even when the error was a failed write.
        out_.flush();
        out_.close();
        RenameTo(NativePath(incomplete));
    } catch (const std::exception&) {
        // If saving fails, the error is rethrown without the note, and the destructor removes the
        // temporary.
        std::rethrow_exception(error);
    }
    RethrowWithNote(error, "\nWhat was gathered before the error is saved as " + incomplete + "; " + path_ +
                               " was left as it was.");
}

void WriteLinesCrLf(const std::string& path, const std::vector<std::string>& lines) {
    AtomicOutputFile file(path);
    // Each line, the last one included, ends in CR LF.
    for (const std::string& line : lines) {
        file.stream().write(line.data(), static_cast<std::streamsize>(line.size()));
        file.stream().write("\r\n", 2);
    }
    // If a write or Commit throws, the destructor of file removes the temporary and path stays
    // untouched.
    file.Commit();
}

ProtectedFile::ProtectedFile(std::string nativePath, std::string description) : nativePath_(std::move(nativePath)) {
    std::lock_guard<std::mutex> lock(g_protectedMutex);
    // The same path may be added twice.
    g_protected.push_back({nativePath_, std::move(description)});
}

ProtectedFile::~ProtectedFile() {
    std::lock_guard<std::mutex> lock(g_protectedMutex);
    for (auto it = g_protected.begin(); it != g_protected.end(); ++it) {
        // Only the first match is erased, so each of two objects for one path removes its own
        // entry.
        if (it->nativePath == nativePath_) {
            g_protected.erase(it);
            break;
        }
    }
}

}  // namespace vandrel
