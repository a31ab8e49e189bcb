#pragma once
// The document of a print job as labels: every page of the PDF that CUPS
// hands over becomes one label across the paper's 48 mm, drawn exactly as
// the editor draws a PDF page, and the labels go to the printer in jobs of
// whole labels. Pages are laid out first and drawn only when their job
// goes out, so a document of any length needs the memory of one job.

#include "cli/cli_cups_ppd.h"
#include "model/picture_label.h"
#include "model/picture_source.h"
#include "protocol/nimbo_protocol.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCupsDocument {
public:
    // Opens the document and lays out every page: as long as the chosen
    // length, or as the page needs in "continuous" mode; a page wider than
    // the paper and than long is turned across the paper when
    // Choices.TurnWide, else shrunk to the width. Raises with the German
    // reason for an empty, damaged or encrypted document.
    TCupsDocument(const QString& File, const TCupsJobChoices& Choices);

    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Dot rows of the printed label of Page (1-based).
    int32_t PageRows(int Page) const;
    // The label of Page, drawn.
    std::unique_ptr<TLabelDoc> PageLabel(int Page);
    // Its printer raster.
    TNbMonoImage Render(int Page);

private:
    struct TPage {
        TPictureLabelOptions Options;
        int32_t Rows = 0;
    };
    const TPage& At(int Page) const;

    TPictureSource FSource;
    QString FName;
    std::vector<TPage> FPages;
};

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

// The raster of one slice: Label(i) for each of its labels, one below the
// other with the gap, and the gap above the first when LeadingGap.
TNbMonoImage CupsSliceRaster(const std::function<TNbMonoImage(size_t)>& Label, const TCupsJobSlice& Slice,
                             int32_t GapRows, bool LeadingGap);
