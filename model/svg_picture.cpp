/*
 * Loads an SVG or SVGZ file into a Qt SVG renderer only after SelfContainedSvg has stripped its
 * external references, and rasterizes it on request. The constructor rejects unreadable, broken or
 * empty drawings; NaturalSize scales the renderer's default size to printer dots. Render paints
 * antialiased onto a transparent image, refuses a result with no visible pixel and hands the rest
 * to OnWhite.
 */
#include "model/svg_picture.h"

#include "model/model_error.h"
#include "model/picture_decode.h"
#include "model/svg_self_contained.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// Converts CSS pixels to dots: a drawing 96 pixels wide has a natural width of 203 dots.
constexpr double kDotsPerCssPixel = 203.0 / 96.0;

// True when some pixel of the premultiplied picture is not fully transparent.
bool AnythingDrawn(const QImage& Img)
{
    for (int y = 0; y < Img.height(); ++y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(y));
        if (std::any_of(Row, Row + Img.width(), [](QRgb Px) { return qAlpha(Px) != 0; }))
            return true;
    }
    return false;
}

}  // namespace

TSvgPicture::TSvgPicture(const QString& FileName)
    : FName(QFileInfo(FileName).fileName()), FRenderer(std::make_unique<QSvgRenderer>())
{
    QFile File(FileName);
    QByteArray Bytes;
    if (File.open(QIODevice::ReadOnly))
        Bytes = File.read(kMaxSvgBytes + 1);
    if (!File.isOpen() || File.error() != QFileDevice::NoError)
        throw EModelError(QStringLiteral("Datei \"%1\" kann nicht gelesen werden").arg(FileName));
    // Drawn from its own content alone: no file it names is opened.
    if (!FRenderer->load(SelfContainedSvg(Bytes, FName)) || !FRenderer->isValid())
        throw EModelError(
            QStringLiteral("Die SVG-Datei \"%1\" kann nicht gelesen werden (beschädigte Datei)").arg(FName));
    const QSizeF View = FRenderer->viewBoxF().size();
    if (FRenderer->defaultSize().isEmpty() || View.isEmpty())
        throw EModelError(QStringLiteral("Die SVG-Datei \"%1\" enthält keine Zeichnung").arg(FName));
}

TSvgPicture::~TSvgPicture() = default;

QSizeF TSvgPicture::NaturalSize() const
{
    return QSizeF(FRenderer->defaultSize()) * kDotsPerCssPixel;
}

QImage TSvgPicture::Render(QSize Dots) const
{
    // A zero or negative size becomes at least 1×1 before the size check.
    Dots = Dots.expandedTo(QSize(1, 1));
    const QString What = QStringLiteral("Die SVG-Datei \"%1\"").arg(FName);
    CheckPictureSize(Dots.width(), Dots.height(), What);
    QImage Drawing(Dots, QImage::Format_ARGB32_Premultiplied);
    if (Drawing.isNull())
        throw EModelError(QStringLiteral("Nicht genug Speicher für das Bild"));
    // Starting fully transparent lets AnythingDrawn tell whether the drawing painted anything at
    // all.
    Drawing.fill(Qt::transparent);
    {
        QPainter P(&Drawing);
        // Edges covered by half a dot or more print black after the threshold.
        P.setRenderHint(QPainter::Antialiasing);
        FRenderer->render(&P, QRectF(QPointF(0, 0), QSizeF(Dots)));
    }
    if (!AnythingDrawn(Drawing))
        throw EModelError(QStringLiteral("Die SVG-Datei \"%1\" enthält keine Zeichnung").arg(FName));
    return OnWhite(Drawing);
}
