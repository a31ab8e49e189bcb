#include "cups/cups_pages.h"

#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "model/pdf_picture.h"
#include "model/picture_io.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double kWidePageDots = 48.5 / 25.4 * kPrinterDpi;

TPictureLabelOptions OptionsFor(QSizeF Size, int Page, const TCupsJobChoices& Choices)
{
    TPictureLabelOptions o;
    o.Page = Page;
    o.Fit = pfWidth;
    o.Dither = Choices.Dither;
    o.LengthMm = Choices.LengthMm.value_or(0);
    // A page made for the paper (48 mm wide, however short) prints as it is;
    // only a page wider than the paper and than long is turned across it.
    // Half a millimetre covers page sizes kept in whole points.
    o.Landscape = Choices.TurnWide && Size.width() > Size.height() && Size.width() > kWidePageDots;
    return o;
}

} // namespace

TCupsDocument::TCupsDocument(const QString& File, const TCupsJobChoices& Choices)
    : FSource(File, kPictureMaxSide), FName(QFileInfo(File).completeBaseName())
{
    const int pages = FSource.PageCount();
    if (pages < 1)
        throw std::runtime_error("Das Dokument hat keine Seiten");
    FPages.reserve(static_cast<size_t>(pages));
    for (int page = 1; page <= pages; ++page) {
        FSource.SelectPage(page);
        const QSizeF size = FSource.NaturalSize();
        TPage p{OptionsFor(size, page, Choices), 0};
        const std::unique_ptr<TLabelDoc> layout = PlacePictureLabel(size, p.Options);
        // A turned label leaves the printer along its design width.
        p.Rows = layout->Landscape ? layout->DesignWidth() : layout->DesignHeight();
        FPages.push_back(p);
    }
}

const TCupsDocument::TPage& TCupsDocument::At(int Page) const
{
    if (Page < 1 || Page > PageCount())
        throw std::out_of_range("Seite außerhalb des Dokuments");
    return FPages[static_cast<size_t>(Page - 1)];
}

int32_t TCupsDocument::PageRows(int Page) const
{
    return At(Page).Rows;
}

std::unique_ptr<TLabelDoc> TCupsDocument::PageLabel(int Page)
{
    return BuildPictureLabel(FSource, FName, At(Page).Options);
}

TNbMonoImage TCupsDocument::Render(int Page)
{
    return PageLabel(Page)->RenderMono(1);
}
