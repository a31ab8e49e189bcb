// Brightness, contrast and the three kinds of rastering of pictures, as the
// printer raster shows them.

#include "model/label_doc.h"
#include "model/picture_io.h"
#include "protocol/nimbo_protocol.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

QImage GrayPicture(int W, int H, const std::function<int(int, int)>& Level)
{
    QImage Img(W, H, QImage::Format_RGB32);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const int G = Level(X, Y);
            Img.setPixel(X, Y, qRgb(G, G, G));
        }
    return Img;
}

// A label whose only element shows Pic unscaled at the top-left corner,
// dithered for print with Tone.
std::unique_ptr<TLabelDoc> PictureLabel(const QImage& Pic, const TPictureTone& Tone, bool Dither = true)
{
    auto Doc = std::make_unique<TLabelDoc>();
    Doc->LengthMm = (Pic.height() + 7) / 8;
    TLabelElement* E = Doc->Elements.Add(std::make_unique<TLabelElement>(ekImage));
    E->X = 0;
    E->Y = 0;
    E->W = Pic.width();
    E->H = Pic.height();
    E->Dither = Dither;
    E->Tone = Tone;
    E->SetImagePng(BitmapToPng(Pic));
    return Doc;
}

// The standard Atkinson algorithm written plainly over a whole grid of
// integers, to compare the renderer with.
std::vector<uint8_t> AtkinsonReference(const QImage& Pic)
{
    const int W = Pic.width(), H = Pic.height();
    std::vector<std::vector<int>> V(static_cast<size_t>(H), std::vector<int>(static_cast<size_t>(W)));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            V[Y][X] = qRed(Pic.pixel(X, Y));
    std::vector<uint8_t> Ink(static_cast<size_t>(W * H));
    const int Near[6][2] = {{1, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}};
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const int Old = V[Y][X];
            const int New = Old < 128 ? 0 : 255;
            Ink[static_cast<size_t>(Y * W + X)] = New == 0;
            const int Err = (Old - New) / 8;
            for (const auto& N : Near) {
                const int NX = X + N[0], NY = Y + N[1];
                if (NX >= 0 && NX < W && NY < H)
                    V[NY][NX] += Err;
            }
        }
    return Ink;
}

// The dots of the first W x H corner of the raster.
std::vector<uint8_t> Corner(const TNbMonoImage& M, int W, int H)
{
    std::vector<uint8_t> Dots;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Dots.push_back(M.GetDot(X, Y));
    return Dots;
}

double InkShare(const TNbMonoImage& M, int W, int H)
{
    const std::vector<uint8_t> Dots = Corner(M, W, H);
    return double(std::count(Dots.begin(), Dots.end(), 1)) / double(Dots.size());
}

TEST(PictureTone, AtkinsonEqualsTheStandardAlgorithmDotForDot)
{
    // Gradients, a hard edge and noise: errors of every sign and size.
    const QImage Pics[] = {
        GrayPicture(97, 61, [](int X, int Y) { return (X * 255 / 96 + Y) % 256; }),
        GrayPicture(64, 64, [](int X, int Y) { return X < 32 ? 30 : (X * 7 + Y * 13) % 97 + 140; }),
        GrayPicture(3, 2, [](int X, int Y) { return 120 + X + Y; }),
    };
    for (const QImage& Pic : Pics) {
        const auto Doc = PictureLabel(Pic, TPictureTone{0, 0, dmAtkinson});
        EXPECT_EQ(Corner(Doc->RenderMono(1), Pic.width(), Pic.height()), AtkinsonReference(Pic))
            << Pic.width() << " x " << Pic.height();
    }
}

TEST(PictureTone, OrderedRasterOfAFlatGrayRepeatsEveryEightDots)
{
    for (const int Gray : {40, 100, 128, 200}) {
        const QImage Pic = GrayPicture(64, 64, [&](int, int) { return Gray; });
        const TNbMonoImage M = PictureLabel(Pic, TPictureTone{0, 0, dmOrdered})->RenderMono(1);
        for (int Y = 0; Y < 56; ++Y)
            for (int X = 0; X < 56; ++X) {
                ASSERT_EQ(M.GetDot(X, Y), M.GetDot(X + 8, Y)) << Gray << " at " << X << "," << Y;
                ASSERT_EQ(M.GetDot(X, Y), M.GetDot(X, Y + 8)) << Gray << " at " << X << "," << Y;
            }
        // A true pattern, about as dark as the gray.
        EXPECT_NEAR(InkShare(M, 64, 64), (256.0 - Gray) / 256.0, 1.0 / 64) << Gray;
        // Not a period of 4: the 8 x 8 matrix is used whole (half gray is a
        // plain checkerboard in any such matrix).
        if (Gray == 128)
            continue;
        bool Differs = false;
        for (int Y = 0; Y < 8 && !Differs; ++Y)
            for (int X = 0; X < 4; ++X)
                Differs = Differs || M.GetDot(X, Y) != M.GetDot(X + 4, Y) || M.GetDot(X, Y) != M.GetDot(X, Y + 4);
        EXPECT_TRUE(Differs) << Gray;
    }
}

TEST(PictureTone, BrightnessAndContrastMoveTheInkShare)
{
    const QImage Ramp = GrayPicture(128, 64, [](int X, int) { return X * 2; });
    const QImage Dark = GrayPicture(64, 64, [](int, int) { return 90; });
    const QImage Light = GrayPicture(64, 64, [](int, int) { return 170; });
    for (const TDitherMethod Method : {dmDiffusion, dmAtkinson, dmOrdered}) {
        const auto Share = [&](const QImage& Pic, int B, int C) {
            return InkShare(PictureLabel(Pic, TPictureTone{B, C, Method})->RenderMono(1), Pic.width(), Pic.height());
        };
        EXPECT_LT(Share(Ramp, 40, 0), Share(Ramp, 0, 0)) << Method;
        EXPECT_GT(Share(Ramp, -40, 0), Share(Ramp, 0, 0)) << Method;
        EXPECT_EQ(Share(Ramp, 100, 0), 0.0) << Method;
        EXPECT_EQ(Share(Ramp, -100, 0), 1.0) << Method;
        // More contrast: darks darker, lights lighter; less: both towards gray.
        EXPECT_GT(Share(Dark, 0, 50), Share(Dark, 0, 0)) << Method;
        EXPECT_LT(Share(Light, 0, 50), Share(Light, 0, 0)) << Method;
        EXPECT_LT(Share(Dark, 0, -50), Share(Dark, 0, 0)) << Method;
        EXPECT_GT(Share(Light, 0, -50), Share(Light, 0, 0)) << Method;
        EXPECT_EQ(Share(Dark, 0, 100), 1.0) << Method;
    }
}

TEST(PictureTone, WithoutDitheringTheAdjustedGrayIsThresholded)
{
    // Gray 140 prints blank; 20 % darker it falls below the threshold.
    const QImage Pic = GrayPicture(16, 16, [](int, int) { return 140; });
    EXPECT_EQ(InkShare(PictureLabel(Pic, TPictureTone{}, false)->RenderMono(1), 16, 16), 0.0);
    EXPECT_EQ(InkShare(PictureLabel(Pic, TPictureTone{-20, 0, dmAtkinson}, false)->RenderMono(1), 16, 16), 1.0);
}

TEST(PictureTone, TheBackgroundPictureTakesItsOwnTone)
{
    TLabelDoc Doc;
    Doc.LengthMm = 8;
    Doc.BgPreset = bpImage;
    Doc.BgMode = bmStretch;
    Doc.SetBgPng(BitmapToPng(GrayPicture(384, 64, [](int, int) { return 128; })));
    const double Plain = InkShare(Doc.RenderMono(1), 384, 64);
    Doc.BgTone = TPictureTone{30, 0, dmOrdered};
    const double Lighter = InkShare(Doc.RenderMono(1), 384, 64);
    EXPECT_NEAR(Plain, 0.5, 0.02);
    EXPECT_LT(Lighter, Plain - 0.2);
    // Adjustments show on screen too, rastering only in print.
    const QImage Screen = Doc.RenderBitmap(false, 1);
    EXPECT_EQ(qRed(Screen.pixel(10, 10)), 128 + 30 * 255 / 100);
}

}  // namespace
