#pragma once
// The document of a print job as labels: every page of the PDF that CUPS
// hands over becomes one label across the paper's 48 mm, drawn exactly as
// the editor draws a PDF page, and the labels go to the printer in jobs of
// whole labels.

#include "cli/cli_cups_ppd.h"
#include "protocol/nimbo_protocol.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TLabelDoc;

// The label of one page (1-based): as long as the chosen length, or as the
// page needs in "continuous" mode. A page wider than the paper and than
// long is turned across the paper when Choices.TurnWide, else shrunk to the
// width. Raises with the German reason when the page cannot be read.
std::unique_ptr<TLabelDoc> CupsPageLabel(const QString& PdfFile, int Page, const TCupsJobChoices& Choices);

// Every page of the document as a printer raster, in order. Raises for an
// empty, damaged or encrypted document before anything is printed.
std::vector<TNbMonoImage> CupsRenderPages(const QString& PdfFile, const TCupsJobChoices& Choices);

// Consecutive labels that go to the printer as one job.
struct TCupsJobSlice {
    size_t First = 0;
    size_t Count = 0;
    int64_t Rows = 0;  // with the leading gap of a job after the first
};

// Labels of the given heights, GapRows apart, cut into jobs of at most
// MaxRows rows of paper; a label longer than that is a job of its own.
// HardLimitRows (0: none) is what one job can carry at all; a label that
// exceeds it raises.
std::vector<TCupsJobSlice> CupsPlanJobs(const std::vector<int32_t>& Heights, int32_t GapRows, int64_t MaxRows,
                                        int64_t HardLimitRows);

// The raster of one slice: its labels one below the other with the gap, and
// the gap above the first when the slice is not the first job.
TNbMonoImage CupsSliceRaster(const std::vector<TNbMonoImage>& Labels, const TCupsJobSlice& Slice, int32_t GapRows,
                             bool LeadingGap);
