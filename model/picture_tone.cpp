#include "model/picture_tone.h"

#include <algorithm>
#include <array>

namespace {

int Adjusted(int G, int Brightness, int Contrast)
{
    int v = G + Brightness * 255 / 100;
    if (Contrast < 0)
        v = 128 + (v - 128) * (100 + Contrast) / 100;
    else if (Contrast > 0)
        v = 128 + (v - 128) * 100 / std::max(1, 100 - Contrast);
    return std::clamp(v, 0, 255);
}

// Atkinson: rows top to bottom, each left to right; a dot is ink below 128;
// an eighth of its error (truncated toward zero) goes to each of six
// neighbours, values are never clamped between steps, and what falls outside
// the picture is dropped. Two rows ahead are kept.
TNbMonoImage Atkinson(const TNbGrayImage& Gray)
{
    const int32_t w = Gray.Width;
    const int32_t h = Gray.Height;
    TNbMonoImage out;
    out.Init(w, h, 0);
    const size_t sw = static_cast<size_t>(w);
    std::array<std::vector<int32_t>, 3> rows;
    for (int r = 0; r < 3; ++r) {
        rows[static_cast<size_t>(r)].assign(sw, 0);
        if (r < h)
            std::copy_n(Gray.Pixels.begin() + static_cast<ptrdiff_t>(r * sw), sw, rows[static_cast<size_t>(r)].begin());
    }
    for (int32_t y = 0; y < h; ++y) {
        std::vector<int32_t>& cur = rows[0];
        std::vector<int32_t>& next = rows[1];
        std::vector<int32_t>& after = rows[2];
        uint8_t* dots = out.Dots.data() + static_cast<size_t>(y) * sw;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t v = cur[static_cast<size_t>(x)];
            const bool ink = v < 128;
            dots[x] = ink ? 1 : 0;
            const int32_t e = (v - (ink ? 0 : 255)) / 8;
            if (e == 0)
                continue;
            if (x + 1 < w)
                cur[static_cast<size_t>(x + 1)] += e;
            if (x + 2 < w)
                cur[static_cast<size_t>(x + 2)] += e;
            if (x > 0)
                next[static_cast<size_t>(x - 1)] += e;
            next[static_cast<size_t>(x)] += e;
            if (x + 1 < w)
                next[static_cast<size_t>(x + 1)] += e;
            after[static_cast<size_t>(x)] += e;
        }
        // Rows below the picture receive error too, but are never read.
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        const int32_t fresh = y + 3;
        if (fresh < h)
            std::copy_n(Gray.Pixels.begin() + static_cast<ptrdiff_t>(fresh * sw), sw, rows[2].begin());
        else
            std::fill(rows[2].begin(), rows[2].end(), 0);
    }
    return out;
}

// The classic 8 x 8 Bayer matrix; level m makes a gray below m * 4 + 2 ink,
// so a flat gray g inks about (256 - g) / 256 of the dots, evenly spread in
// a pattern that repeats every 8 dots.
constexpr std::array<std::array<uint8_t, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

TNbMonoImage Ordered(const TNbGrayImage& Gray)
{
    TNbMonoImage out;
    out.Init(Gray.Width, Gray.Height, 0);
    const size_t sw = static_cast<size_t>(Gray.Width);
    for (int32_t y = 0; y < Gray.Height; ++y) {
        const auto& row = kBayer[static_cast<size_t>(y % 8)];
        const uint8_t* in = Gray.Pixels.data() + static_cast<size_t>(y) * sw;
        uint8_t* dots = out.Dots.data() + static_cast<size_t>(y) * sw;
        for (size_t x = 0; x < sw; ++x)
            dots[x] = in[x] < row[x % 8] * 4 + 2 ? 1 : 0;
    }
    return out;
}

}  // namespace

bool ChangesGray(const TPictureTone& Tone)
{
    return Tone.Brightness != 0 || Tone.Contrast != 0;
}

void ApplyTone(TNbGrayImage& Gray, const TPictureTone& Tone)
{
    if (!ChangesGray(Tone))
        return;
    std::array<uint8_t, 256> map{};
    for (int g = 0; g < 256; ++g)
        map[static_cast<size_t>(g)] = static_cast<uint8_t>(Adjusted(g, Tone.Brightness, Tone.Contrast));
    for (uint8_t& p : Gray.Pixels)
        p = map[p];
}

TNbMonoImage RasterGray(const TNbGrayImage& Gray, TDitherMethod Method)
{
    switch (Method) {
    case dmAtkinson: return Atkinson(Gray);
    case dmOrdered: return Ordered(Gray);
    case dmDiffusion: break;
    }
    return NbGrayToMono(Gray, true, 128);
}
