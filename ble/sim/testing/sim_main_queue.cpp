/*
 * A queue of closures: posters on any thread append and wake the waiter, and the owning thread
 * runs them in posting order.
 */
#include "ble/sim/testing/sim_main_queue.h"

TNbPostToMain TSimMainQueue::Poster()
{
    // The poster holds a raw this, so the queue must outlive every copy of it.
    return [this](std::function<void()> call) {
        {
            std::lock_guard lock(FMutex);
            FQueue.push_back(std::move(call));
        }
        FCond.notify_all();
    };
}

bool TSimMainQueue::RunUntil(const std::function<bool()>& Pred, std::chrono::milliseconds Limit)
{
    const auto end = std::chrono::steady_clock::now() + Limit;
    for (;;) {
        RunPending();
        if (Pred())
            return true;
        std::unique_lock lock(FMutex);
        // Pred is looked at again only when a closure arrives or Limit passes.
        if (!FCond.wait_until(lock, end, [this] { return !FQueue.empty(); }))
            return Pred();
    }
}

void TSimMainQueue::RunPending()
{
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(FMutex);
            if (FQueue.empty())
                return;
            call = std::move(FQueue.front());
            FQueue.pop_front();
        }
        call();
    }
}
