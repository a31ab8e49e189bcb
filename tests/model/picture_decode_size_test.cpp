// Pictures are decoded at the size the label draws them, not at their
// stored size, and the drawing stays what it was.

#include "model/label_doc.h"
#include "model/picture_io.h"
#include "model/picture_label.h"
#include "model/render_picture.h"
#include "protocol/nimbo_protocol.h"

#include "model_fixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// What the label showed when pictures were always decoded whole: the full
// picture placed into Box by the same drawing.
QImage DrawnWhole(const QImage& Pic, QSize Label, const QRect& Box, TBgMode Mode, bool ForPrint)
{
    QImage Out(Label, QImage::Format_RGB32);
    Out.fill(Qt::white);
    QPainter P(&Out);
    DrawPicture(P, Pic, TDotRect{Box.left(), Box.top(), Box.left() + Box.width(), Box.top() + Box.height()}, 0, true,
                ForPrint, Mode);
    return Out;
}

TEST(PictureDecodeSize, ElementsAndBackgroundsDecodeAtTheirPlacedSizeAndDrawAsBefore)
{
    const QImage Pic = NoisyPicture(400, 300, 7);
    const QByteArray Png = BitmapToPng(Pic);
    struct TCase {
        QRect Box;
        bool KeepAspect;
        QSize Decoded;
    };
    const TCase Cases[] = {
        {QRect(10, 10, 100, 50), true, QSize(67, 50)},     // fit, height limits
        {QRect(10, 10, 200, 200), true, QSize(200, 150)},  // fit, width limits
        {QRect(0, 0, 120, 30), false, QSize(120, 30)},     // stretched down
        {QRect(0, 0, 600, 40), false, QSize(400, 40)},     // stretched up along one side only
        {QRect(0, 0, 800, 600), true, QSize(400, 300)},    // enlarged: its own dots
    };
    for (const TCase& C : Cases) {
        for (const bool ForPrint : {false, true}) {
            TLabelDoc Doc;
            Doc.Landscape = true;
            Doc.LengthMm = 100;
            TLabelElement* E = Doc.Elements.Add(std::make_unique<TLabelElement>(ekImage));
            E->X = C.Box.x(), E->Y = C.Box.y(), E->W = C.Box.width(), E->H = C.Box.height();
            E->KeepAspect = C.KeepAspect;
            E->SetImagePng(Png);
            const QImage Drawn = Doc.RenderBitmap(ForPrint, 1);
            EXPECT_EQ(E->Picture().At(C.Decoded).size(), C.Decoded);
            EXPECT_EQ(E->Picture().DecodedBytes(), qint64(C.Decoded.width()) * C.Decoded.height() * 4)
                << C.Box.width() << " x " << C.Box.height();
            const QImage Whole = PngToBitmap(Png);
            EXPECT_EQ(Drawn, DrawnWhole(Whole, Drawn.size(), C.Box, C.KeepAspect ? bmFit : bmStretch, ForPrint))
                << C.Box.width() << " x " << C.Box.height() << (ForPrint ? " print" : " screen");
        }
    }
    // The background in fill mode overhangs the label: the whole picture is
    // stretched to its placed 384 x 288 and cut to the label's 160 rows.
    TLabelDoc Doc;
    Doc.LengthMm = 20;  // 384 x 160
    Doc.BgPreset = bpImage;
    Doc.BgMode = bmFill;
    Doc.BgDither = false;
    Doc.SetBgPng(Png);
    const QImage Drawn = Doc.RenderBitmap(true, 1);
    EXPECT_EQ(Doc.BgPicture().DecodedBytes(), qint64(384) * 288 * 4);
    const QImage Placed = PngToBitmap(Png).scaled(384, 288, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(Drawn, Placed.copy(0, 64, 384, 160).convertToFormat(QImage::Format_RGB32));
}

TEST(PictureDecodeSize, AnElementsPictureIsStillItsWholeSelfOnRequest)
{
    TLabelElement E(ekImage);
    E.W = 40;
    E.H = 30;
    E.SetImagePng(BitmapToPng(NoisyPicture(400, 300, 3)));
    EXPECT_EQ(E.Picture().Size(), QSize(400, 300));
    EXPECT_EQ(E.Picture().DecodedBytes(), 0);  // the size comes from the header alone
    EXPECT_EQ(E.Image().size(), QSize(400, 300));
    // Bytes that are no PNG raise when drawn, as before.
    E.SetImagePng(QByteArray("kein Bild"));
    EXPECT_THROW(E.Picture().Size(), EModelError);
}

class PhotoLabel : public TModelFileTest {};

TEST_F(PhotoLabel, DecodesTheJpegStraightAtTheLabelsSize)
{
    const QString File = Path(QStringLiteral("foto.jpg"));
    SavePicture(NoisyPicture(4000, 3000, 5), File, "jpg");
    const auto Doc = BuildPictureLabel(File, TPictureLabelOptions{});
    const TLabelElement& E = *Doc->Elements[0];
    EXPECT_EQ(QSize(E.W, E.H), QSize(384, 288));
    EXPECT_EQ(E.Picture().Size(), QSize(384, 288));
    EXPECT_EQ(Doc->RenderMono(1).Height, 288);
    // Saved, it is an ordinary picture element.
    EXPECT_EQ(PngToBitmap(E.ImagePng()).size(), QSize(384, 288));
}

}  // namespace
