/*
 * Cuts a print's items into jobs greedily. Each item joins the last job while that job, grown by
 * one gap and the item, stays within both the job length and the protocol's hard limit; otherwise
 * the item opens a new job that begins with the gap. Invalid sizes, and an item too long for the
 * hard limit on its own, raise EMergeError with a German message.
 */
#include "printjob/job_plan.h"

#include "merge/merge_error.h"

namespace {

QString TooLong(TPrintItemKind Kind, size_t Item, int64_t Rows, int64_t Limit)
{
    if (Kind == TPrintItemKind::Page)
        return QStringLiteral("Seite %1 ist zu lang für einen Druckauftrag dieses Druckers").arg(Item + 1);
    return QStringLiteral("Ein Etikett mit Abstand ist mit %1 Punktzeilen zu lang für einen Druckauftrag (höchstens %2)")
        .arg(Rows)
        .arg(Limit);
}

} // namespace

std::vector<TJobSlice> PlanJobs(size_t Count, const std::function<int32_t(size_t)>& ItemRows, int32_t GapRows,
                                int64_t MaxJobRows, int64_t HardLimitRows, TPrintItemKind Kind)
{
    if (Count < 1 || GapRows < 0 || MaxJobRows < 1)
        throw EMergeError(QStringLiteral("Ungültige Druckauftragsgröße"));
    const int64_t gap = GapRows;
    // A HardLimitRows of zero or below means there is no limit.
    const auto fits = [&](int64_t Rows) { return HardLimitRows <= 0 || Rows <= HardLimitRows; };
    std::vector<TJobSlice> jobs;
    for (size_t i = 0; i < Count; ++i) {
        const int64_t rows = ItemRows(i);
        if (rows < 1)
            throw EMergeError(QStringLiteral("Ungültige Druckauftragsgröße"));
        if (!jobs.empty()) {
            TJobSlice& last = jobs.back();
            // Example: a last job of 100 rows with a gap of 16 and an item of 100 grows to 216.
            // With MaxJobRows 200 that is too long, so a new job of 16 + 100 = 116 rows opens.
            const int64_t grown = last.Rows + gap + rows;
            if (grown <= MaxJobRows && fits(grown)) {
                last.Rows = grown;
                ++last.Count;
                continue;
            }
        }
        TJobSlice job;
        job.First = i;
        job.Count = 1;
        // Only the first job has no leading gap, and a gap of zero adds none.
        job.LeadingGap = !jobs.empty() && gap > 0;
        job.Rows = (job.LeadingGap ? gap : 0) + rows;
        // Only a job of one item can fail here, since a longer job would have opened a new one
        // instead.
        if (!fits(job.Rows))
            throw EMergeError(TooLong(Kind, i, job.Rows, HardLimitRows));
        jobs.push_back(job);
    }
    return jobs;
}
