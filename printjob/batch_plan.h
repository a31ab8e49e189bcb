#pragma once
// The items of one print and its jobs: every chosen record with every copy
// of a label, or every copy of a document's pages, planned into printer jobs
// by PlanJobs.

#include "printjob/job_plan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TBatchItem {
    int Record = 0;  // 1-based record number; 0 for a label without data
    int Copy = 1;    // 1..Copies, for {NR}
    int Page = 0;    // 1-based page of a document; 0 for a label
    int64_t Running = 1;  // 1-based place among the plan's labels, for {NR:…}
};

using TBatchJob = TJobSlice;

class TBatchPlan {
public:
    // A label: Records are the record numbers in print order (an empty list:
    // one label without data), each printed Copies times, every label
    // LabelRows high. MaxJobRows and HardLimitRows as PlanJobs takes them.
    TBatchPlan(std::vector<int> Records, int Copies, int32_t LabelRows, int32_t GapRows, int64_t MaxJobRows,
               int64_t HardLimitRows = 0);
    // A document: Copies times all its pages in order, page p PageRows[p-1] high.
    static TBatchPlan Pages(std::vector<int32_t> PageRows, int Copies, int32_t GapRows, int64_t MaxJobRows,
                            int64_t HardLimitRows = 0);

    size_t ItemCount() const;
    TBatchItem Item(size_t Index) const;
    int32_t ItemRows(size_t Index) const;
    const std::vector<TBatchJob>& Jobs() const { return FJobs; }
    int64_t TotalRows() const { return FTotalRows; }
    // Rows of all jobs before Job.
    int64_t RowsBefore(size_t Job) const;
    int32_t LabelRows() const { return FLabelRows; }
    int32_t GapRows() const { return FGapRows; }
    // The records from the first one of Job to the end, in print order: what
    // is left to print when that job did not complete (empty for a document).
    std::vector<int> RecordsFrom(size_t Job) const;

private:
    TBatchPlan() = default;
    void Plan(int64_t MaxJobRows, int64_t HardLimitRows, TPrintItemKind Kind);

    std::vector<int> FRecords;
    std::vector<int32_t> FPageRows;  // a document's pages; empty for a label
    int FCopies = 1;
    int32_t FLabelRows = 0;
    int32_t FGapRows = 0;
    std::vector<TBatchJob> FJobs;
    int64_t FTotalRows = 0;
};
