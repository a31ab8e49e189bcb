/*
 * Builds a TBatchPlan's items and jobs. A label plan counts records times copies, with the copies
 * of one record next to each other; a document plan repeats all pages once per copy. Both
 * constructors fill the fields and then call Plan, which checks the copy count, passes each item's
 * row height to PlanJobs and sums the job rows into FTotalRows. Item maps a flat index back to
 * record, copy and page, and RecordsFrom uses the same layout to find what is left after a job.
 */
#include "printjob/batch_plan.h"

#include "merge/merge_error.h"

TBatchPlan::TBatchPlan(std::vector<int> Records, int Copies, int32_t LabelRows, int32_t GapRows,
                       int64_t MaxJobRows, int64_t HardLimitRows)
    : FRecords(std::move(Records)), FCopies(Copies), FLabelRows(LabelRows), FGapRows(GapRows)
{
    // An empty record list becomes one record 0, a label without data, so ItemCount equals Copies.
    if (FRecords.empty())
        FRecords.push_back(0);
    if (FLabelRows < 1)
        throw EMergeError(QStringLiteral("Ungültige Druckauftragsgröße"));
    Plan(MaxJobRows, HardLimitRows, TPrintItemKind::Label);
}

TBatchPlan TBatchPlan::Pages(std::vector<int32_t> PageRows, int Copies, int32_t GapRows, int64_t MaxJobRows,
                             int64_t HardLimitRows)
{
    TBatchPlan p;
    p.FRecords.push_back(0);
    p.FPageRows = std::move(PageRows);
    p.FCopies = Copies;
    p.FGapRows = GapRows;
    if (p.FPageRows.empty())
        throw EMergeError(QStringLiteral("Ungültige Druckauftragsgröße"));
    p.Plan(MaxJobRows, HardLimitRows, TPrintItemKind::Page);
    return p;
}

void TBatchPlan::Plan(int64_t MaxJobRows, int64_t HardLimitRows, TPrintItemKind Kind)
{
    if (FCopies < 1)
        throw EMergeError(QStringLiteral("Ungültige Druckauftragsgröße"));
    // PlanJobs gets each item's height through ItemRows, which calls back into Item.
    FJobs = PlanJobs(ItemCount(), [this](size_t i) { return ItemRows(i); }, FGapRows, MaxJobRows, HardLimitRows, Kind);
    for (const TBatchJob& j : FJobs)
        FTotalRows += j.Rows;
}

size_t TBatchPlan::ItemCount() const
{
    // For example, 3 records with 2 copies give 6 items.
    const size_t perCopy = FPageRows.empty() ? FRecords.size() : FPageRows.size();
    return perCopy * static_cast<size_t>(FCopies);
}

TBatchItem TBatchPlan::Item(size_t Index) const
{
    if (Index >= ItemCount())
        throw EMergeError(QStringLiteral("Etikett %1 gibt es im Druckauftrag nicht").arg(Index + 1));
    if (!FPageRows.empty()) {
        // Every copy is the whole document, in page order.
        const size_t pages = FPageRows.size();
        // With 3 pages, index 5 is copy 2, page 3, running number 6.
        return TBatchItem{0, static_cast<int>(Index / pages) + 1, static_cast<int>(Index % pages) + 1,
                          static_cast<int64_t>(Index) + 1};
    }
    const size_t copies = static_cast<size_t>(FCopies);
    // With 2 copies, index 5 is FRecords[2], copy 2: a record's copies lie next to each other.
    return TBatchItem{FRecords[Index / copies], static_cast<int>(Index % copies) + 1, 0, static_cast<int64_t>(Index) + 1};
}

int32_t TBatchPlan::ItemRows(size_t Index) const
{
    const TBatchItem item = Item(Index);
    return item.Page > 0 ? FPageRows[static_cast<size_t>(item.Page - 1)] : FLabelRows;
}

int64_t TBatchPlan::RowsBefore(size_t Job) const
{
    int64_t rows = 0;
    for (size_t j = 0; j < Job && j < FJobs.size(); ++j)
        rows += FJobs[j].Rows;
    return rows;
}

std::vector<int> TBatchPlan::RecordsFrom(size_t Job) const
{
    // A document, or a job past the end, gives an empty list.
    if (Job >= FJobs.size() || !FPageRows.empty())
        return {};
    // A job starting at item 5 with 2 copies begins at record position 2, so a record whose first
    // copies fell in an earlier job is printed again with all its copies.
    const size_t first = FJobs[Job].First / static_cast<size_t>(FCopies);
    return std::vector<int>(FRecords.begin() + static_cast<std::ptrdiff_t>(first), FRecords.end());
}
