#pragma once
// What the print-queue tests share: PDF documents made in the test, and the
// raster our own pipeline draws from their pages, which the queue's output
// must equal dot for dot.

#include "protocol/raster.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

struct TCupsJobChoices;

// Writes a PDF with one page per size (millimetres), each with a few black
// bars at different places so that pages and their order can be told apart.
void WriteTestPdf(const QString& Path, const std::vector<QSizeF>& PagesMm);

// Each page of the PDF as the editor would build and print a label of it
// (width fit, the given length), stacked with GapDots blank rows.
TNbMonoImage PagesAsLabels(const QString& PdfPath, int Pages, bool Dither, std::optional<int> LengthMm, int GapDots);
