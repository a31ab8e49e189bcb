/*
 * Works out what a picture file holds and wraps it, so that callers ask for sizes and renderings
 * without caring about its kind. The constructor checks the file and classifies it with
 * PictureKindOf. A pixel picture keeps its capped header size and file name; a drawing or PDF page
 * is handed to a TSvgPicture or TPdfPicture. Pixel data is decoded lazily into the mutable FRaster
 * cache through Imported, while RenderFitting can decode straight at a smaller target without
 * filling that cache. For a PDF, the size and drawing come from TPdfPicture, on which SelectPage
 * acts.
 */
#include "model/picture_source.h"

#include "model/dot_math.h"
#include "model/model_error.h"
#include "model/pdf_picture.h"
#include "model/raster_picture.h"
#include "model/svg_picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>

namespace {

QString LowerSuffix(const QString& FileName)
{
    return QFileInfo(FileName).suffix().toLower();
}

// The drawing's size scaled by S, each side at least one dot, the longer
// side at most kVectorMaxSide.
QSize Scaled(QSizeF Natural, double S)
{
    // The 1e9 bound keeps a huge scale within the int RoundHalfEven returns; for example 500 x 300
    // at S = 2 gives 1000 x 600 before the cap to kVectorMaxSide.
    const QSize Size(std::max(1, RoundHalfEven(std::min(Natural.width() * S, 1e9))),
                     std::max(1, RoundHalfEven(std::min(Natural.height() * S, 1e9))));
    return CappedPictureSize(Size, kVectorMaxSide);
}

// The extensions, in the order of the filter: the classic ones first.
QStringList ReadableSuffixes()
{
    // Qt's formats that are not already listed are appended in sorted order, and the three vector
    // kinds only when absent, so no suffix appears twice.
    QStringList Suffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                            QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif"),
                            QStringLiteral("tiff")};
    QStringList More;
    for (const QByteArray& F : QImageReader::supportedImageFormats()) {
        const QString S = QString::fromLatin1(F).toLower();
        if (!Suffixes.contains(S) && !More.contains(S))
            More.append(S);
    }
    More.sort();
    Suffixes += More;
    for (const char* S : {"svg", "svgz", "pdf"})
        if (!Suffixes.contains(QLatin1String(S)))
            Suffixes.append(QLatin1String(S));
    return Suffixes;
}

}  // namespace

TPictureKind PictureKindOf(const QString& FileName)
{
    const QString Suffix = LowerSuffix(FileName);
    if (Suffix == QLatin1String("png"))
        return pkRaster;
    QFile F(FileName);
    QByteArray Head;
    // Only the first 4096 bytes are read; a file that cannot be opened leaves Head empty, so it is
    // classified by its extension alone.
    if (F.open(QIODevice::ReadOnly))
        Head = F.read(4096);
    // Readers accept a few bytes of rubbish before the PDF header.
    if (Head.left(1024).contains("%PDF-"))
        return pkPdf;
    // Compressed content cannot be searched for "<svg", so gzip data counts as SVG only with the
    // "svgz" extension.
    const bool Gzip = Head.startsWith("\x1f\x8b");
    QByteArray Text = Head;
    // A UTF-8 byte-order mark and surrounding whitespace are stripped, so that a text beginning
    // "<?xml" or "<svg" passes the '<' test.
    if (Text.startsWith("\xEF\xBB\xBF"))
        Text.remove(0, 3);
    Text = Text.trimmed();
    if ((Text.startsWith('<') && Text.contains("<svg")) || (Gzip && Suffix == QLatin1String("svgz")))
        return pkSvg;
    if (Suffix == QLatin1String("pdf"))
        return pkPdf;
    if (Suffix == QLatin1String("svg") || Suffix == QLatin1String("svgz"))
        return pkSvg;
    return pkRaster;
}

QString PictureFileFilter()
{
    QStringList Patterns;
    for (const QString& S : ReadableSuffixes())
        Patterns.append(QStringLiteral("*.") + S);
    return QStringLiteral("Bilder|") + Patterns.join(QLatin1Char(';')) + QStringLiteral("|Alle Dateien|*.*");
}

bool IsPictureFileName(const QString& FileName)
{
    return ReadableSuffixes().contains(LowerSuffix(FileName));
}

TPictureSource::TPictureSource(const QString& FileName, int MaxSide)
{
    const QFileInfo Info(FileName);
    if (!Info.exists())
        throw EModelError(QStringLiteral("Datei \"%1\" nicht gefunden").arg(FileName));
    if (!Info.isFile())
        throw EModelError(QStringLiteral("\"%1\" ist keine gewöhnliche Datei und wird nicht gelesen").arg(FileName));
    if (!Info.isReadable())
        throw EModelError(QStringLiteral("Datei \"%1\" kann nicht gelesen werden").arg(FileName));
    FKind = PictureKindOf(FileName);
    switch (FKind) {
    case pkRaster:
        FFileName = FileName;
        FMaxSide = MaxSide;
        // An empty size means the header did not tell it, so the picture is decoded here and its
        // real size recorded.
        FRasterSize = CappedPictureSize(RasterPictureSize(FileName), MaxSide);
        if (FRasterSize.isEmpty()) {
            FRaster = LoadRasterPicture(FileName, MaxSide);
            FRasterSize = FRaster.size();
        }
        break;
    case pkSvg: FSvg = std::make_unique<TSvgPicture>(FileName); break;
    case pkPdf: FPdf = std::make_unique<TPdfPicture>(FileName); break;
    }
}

TPictureSource::~TPictureSource() = default;

int TPictureSource::PageCount() const
{
    return FPdf ? FPdf->PageCount() : 1;
}

void TPictureSource::SelectPage(int Page)
{
    if (FPdf)
        FPdf->SelectPage(Page);
    else if (Page != 1)
        throw EModelError(QStringLiteral("Das Bild hat nur eine Seite"));
}

QSizeF TPictureSource::NaturalSize() const
{
    if (FSvg)
        return FSvg->NaturalSize();
    if (FPdf)
        return FPdf->NaturalSize();
    return FRasterSize;
}

QSize TPictureSource::NaturalDots() const
{
    // Rounded at scale 1, each side at least one dot and capped at kVectorMaxSide, for pixel
    // pictures too.
    return Scaled(NaturalSize(), 1.0);
}

QImage TPictureSource::RenderVector(QSize Dots) const
{
    // Called only for vector sources, where FPdf is set whenever FSvg is not.
    return FSvg ? FSvg->Render(Dots) : FPdf->Render(Dots);
}

QImage TPictureSource::Imported() const
{
    if (IsVector())
        return RenderVector(NaturalDots());
    // Decoded once and kept in the mutable cache, so const callers share one decode.
    if (FRaster.isNull())
        FRaster = LoadRasterPicture(FFileName, FMaxSide);
    return FRaster;
}

QImage TPictureSource::RenderFitting(QSize Box) const
{
    if (!IsVector()) {
        // At the import size the cache serves; an already decoded picture is reduced in memory;
        // otherwise the file is decoded straight at Target, sparing the full import.
        const QSize Target = FittedPictureSize(FRasterSize, Box);
        if (Target == FRasterSize)
            return Imported();
        if (!FRaster.isNull())
            return FRaster.scaled(Target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        return LoadRasterPictureFitting(FFileName, Target);
    }
    const QSizeF N = NaturalSize();
    // The smaller ratio fits both sides, and box sides below 1 count as 1; 400 x 200 into 100 x
    // 100 gives 0.25, so 100 x 50.
    const double S = std::min(double(std::max(1, Box.width())) / N.width(),
                              double(std::max(1, Box.height())) / N.height());
    return RenderVector(Scaled(N, S));
}

QImage TPictureSource::RenderCovering(QSize Area) const
{
    if (!IsVector())
        return Imported();
    const QSizeF N = NaturalSize();
    // The larger ratio covers both sides: 400 x 200 over 100 x 100 gives 0.5, so 200 x 100.
    const double S = std::max(double(std::max(1, Area.width())) / N.width(),
                              double(std::max(1, Area.height())) / N.height());
    return RenderVector(Scaled(N, S));
}
