#include "model/render_cancel.h"

#include <atomic>

namespace {

std::atomic<TRenderCancelCheck> GCheck{nullptr};
std::atomic<int> GPageLimitMs{20000};

}  // namespace

void SetRenderCancelCheck(TRenderCancelCheck Check)
{
    GCheck.store(Check);
}

bool RenderCancelled()
{
    const TRenderCancelCheck Check = GCheck.load();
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
