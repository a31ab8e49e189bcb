#pragma once
// A picture as a label keeps it: the bytes of a PNG file, and the picture
// decoded only at the size a drawing asks for, so that a photo shown in a
// box of a few centimetres never lies in memory at its full import size.
// A picture handed over already decoded (a label made on the fly from a
// photo) is encoded to PNG only when its bytes are asked for.

#include <QByteArray>
#include <QImage>
#include <QSize>

class TPictureCache {
public:
    bool IsEmpty() const { return FPng.isEmpty() && FBitmap.isNull(); }
    // The PNG bytes; encoded from a picture handed over decoded on first use.
    const QByteArray& Png() const;
    void SetPng(const QByteArray& Bytes);
    void SetBitmap(const QImage& Bitmap);

    // The picture's own size; read from the PNG header without decoding.
    // Raises EModelError for bytes that are no valid PNG. Empty: no picture.
    QSize Size() const;
    // The picture at its own size.
    const QImage& Full() const;
    // The picture reduced to Wanted (each side at most its own; averaging
    // as the drawing's halftone scaling does). Raises as Size.
    const QImage& At(QSize Wanted) const;
    // Bytes of the decoded picture held right now (0 when none).
    qint64 DecodedBytes() const;

private:
    mutable QByteArray FPng;  // made from FBitmap when first asked for
    QImage FBitmap;           // a picture handed over decoded
    mutable bool FPngMade = true;
    mutable QSize FSize;      // own size, once known
    mutable QImage FDecoded;  // the picture at the size last asked for
};
