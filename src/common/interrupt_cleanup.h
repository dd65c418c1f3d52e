#pragma once
// Temporary files that an interrupted run must not leave behind. While a file is registered,
// SIGINT, SIGTERM and SIGHUP remove it before the signal takes its ordinary course: the
// previous handler runs, or the process ends as the signal's default action would end it. A
// signal the process ignores (nohup) stays ignored.
#include <string>

namespace vandrel {

class RemovedOnInterrupt {
public:
    // Registers a file by the path the file system knows it by (UTF-8). Paths longer than
    // the registry holds, and files beyond its size, are not registered: they are left
    // behind by an interrupt as before, never a reason to fail.
    explicit RemovedOnInterrupt(const std::string& nativePath);
    ~RemovedOnInterrupt();  // unregisters; it does not remove the file
    RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
    RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

    // The file has become a real one (renamed into place): no longer removed.
    void Release();

private:
    int slot_ = -1;
};

}  // namespace vandrel
