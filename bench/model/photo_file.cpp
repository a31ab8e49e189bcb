/*
 * Builds a synthetic photo in memory from colour gradients and seeded noise, paints a flat box
 * over its centre and saves it as a quality-90 JPEG, returning false if allocation or writing
 * fails.
 */
#include "photo_file.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <random>

bool WritePhoto(const QString& Path, int W, int H)
{
    QImage Img(W, H, QImage::Format_RGB32);
    if (Img.isNull())
        return false;
    // The fixed seed gives every call the same pixels, so benchmark runs stay comparable.
    std::mt19937 Rng(11);
    std::uniform_int_distribution<int> Noise(-20, 20);
    for (int Y = 0; Y < H; ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Img.scanLine(Y));
        const int G = Y * 255 / H;
        for (int X = 0; X < W; ++X) {
            const int N = Noise(Rng);
            // The clamps keep noisy channels within 0..255, so a red of 3 with noise -20 becomes
            // 0.
            Row[X] = qRgb(std::clamp(X * 255 / W + N, 0, 255), std::clamp(G + N, 0, 255),
                          std::clamp((X + Y) / 16 % 256 + N, 0, 255));
        }
    }
    QPainter(&Img).fillRect(W / 4, H / 4, W / 2, H / 2, QColor(240, 240, 230));
    QImageWriter Writer(Path, "jpeg");
    Writer.setQuality(90);
    return Writer.write(Img);
}
