#include "cups/cups_pages.h"

#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "model/pdf_picture.h"
#include "model/picture_io.h"
#include "model/picture_label.h"
#include "model/picture_source.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double kWidePageDots = 48.5 / 25.4 * kPrinterDpi;

TPictureLabelOptions OptionsFor(TPictureSource& Source, int Page, const TCupsJobChoices& Choices)
{
    Source.SelectPage(Page);
    const QSizeF size = Source.NaturalSize();
    TPictureLabelOptions o;
    o.Page = Page;
    o.Fit = pfWidth;
    o.Dither = Choices.Dither;
    o.LengthMm = Choices.LengthMm.value_or(0);
    // A page made for the paper (48 mm wide, however short) prints as it is;
    // only a page wider than the paper and than long is turned across it.
    // Half a millimetre covers page sizes kept in whole points.
    o.Landscape = Choices.TurnWide && size.width() > size.height() && size.width() > kWidePageDots;
    return o;
}

std::unique_ptr<TLabelDoc> PageLabel(TPictureSource& Source, const QString& Name, int Page,
                                     const TCupsJobChoices& Choices)
{
    return BuildPictureLabel(Source, Name, OptionsFor(Source, Page, Choices));
}

} // namespace

std::unique_ptr<TLabelDoc> CupsPageLabel(const QString& PdfFile, int Page, const TCupsJobChoices& Choices)
{
    TPictureSource source(PdfFile, kPictureMaxSide);
    return PageLabel(source, QFileInfo(PdfFile).completeBaseName(), Page, Choices);
}

std::vector<TNbMonoImage> CupsRenderPages(const QString& PdfFile, const TCupsJobChoices& Choices)
{
    TPictureSource source(PdfFile, kPictureMaxSide);
    const QString name = QFileInfo(PdfFile).completeBaseName();
    std::vector<TNbMonoImage> labels;
    const int pages = source.PageCount();
    labels.reserve(static_cast<size_t>(std::max(pages, 0)));
    for (int page = 1; page <= pages; ++page)
        labels.push_back(PageLabel(source, name, page, Choices)->RenderMono(1));
    if (labels.empty())
        throw std::runtime_error("Das Dokument hat keine Seiten");
    return labels;
}

std::vector<TCupsJobSlice> CupsPlanJobs(const std::vector<int32_t>& Heights, int32_t GapRows, int64_t MaxRows,
                                        int64_t HardLimitRows)
{
    const int64_t gap = std::max<int32_t>(GapRows, 0);
    std::vector<TCupsJobSlice> jobs;
    for (size_t i = 0; i < Heights.size(); ++i) {
        const int64_t h = Heights[i];
        const int64_t lead = jobs.empty() ? 0 : gap;
        if (HardLimitRows > 0 && h + lead > HardLimitRows)
            throw std::runtime_error(
                QStringLiteral("Seite %1 ist zu lang für einen Druckauftrag dieses Druckers").arg(i + 1).toStdString());
        if (!jobs.empty()) {
            TCupsJobSlice& last = jobs.back();
            const int64_t grown = last.Rows + gap + h;
            if (grown <= MaxRows && (HardLimitRows <= 0 || grown <= HardLimitRows)) {
                last.Rows = grown;
                ++last.Count;
                continue;
            }
        }
        jobs.push_back({i, 1, lead + h});
    }
    return jobs;
}

TNbMonoImage CupsSliceRaster(const std::vector<TNbMonoImage>& Labels, const TCupsJobSlice& Slice, int32_t GapRows,
                             bool LeadingGap)
{
    if (Slice.Count == 0 || Slice.First + Slice.Count > Labels.size())
        throw std::out_of_range("Auftragsteil außerhalb des Dokuments");
    std::vector<TNbMonoImage> part(Labels.begin() + static_cast<std::ptrdiff_t>(Slice.First),
                                   Labels.begin() + static_cast<std::ptrdiff_t>(Slice.First + Slice.Count));
    TNbMonoImage raster = StackMonoImages(part, GapRows);
    if (!LeadingGap || GapRows <= 0)
        return raster;
    TNbMonoImage out;
    out.Init(raster.Width, raster.Height + GapRows, 0);
    std::copy(raster.Dots.begin(), raster.Dots.end(),
              out.Dots.begin() + static_cast<std::ptrdiff_t>(GapRows) * raster.Width);
    return out;
}
