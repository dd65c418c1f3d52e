#include "common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/errors.h"
#include "common/paths.h"

namespace vandrel {

AtomicOutputFile::AtomicOutputFile(std::string path)
    : path_(std::move(path)), nativePath_(NativePath(path_)) {
    std::filesystem::path target(nativePath_);
    // The temporary file sits beside the target, so that the rename stays on one file system.
    std::string pattern = target.has_parent_path() ? target.parent_path().string() : std::string(1, '.');
    pattern.append("/.").append(target.filename().string()).append(".XXXXXX");
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        throw FileError("Cannot create file " + path_ + ": " + std::strerror(errno));
    ::close(fd);
    tempPath_ = buf.data();
    out_.open(tempPath_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        std::remove(tempPath_.c_str());
        throw FileError("Cannot create file " + path_);
    }
}

AtomicOutputFile::~AtomicOutputFile() {
    if (!committed_) {
        out_.close();
        std::remove(tempPath_.c_str());
    }
}

void AtomicOutputFile::Commit() {
    out_.flush();
    if (!out_) throw FileError("Cannot write file " + path_);
    out_.close();
    // The new file gets the permissions a freshly created file would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(tempPath_.c_str(), 0666 & ~mask);
    const int fd = ::open(tempPath_.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (std::rename(tempPath_.c_str(), nativePath_.c_str()) != 0)
        throw FileError("Cannot write file " + path_ + ": " + std::strerror(errno));
    committed_ = true;
}

void WriteLinesCrLf(const std::string& path, const std::vector<std::string>& lines) {
    AtomicOutputFile file(path);
    for (const std::string& line : lines) {
        file.stream().write(line.data(), static_cast<std::streamsize>(line.size()));
        file.stream().write("\r\n", 2);
    }
    file.Commit();
}

}  // namespace vandrel
