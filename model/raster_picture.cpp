/*
 * Turns picture files and in-memory pictures into upright bitmaps on white that fit a box.
 * OpenReader picks the decoder and applies the orientation tag, and the header size is read before
 * any decoding. When the decoder supports it, LoadRasterPictureFitting has it decode straight at
 * the reduced size. OnWhiteFitting then checks the result, puts it on white and shrinks whatever
 * the decoder left too large. FittedPictureSize is the one sizing rule, and CappedPictureSize,
 * LoadRasterPicture and ImportedPicture are its square-box forms.
 */
#include "model/raster_picture.h"

#include "model/dot_math.h"
#include "model/model_error.h"
#include "model/picture_decode.h"

#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>

namespace {

// Room for a picture of kImportMaxPixels at 4 bytes per pixel, in MiB.
constexpr int kImportLimitMiB = int((kImportMaxPixels * 4 + 1024 * 1024 - 1) / (1024 * 1024));

}  // namespace

QSize CappedPictureSize(QSize Size, int MaxSide)
{
    return FittedPictureSize(Size, QSize(MaxSide, MaxSide));
}

QSize FittedPictureSize(QSize Size, QSize Box)
{
    // A size that already fits is returned as it is, so a picture is never enlarged here.
    if (Size.width() <= Box.width() && Size.height() <= Box.height())
        return Size;
    // The smaller ratio makes both sides fit: 4000 x 3000 into 1000 x 1000 gives S = min(0.25,
    // 0.333) = 0.25, so 1000 x 750.
    const double S = std::min(double(Box.width()) / double(Size.width()), double(Box.height()) / double(Size.height()));
    // The floor of 1 keeps a thin picture from vanishing: 10000 x 1 into a box of 100 gives a
    // height of 0.01, which rounds to 0 and becomes 1.
    return QSize(std::max(1, RoundHalfEven(Size.width() * S)), std::max(1, RoundHalfEven(Size.height() * S)));
}

namespace {

// A ".png" name is forced through the PNG decoder with detection off; any other name is decoded by
// what its content shows, whatever its extension. Auto-transform makes decoding apply the
// orientation tag.
void OpenReader(QImageReader& Reader, const QString& FileName)
{
    const QString Name = QFileInfo(FileName).fileName();
    const int Dot = Name.lastIndexOf(QLatin1Char('.'));
    const bool IsPng = Dot >= 0 && Name.mid(Dot).compare(QLatin1String(".png"), Qt::CaseInsensitive) == 0;
    Reader.setFileName(FileName);
    if (IsPng) {
        Reader.setFormat("png");
        Reader.setAutoDetectImageFormat(false);
    } else {
        Reader.setDecideFormatFromContent(true);
    }
    Reader.setAutoTransform(true);
}

// On white and reduced to fit Box, for a decoder that could not reduce it
// itself.
QImage OnWhiteFitting(const QImage& Img, QSize Box)
{
    if (Img.isNull())
        throw EModelError(QStringLiteral("Das Bild ist leer"));
    QImage Bmp = OnWhite(Img);
    const QSize Target = FittedPictureSize(Bmp.size(), Box);
    // Only a decoder that could not reduce the picture leaves it too large; the scaled copy is
    // brought back to Format_RGB32.
    if (Target != Bmp.size())
        Bmp = Bmp.scaled(Target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    return Bmp;
}

bool TurnsQuarter(const QImageReader& Reader)
{
    // The Rotate90 bit is set for every quarter turn, including the flipped ones, so the stored
    // width and height swap.
    return (Reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
}

}  // namespace

QSize RasterPictureSize(const QString& FileName)
{
    QImageReader Reader;
    OpenReader(Reader, FileName);
    const QSize Stored = Reader.size();
    if (!Stored.isValid())
        return QSize();
    return TurnsQuarter(Reader) ? Stored.transposed() : Stored;
}

QImage LoadRasterPictureFitting(const QString& FileName, QSize Box)
{
    const QString Name = QFileInfo(FileName).fileName();
    QImageReader Reader;
    OpenReader(Reader, FileName);

    // The scope covers the decode below, with room for kImportMaxPixels at 4 bytes each (977 MiB).
    const TAllocationLimitScope Limit(kImportLimitMiB);
    // The orientation tag turns the picture only after decoding, so the
    // reduced size is worked out on the stored sides.
    const QSize Stored = Reader.size();
    // The box is upright but the decoder scales stored sides. A photo stored as 4000 x 3000 with a
    // quarter-turn tag and a 300 x 400 box gives a stored box of 400 x 300, so it decodes at 400 x
    // 300 and ends up as 300 x 400.
    const QSize StoredBox = TurnsQuarter(Reader) ? Box.transposed() : Box;
    const QSize Reduced = FittedPictureSize(Stored, StoredBox);
    if (Stored.isValid() && Reduced != Stored && Reader.supportsOption(QImageIOHandler::ScaledSize))
        Reader.setScaledSize(Reduced);

    // The box is passed upright here because the decoded picture has already been turned.
    return OnWhiteFitting(
        DecodeChecked(
            Reader, QStringLiteral("Das Bild \"%1\"").arg(Name),
            QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden (unbekanntes Format oder beschädigte Datei)")
                .arg(Name)),
        Box);
}

QImage LoadRasterPicture(const QString& FileName, int MaxSide)
{
    return LoadRasterPictureFitting(FileName, QSize(MaxSide, MaxSide));
}

QImage ImportedPicture(const QImage& Img, int MaxSide)
{
    return OnWhiteFitting(Img, QSize(MaxSide, MaxSide));
}
