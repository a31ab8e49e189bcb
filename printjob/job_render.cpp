#include "printjob/job_render.h"

#include "merge/data_table.h"
#include "merge/merge_error.h"
#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "printjob/batch_plan.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

int32_t PrintedLabelRows(const TLabelDoc& Doc)
{
    // A landscape label is turned a quarter turn for print.
    return Doc.Landscape ? Doc.DesignWidth() : Doc.DesignHeight();
}

bool NeedsSplit(const TLabelDoc& Doc, int Copies, int32_t GapDots, int64_t HardLimitRows)
{
    const int64_t n = std::max(Copies, 1);
    return HardLimitRows > 0 && n * PrintedLabelRows(Doc) + (n - 1) * std::max(GapDots, 0) > HardLimitRows;
}

TNbMonoImage RenderJob(const TBatchPlan& Plan, size_t Job, const std::function<TNbMonoImage(const TBatchItem&)>& Item)
{
    if (Job >= Plan.Jobs().size())
        throw EMergeError(QStringLiteral("Druckauftrag %1 gibt es nicht").arg(Job + 1));
    const TBatchJob& job = Plan.Jobs()[Job];
    std::vector<TNbMonoImage> parts;
    parts.reserve(job.Count + 1);
    for (size_t i = job.First; i < job.First + job.Count; ++i) {
        parts.push_back(Item(Plan.Item(i)));
        // A raster far longer than planned must not be stacked: 999 copies
        // of a metre-long label would take gigabytes first.
        if (parts.back().Height != Plan.ItemRows(i))
            throw EMergeError(QStringLiteral("Das Etikett hat seine Größe während des Drucks geändert"));
        if (job.Rows * std::max<int64_t>(parts.back().Width, 1) > std::numeric_limits<int32_t>::max())
            throw std::overflow_error("Der Druck ist zu lang");
    }
    if (job.LeadingGap) {
        // An empty raster first: the stacking puts the gap after it.
        TNbMonoImage none;
        none.Width = parts.front().Width;
        parts.insert(parts.begin(), std::move(none));
    }
    return StackMonoImages(parts, Plan.GapRows());
}

TNbMonoImage RenderBatchJob(const TLabelDoc& Doc, const TDataTable* Table, const TBatchPlan& Plan, size_t Job)
{
    return RenderJob(Plan, Job, [&](const TBatchItem& Item) {
        std::optional<TMergeRecord> record;
        if (Table && Item.Record > 0)
            record = Table->Record(Item.Record);
        // {NR} is the copy of the record; a running number counts every
        // label of the print.
        return Doc.RenderMono(TLabelNo(Item.Copy, Item.Running), record ? &*record : nullptr);
    });
}

TNbMonoImage RenderCopies(const TLabelDoc& Doc, int Copies, int GapDots, const TMergeRecord* Record)
{
    if (Copies < 1)
        throw std::invalid_argument("Mindestens eine Kopie");
    const int32_t rows = PrintedLabelRows(Doc);
    if (int64_t{rows} * Copies + int64_t{std::max(GapDots, 0)} * (Copies - 1) > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Der Druck ist zu lang");
    // One job of every copy: no paper length limits it.
    const TBatchPlan plan({}, Copies, rows, std::max(GapDots, 0), std::numeric_limits<int64_t>::max());
    return RenderJob(plan, 0,
                     [&](const TBatchItem& Item) { return Doc.RenderMono(TLabelNo(Item.Copy, Item.Running), Record); });
}
