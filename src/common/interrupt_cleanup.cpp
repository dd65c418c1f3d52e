#include "common/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace vandrel {
namespace {

// A signal handler may only read memory that stays put and call async-signal-safe functions,
// so the registry is a fixed array of path buffers, each published by an atomic flag once
// its text is complete.
constexpr int kSlots = 32;
constexpr std::size_t kPathMax = 4096;

struct Slot {
    std::atomic<bool> taken{false};  // owned by a RemovedOnInterrupt
    std::atomic<bool> live{false};   // path complete: the handler removes it
    char path[kPathMax];
};

Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

int IndexOf(int signal) {
    for (int i = 0; i < 3; ++i)
        if (kSignals[i] == signal) return i;
    return -1;
}

extern "C" void RemoveTemporaryFilesAndPassOn(int signal, siginfo_t* info, void* context) {
    for (Slot& slot : g_slots)
        if (slot.live.load(std::memory_order_acquire)) ::unlink(slot.path);
    const int i = IndexOf(signal);
    const struct sigaction& previous = g_previous[i < 0 ? 0 : i];
    if (i >= 0 && (previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (i >= 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: the signal is blocked while this handler runs, so it is delivered
    // again, now with the default action, as soon as the handler returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallHandlersOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 3; ++i) {
            struct sigaction current {};
            if (::sigaction(kSignals[i], nullptr, &current) != 0) continue;
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
            struct sigaction ours {};
            ours.sa_sigaction = RemoveTemporaryFilesAndPassOn;
            ours.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&ours.sa_mask);
            g_previous[i] = current;
            ::sigaction(kSignals[i], &ours, nullptr);
        }
    });
}

}  // namespace

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& nativePath) {
    if (nativePath.empty() || nativePath.size() >= kPathMax) return;
    InstallHandlersOnce();
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!g_slots[i].taken.compare_exchange_strong(expected, true)) continue;
        std::memcpy(g_slots[i].path, nativePath.c_str(), nativePath.size() + 1);
        g_slots[i].live.store(true, std::memory_order_release);
        slot_ = i;
        return;
    }
}

RemovedOnInterrupt::~RemovedOnInterrupt() { Release(); }

void RemovedOnInterrupt::Release() {
    if (slot_ < 0) return;
    g_slots[slot_].live.store(false, std::memory_order_release);
    g_slots[slot_].taken.store(false, std::memory_order_release);
    slot_ = -1;
}

}  // namespace vandrel
