#pragma once
// Test photos for the picture benchmarks, made on the spot so that no large
// file lives in the repository.

#include <QString>

// A photo-like JPEG of W x H pixels: gradients, a shape and noise, so the
// decoder does the work a real photo asks of it. False when it cannot be
// written.
bool WritePhoto(const QString& Path, int W, int H);
