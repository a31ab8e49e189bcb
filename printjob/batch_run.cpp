/*
 * Runs a TBatchPlan job by job. Begin starts job 0, and the caller reports each finished job
 * through JobDone, which starts the next job, finishes the run, or records a failure. Each raster
 * comes from FRender, built from the label document and table or supplied by the caller, and goes
 * to FStart with a flag marking the last job. Cancel only sets a mark that JobDone acts on after
 * the next successful job. Percent, RecordAt and the failure text derive progress and the resume
 * point from FJob and the plan.
 */
#include "printjob/batch_run.h"

#include "merge/data_table.h"
#include "model/label_doc.h"
#include "printjob/job_render.h"

#include <algorithm>
#include <exception>

TBatchRun::TBatchRun(std::unique_ptr<const TLabelDoc> Doc, std::shared_ptr<const TDataTable> Table,
                     TBatchPlan Plan, TStartJob Start)
    : FDoc(std::move(Doc)), FTable(std::move(Table)), FPlan(std::move(Plan)), FStart(std::move(Start))
{
    // The lambda dereferences FDoc and passes FTable as a pointer that may be null.
    FRender = [this](const TBatchPlan& P, size_t Job) { return RenderBatchJob(*FDoc, FTable.get(), P, Job); };
}

TBatchRun::TBatchRun(TBatchPlan Plan, TRenderJob Render, TStartJob Start)
    : FPlan(std::move(Plan)), FRender(std::move(Render)), FStart(std::move(Start))
{
}

TBatchRun::~TBatchRun() = default;

void TBatchRun::Begin()
{
    FState = TBatchState::Running;
    StartJob(0);
    // Begin throws when the run is Failed right after starting job 0, for example when rendering
    // or FStart threw.
    if (FState == TBatchState::Failed)
        throw std::runtime_error(FailureText().toStdString());
}

void TBatchRun::StartJob(size_t Job)
{
    FJob = Job;
    try {
        // Built here and dropped once handed over: the link keeps its own
        // copy, and only one job's raster exists at a time.
        const TNbMonoImage raster = FRender(FPlan, Job);
        FStart(raster, Job + 1 == FPlan.Jobs().size());
    } catch (const std::exception& e) {
        Fail(QString::fromUtf8(e.what()));
        // FRefused marks a failure that came from rendering or starting a job, not from a finished
        // job's report.
        FRefused = true;
    }
}

void TBatchRun::JobDone(bool Success, const QString& Msg)
{
    // Reports that arrive after Done or Failed are ignored.
    if (FState != TBatchState::Running)
        return;
    if (!Success) {
        Fail(Msg);
        return;
    }
    // The last job completes the run even if Cancel was called.
    if (FJob + 1 >= FPlan.Jobs().size()) {
        FState = TBatchState::Done;
        return;
    }
    if (FCancelled) {
        // The job in hand was complete; the rest is what is left.
        ++FJob;
        Fail(QStringLiteral("Abgebrochen"));
        return;
    }
    StartJob(FJob + 1);
}

void TBatchRun::Cancel()
{
    FCancelled = true;
}

void TBatchRun::Fail(const QString& Msg)
{
    FState = TBatchState::Failed;
    FFailure = Msg;
}

int TBatchRun::Percent(int64_t Sent, int64_t Total) const
{
    const int64_t total = FPlan.TotalRows();
    if (total <= 0 || FJob >= FPlan.Jobs().size())
        return 0;
    const int64_t jobRows = FPlan.Jobs()[FJob].Rows;
    // For example, a 300-row job with 50 of 200 sent counts as 75 rows; with 600 rows before it
    // and 1200 in total, the result is 56.
    const int64_t inJob = Total > 0 ? std::clamp<int64_t>(Sent, 0, Total) * jobRows / Total : 0;
    return static_cast<int>((FPlan.RowsBefore(FJob) + inJob) * 100 / total);
}

int TBatchRun::RecordAt(int64_t Sent, int64_t Total) const
{
    if (FJob >= FPlan.Jobs().size())
        return 0;
    const TBatchJob& job = FPlan.Jobs()[FJob];
    const int64_t count = static_cast<int64_t>(job.Count);
    const int64_t at = Total > 0 ? std::clamp<int64_t>(Sent, 0, Total) * count / Total : 0;
    // The index is capped at count - 1, so Sent equal to Total with 4 items gives item 3, not one
    // past the job.
    return FPlan.Item(job.First + static_cast<size_t>(std::min(at, count - 1))).Record;
}

int TBatchRun::TableCount() const
{
    return FTable ? FTable->Count() : 0;
}

std::vector<int> TBatchRun::RemainingRecords() const
{
    // Without a data table there is no record to resume from.
    if (!FTable)
        return {};
    return FPlan.RecordsFrom(FJob);
}

int TBatchRun::ResumeRecord() const
{
    const std::vector<int> rest = RemainingRecords();
    return rest.empty() ? 0 : rest.front();
}

QString TBatchRun::FailureText() const
{
    const int record = ResumeRecord();
    // A cancel with a known record gets its own text; every other case goes through
    // BatchFailureText.
    if (record > 0 && Cancelled())
        return QStringLiteral("Druck bei Datensatz %1 abgebrochen").arg(record);
    return BatchFailureText(FFailure, FJob, FPlan.Jobs().size(), record);
}

QString BatchFailureText(const QString& Msg, size_t Job, size_t Jobs, int Record)
{
    // With no record, the part is 1-based: Job 1 of 3 reads "Teil 2 von 3".
    if (Record > 0)
        return QStringLiteral("Druck bei Datensatz %1 fehlgeschlagen: %2").arg(Record).arg(Msg);
    return QStringLiteral("Druck fehlgeschlagen bei Teil %1 von %2: %3").arg(Job + 1).arg(Jobs).arg(Msg);
}
