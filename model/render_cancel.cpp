/*
 * Keeps process-wide drawing settings in atomics, so a drawing thread or a watchdog reads what the
 * program set without a lock. These settings are the cancel check, the page time limit in ms and
 * the overrun handler; each getter loads the latest store.
 */
#include "model/render_cancel.h"

#include <atomic>

namespace {

std::atomic<TRenderCancelCheck> GCheck{nullptr};
std::atomic<int> GPageLimitMs{20000};
std::atomic<TDrawOverrunHandler> GOverrun{nullptr};

}  // namespace

void SetRenderCancelCheck(TRenderCancelCheck Check)
{
    GCheck.store(Check);
}

bool RenderCancelled()
{
    const TRenderCancelCheck Check = GCheck.load();
    // With no check installed, nothing counts as cancelled.
    return Check && Check();
}

void SetPageTimeLimitMs(int Ms)
{
    GPageLimitMs.store(Ms);
}

int PageTimeLimitMs()
{
    return GPageLimitMs.load();
}

QString RenderCancelledMessage()
{
    return QStringLiteral("Abgebrochen");
}

void SetDrawOverrunHandler(TDrawOverrunHandler Handler)
{
    GOverrun.store(Handler);
}

TDrawOverrunHandler DrawOverrunHandler()
{
    return GOverrun.load();
}
