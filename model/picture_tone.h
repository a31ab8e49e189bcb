#pragma once
// Preparing a gray picture for the thermal head: brightness and contrast,
// and the three ways of rastering it to black and white.

#include "model/label_doc.h"
#include "protocol/nimbo_protocol.h"

// Brightness B (-100..100) moves every gray level by B * 255 / 100; then
// contrast C (-100..100) spreads (C > 0) or narrows (C < 0) the levels about
// the middle 128: by (100 + C) / 100 below 0, by 100 / (100 - C) above (C =
// 100 leaves black and white). Results are held within 0..255.
void ApplyTone(TNbGrayImage& Gray, const TPictureTone& Tone);

// True when Tone changes the gray levels at all.
bool ChangesGray(const TPictureTone& Tone);

// Dots where the picture is dark (threshold 128), rastered by Method: error
// diffusion as the printer raster always did, Atkinson's diffusion, or the
// ordered 8 x 8 (Bayer) matrix.
TNbMonoImage RasterGray(const TNbGrayImage& Gray, TDitherMethod Method);
