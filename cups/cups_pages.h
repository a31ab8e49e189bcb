#pragma once
// The document of a print job as labels: every page of the PDF that CUPS
// hands over becomes one label across the paper's 48 mm, drawn exactly as
// the editor draws a PDF page, and the labels go to the printer in jobs of
// whole labels (printjob/). Pages are laid out first and drawn only when
// their job goes out, so a document of any length needs the memory of one job.

#include "cups/cups_ppd.h"
#include "model/picture_label.h"
#include "model/picture_source.h"
#include "protocol/nimbo_protocol.h"

#include <QString>

#include <cstdint>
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
