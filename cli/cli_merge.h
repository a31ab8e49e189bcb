#pragma once
// Data merge on the command line: --data FILE (or the data file the label
// remembers) and --records 1-5,8, and the batch of jobs they make.

#include "merge/data_table.h"
#include "printjob/batch_plan.h"

#include <memory>
#include <vector>

class TLabelDoc;
struct TPrintValues;
struct TCliArgs;

struct TCliMerge {
    std::shared_ptr<const TDataTable> Table;  // null: the label prints without data
    std::vector<int> Records;                 // the chosen records, in print order
};

// Reads the data of a run. Without --data the label's own data file is
// used, if it has one. Raises ECliUsage for --records or --each without
// data and the merge's German message for a data file that cannot be used
// or a field without a column.
TCliMerge CliMerge(const TCliArgs& A, const TLabelDoc& Doc);

// The batch of a merge: the chosen records with the copies of Values each,
// in jobs of the print's job length.
TBatchPlan CliBatchPlan(const TCliMerge& M, const TLabelDoc& Doc, const TPrintValues& Values);

// "Druck bei Datensatz 37 fehlgeschlagen: … – weiter mit --records 37-120".
QString CliResumeHint(const std::vector<int>& Remaining);
