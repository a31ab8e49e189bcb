#pragma once
// The raster of one job, rendered only when the job is built: a print of any
// length never holds more than one job's labels or pages in memory.

#include "protocol/raster.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class TBatchPlan;
class TDataTable;
class TLabelDoc;
struct TBatchItem;
struct TMergeRecord;

// Dot rows of one printed label: its length, whichever way it is designed.
int32_t PrintedLabelRows(const TLabelDoc& Doc);

// Whether Copies of the label, GapDots apart, are more rows than one job of
// a printer that can announce at most HardLimitRows can carry (0: no limit).
bool NeedsSplit(const TLabelDoc& Doc, int Copies, int32_t GapDots, int64_t HardLimitRows);

// The items of job Job of Plan, each drawn by Item, one below the other with
// the plan's gap between them and, for a job after the first, before them.
// Raises when an item comes out with another height than planned or the job
// is too long for one raster.
TNbMonoImage RenderJob(const TBatchPlan& Plan, size_t Job, const std::function<TNbMonoImage(const TBatchItem&)>& Item);

// The labels of job Job of Plan, each rendered for print with its record
// (Table may be null for a label without data) and its copy number.
TNbMonoImage RenderBatchJob(const TLabelDoc& Doc, const TDataTable* Table, const TBatchPlan& Plan, size_t Job);

// Copies 1..Copies of the label, each with its number for {NR} and Record
// (may be null), GapDots apart: the raster of a print in one job.
TNbMonoImage RenderCopies(const TLabelDoc& Doc, int Copies, int GapDots, const TMergeRecord* Record = nullptr);
