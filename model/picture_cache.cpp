/*
 * Keeps a label picture as PNG bytes or as a decoded RGB32 image and hands out decoded versions on
 * demand. Png encodes only when first asked, Size reads the PNG header only when first asked, and
 * At decodes or scales to the requested size, keeping only the last result in FDecoded. SetPng and
 * SetBitmap reset every cached value.
 */
#include "model/picture_cache.h"

#include "model/picture_io.h"

#include <algorithm>

const QByteArray& TPictureCache::Png() const
{
    if (!FPngMade) {
        FPng = BitmapToPng(FBitmap);
        FPngMade = true;
    }
    return FPng;
}

void TPictureCache::SetPng(const QByteArray& Bytes)
{
    FPng = Bytes;
    FBitmap = QImage();
    FPngMade = true;
    FSize = QSize();
    FDecoded = QImage();
}

void TPictureCache::SetBitmap(const QImage& Bitmap)
{
    FPng.clear();
    FBitmap = Bitmap.isNull() || Bitmap.format() == QImage::Format_RGB32
                  ? Bitmap
                  : Bitmap.convertToFormat(QImage::Format_RGB32);
    // A null bitmap means no picture, so there is nothing to encode and Png returns the empty
    // bytes.
    FPngMade = FBitmap.isNull();
    FSize = FBitmap.size();
    FDecoded = QImage();
}

QSize TPictureCache::Size() const
{
    if (!FSize.isValid() && !FPng.isEmpty())
        FSize = PngImageSize(FPng);
    return FSize;
}

const QImage& TPictureCache::Full() const
{
    return At(Size());
}

const QImage& TPictureCache::At(QSize Wanted) const
{
    const QSize Own = Size();
    if (Own.isEmpty())
        return FDecoded;
    // Each side is clamped to 1..own: a picture of 4000 x 3000 asked for at 800 x 0 gives 800 x 1.
    const QSize S(std::clamp(Wanted.width(), 1, Own.width()), std::clamp(Wanted.height(), 1, Own.height()));
    if (!FBitmap.isNull()) {
        if (S == Own)
            return FBitmap;
        if (FDecoded.size() != S)
            FDecoded = FBitmap.scaled(S, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB32);
        return FDecoded;
    }
    if (FDecoded.isNull() || FDecoded.size() != S) {
        FDecoded = QImage();  // the old size is freed before the new one is made
        FDecoded = PngToBitmap(FPng, S);  // on error the cache stays empty
    }
    return FDecoded;
}

qint64 TPictureCache::DecodedBytes() const
{
    return FDecoded.sizeInBytes() + FBitmap.sizeInBytes();
}
