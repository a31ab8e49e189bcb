// Drawings are drawn from their own content: a reference to a file beside
// or anywhere on the machine draws nothing, whichever way it is spelt,
// while pictures carried inside the drawing still show.

#include "model/model_error.h"
#include "model/picture_io.h"

#include "document_fixtures.h"
#include "model_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

using SelfContainedSvg = TModelFileTest;

// An ASSERT inside a void helper ends only the helper and marks the test failed. Both checks make
// a failed or short write show up, instead of a half-written file reaching the loader.
void Write(const QString& Path, const QByteArray& Bytes)
{
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Bytes), Bytes.size());
}

// Encodes a fully black W × H image as PNG bytes in memory, used both for the file on disk and for
// the data URI.
QByteArray BlackPng(int W, int H)
{
    QImage Img(W, H, QImage::Format_RGB32);
    Img.fill(Qt::black);
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    Img.save(&Buf, "png");
    return Bytes;
}

// A drawing 100 x 50 with a black square on the left; Right fills its right half.
QByteArray HalfDrawing(const QString& Right, const QString& Extra = QString())
{
    QByteArray Doc = SvgDocument(100, 50, QStringLiteral("<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>") + Right);
    // Adds the xlink namespace to the opening svg tag so xlink:href parses, plus any Extra
    // attribute text. The 40 MB case passes its spaces here to inflate the unpacked size.
    Doc.replace("<svg ", ("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + Extra + ' ').toUtf8());
    return Doc;
}

// One spelling of a reference: the file name it is written under, and its bytes, built from the
// path of the PNG on disk. Also whether the right half must come out dark, and, for a refused
// load, the expected start of the error.
struct TCase {
    const char* Label;
    const char* File;
    std::function<QByteArray(const QString& Secret)> Bytes;
    bool RightDrawn;          // the right half shows the picture
    const char* WantError;    // the import is refused with this start of message instead
};

TEST_F(SelfContainedSvg, OnlyWhatTheDrawingCarriesIsDrawn)
{
    // A real black PNG beside the drawings. If any case's reference reached it, that case's right
    // half would turn dark.
    const QString Secret = Path(QStringLiteral("nur-fuer-lp.png"));
    Write(Secret, BlackPng(40, 40));
    const QString DataUri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(BlackPng(8, 8).toBase64());
    // Places the image over the right half, from x 50 to 100, stretched with preserveAspectRatio
    // none so a loaded picture fills all of it.
    const auto Image = [](const QString& Attr, const QString& Target) {
        return QStringLiteral("<image x=\"50\" y=\"0\" width=\"50\" height=\"50\" preserveAspectRatio=\"none\" %1=\"%2\"/>")
            .arg(Attr, Target);
    };
    const TCase Cases[] = {
        {"relative name", "rel.svg", [&](const QString&) { return HalfDrawing(Image("xlink:href", "nur-fuer-lp.png")); },
         false, nullptr},
        {"absolute file URL", "abs.svg",
         [&](const QString& S) { return HalfDrawing(Image("href", QStringLiteral("file://") + S)); }, false, nullptr},
        {"padded path in SVGZ", "gepackt.svgz",
         [&](const QString& S) { return Gzip(HalfDrawing(Image("xlink:href", QStringLiteral("  ") + S))); }, false,
         nullptr},
        {"entity that spells the path", "entity.svg",
         [&](const QString& S) {
             QByteArray Doc = HalfDrawing(Image("xlink:href", QStringLiteral("&ziel;")));
             // An internal DTD entity holds the path, so the href only spells the path once the
             // entity is expanded.
             Doc.replace("<svg ", "<!DOCTYPE svg [<!ENTITY ziel \"" + S.toUtf8() + "\">]>\n<svg ");
             return Doc;
         },
         false, nullptr},
        {"picture carried as data", "daten.svg", [&](const QString&) { return HalfDrawing(Image("xlink:href", DataUri)); },
         true, nullptr},
        {"a drawing under a picture's name", "zeichnung.jpg",
         [&](const QString& S) { return HalfDrawing(Image("xlink:href", S)); }, false, nullptr},
        {"a packed drawing that unpacks into 40 MB", "bombe.svgz",
         [&](const QString&) { return Gzip(HalfDrawing(QString(), QString(40 * 1024 * 1024, QLatin1Char(' ')))); },
         false, "Die SVG-Datei \"bombe.svgz\" ist entpackt zu groß"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        const QString File = Path(QString::fromLatin1(C.File));
        Write(File, C.Bytes(Secret));
        // A refused case must fail with an error starting as given. Every other case must load
        // with the left square dark and the right half either dark or free of any dark pixel.
        if (C.WantError) {
            const QString Error = ErrorOf([&] { LoadPictureFile(File, 1200); });
            EXPECT_TRUE(Error.startsWith(QString::fromUtf8(C.WantError))) << Error.toStdString();
        } else {
            const QImage Img = LoadPictureFile(File, 1200);
            ASSERT_FALSE(Img.isNull());
            const int W = Img.width(), H = Img.height();
            // Each measured area stays 2 pixels inside its half, keeping the border between the
            // halves and the image edge out of the share.
            EXPECT_GT(DarkShare(Img, QRect(2, 2, W / 2 - 4, H - 4)), 0.95);
            const double Right = DarkShare(Img, QRect(W / 2 + 2, 2, W / 2 - 4, H - 4));
            if (C.RightDrawn)
                EXPECT_GT(Right, 0.95);
            else
                EXPECT_EQ(Right, 0.0);
        }
        // The next drawing imports as usual.
        Write(Path(QStringLiteral("danach.svg")), HalfDrawing(QString()));
        // After each case, refused ones included, a plain drawing still loads, so no case affects
        // the next import.
        EXPECT_FALSE(LoadPictureFile(Path(QStringLiteral("danach.svg")), 1200).isNull());
    }
}

}  // namespace
