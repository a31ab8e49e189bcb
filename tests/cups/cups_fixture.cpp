/*
 * WriteTestPdf hands PdfDocument one spec per page, each with three bars. PagesAsLabels renders
 * each page through BuildPictureLabel at width fit and joins the results with StackMonoImages.
 */
#include "cups_fixture.h"

#include "document_fixtures.h"
#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "model/picture_label.h"

#include <QFile>

#include <stdexcept>

void WriteTestPdf(const QString& Path, const std::vector<QSizeF>& PagesMm)
{
    std::vector<TPdfPageSpec> pages;
    for (size_t i = 0; i < PagesMm.size(); ++i) {
        // The shift cycles 0, 0.1 … 0.4 with the page index, so pages 1 to 5 differ, and page 6
        // reuses page 1's layout.
        const double shift = 0.1 * static_cast<double>(i % 5);
        pages.push_back({PagesMm[i],
                         {QRectF(0.05 + shift, 0.1, 0.3, 0.2), QRectF(0.0, 0.8, 1.0, 0.05),
                          QRectF(0.6, 0.3 + shift, 0.35, 0.1)}});
    }
    QFile f(Path);
    // Failing to open the file or a failed write both throw.
    if (!f.open(QIODevice::WriteOnly) || f.write(PdfDocument(pages)) < 0)
        throw std::runtime_error("cannot write the test PDF");
}

TNbMonoImage PagesAsLabels(const QString& PdfPath, int Pages, bool Dither, std::optional<int> LengthMm, int GapDots)
{
    std::vector<TNbMonoImage> labels;
    for (int page = 1; page <= Pages; ++page) {
        TPictureLabelOptions o;
        o.Page = page;
        o.Fit = pfWidth;
        o.Dither = Dither;
        // No length is passed on as 0.
        o.LengthMm = LengthMm.value_or(0);
        labels.push_back(BuildPictureLabel(PdfPath, o)->RenderMono(1));
    }
    return StackMonoImages(labels, GapDots);
}
