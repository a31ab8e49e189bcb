#include "printjob/interrupt.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> GInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnInterrupt(int)
{
    GInterrupted.store(true);
    // The next Ctrl+C is not ours to soften.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace

void InstallInterruptHandler()
{
    std::signal(SIGINT, OnInterrupt);
    // A print queue cancels a job this way; it ends as cleanly as Ctrl+C.
    std::signal(SIGTERM, OnInterrupt);
}

bool InterruptRequested()
{
    return GInterrupted.load();
}
