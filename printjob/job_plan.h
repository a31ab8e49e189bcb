#pragma once
// How a print goes to the printer: its items (copies, merged records, pages)
// one below the other with the gap between them, cut into jobs of whole
// items that each stay within a length of paper. A job after the first
// begins with the gap, so the paper looks the same as one long job.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What the items of a print are, for the message about one that is too long.
enum class TPrintItemKind { Label, Page };

struct TJobSlice {
    size_t First = 0;  // index of its first item
    size_t Count = 0;  // items in the job, at least 1
    int64_t Rows = 0;  // dot rows, the leading gap included
    bool LeadingGap = false;
};

// Count items of ItemRows(i) rows each, GapRows apart, in jobs of at most
// MaxJobRows; an item longer than that becomes a job of its own.
// HardLimitRows is what one job of the printer's protocol can carry at all
// (0: no limit); an item that must exceed it raises EMergeError with the
// German reason, as do negative or zero sizes.
std::vector<TJobSlice> PlanJobs(size_t Count, const std::function<int32_t(size_t)>& ItemRows, int32_t GapRows,
                                int64_t MaxJobRows, int64_t HardLimitRows, TPrintItemKind Kind);
