/*
 * Implements the label model: dot rectangles, elements that hold a picture cache next to their
 * layout fields, an owning element list, and the document with its size, background and hit test.
 * Pictures reach each cache as PNG bytes, either set directly or imported through a
 * TPictureSource. A vector source is rendered for the target box, while a pixel source is kept at
 * its import size. Every index access to the list goes through CheckIndex, which raises
 * EModelError.
 */
#include "model/label_doc.h"

#include "model/dot_math.h"
#include "model/model_error.h"
#include "model/picture_io.h"
#include "model/picture_source.h"

// ---- TDotRect ---------------------------------------------------------------

int32_t TDotRect::Width() const { return DotSub(Right, Left); }
int32_t TDotRect::Height() const { return DotSub(Bottom, Top); }

// ---- TLabelElement ----------------------------------------------------------

TLabelElement::TLabelElement(TElemKind AKind) : Kind(AKind) {}

TLabelElement::~TLabelElement() = default;

const QImage& TLabelElement::Image() const
{
    return FPicture.Full();
}

void TLabelElement::SetImagePng(const QByteArray& ABytes)
{
    FPicture.SetPng(ABytes);
}

void TLabelElement::SetImageBitmap(const QImage& ABitmap)
{
    FPicture.SetBitmap(ABitmap);
}

void TLabelElement::LoadImageFromFile(const QString& AFileName, int APage)
{
    TPictureSource Source(AFileName, kPictureMaxSide);
    Source.SelectPage(APage);
    LoadImageFrom(Source);
}

void TLabelElement::LoadImageFrom(const TPictureSource& ASource)
{
    // A pixel picture is kept at its import size, so that the box can grow
    // later without losing detail; a drawing is drawn for the box.
    const QByteArray Png = BitmapToPng(ASource.IsVector() ? ASource.RenderFitting(QSize(W, H)) : ASource.Imported());
    SetImagePng(Png);
}

TDotRect TLabelElement::BoundsRect() const
{
    // Elements read from a file have their extents shortened so that these sums fit; values set
    // later can still make DotAdd raise.
    return TDotRect{X, Y, DotAdd(X, W), DotAdd(Y, H)};
}

QString TLabelElement::KindName() const
{
    switch (Kind) {
    case ekText: return QStringLiteral("Text");
    case ekImage: return QStringLiteral("Bild");
    case ekRect: return QStringLiteral("Rechteck");
    case ekEllipse: return QStringLiteral("Ellipse");
    case ekLine: return QStringLiteral("Linie");
    case ekCode: return QStringLiteral("Code");
    }
    // Reached only for a Kind outside the enumerators, because FromJSON clamps "kind" to 0..5.
    throw EModelError(QStringLiteral("Unbekannte Elementart %1").arg(int(Kind)));
}

std::unique_ptr<TLabelElement> TLabelElement::Clone() const
{
    // A copy made through the written form carries every written member, picture bytes included,
    // and passes through the same reading clamps.
    return FromJSON(ToJSON());
}

// ---- TElementList -----------------------------------------------------------

void TElementList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EModelError(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(Index));
}

TLabelElement* TElementList::At(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)].get();
}

TLabelElement* TElementList::Add(std::unique_ptr<TLabelElement> AElement)
{
    // A null element is refused, so the list never holds null entries.
    if (!AElement)
        throw EModelError(QStringLiteral("Kein Element angegeben"));
    FItems.push_back(std::move(AElement));
    return FItems.back().get();
}

int TElementList::IndexOf(const TLabelElement* AElement) const
{
    for (size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].get() == AElement)
            return int(I);
    return -1;
}

bool TElementList::Remove(const TLabelElement* AElement)
{
    // A linear search by pointer, followed by Delete, which frees the element.
    const int I = IndexOf(AElement);
    if (I < 0)
        return false;
    Delete(I);
    return true;
}

void TElementList::Delete(int Index)
{
    CheckIndex(Index);
    // Erasing destroys the owning unique_ptr, so pointers returned by At for this element now
    // dangle.
    FItems.erase(FItems.begin() + Index);
}

void TElementList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    // Swapping changes the drawing order, and equal indexes are allowed.
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

// ---- TLabelDoc --------------------------------------------------------------

TLabelDoc::TLabelDoc() { Clear(); }

TLabelDoc::~TLabelDoc() = default;

void TLabelDoc::Clear()
{
    Elements.Clear();
    Name = QStringLiteral("Neues Etikett");
    FileName.clear();
    LengthMm = 30;
    Landscape = false;
    BgPreset = bpNone;
    BgMode = bmFill;
    BgDither = true;
    BgLighten = 0;
    // Empty bytes clear the background picture and its cache.
    SetBgPng(QByteArray());
    DataFile.clear();
    NumberOffset = 0;
    Modified = false;
}

TLabelNo TLabelDoc::Counted(TLabelNo No) const
{
    // Only the running number is shifted: Running 3 with NumberOffset 100 gives 103, and Copy is
    // unchanged.
    return TLabelNo(No.Copy, No.Running + NumberOffset);
}

int32_t TLabelDoc::DesignWidth() const
{
    // Portrait is always 384 dots wide (48 mm × 8). Landscape swaps the axes, so 30 mm gives 240 ×
    // 384 dots.
    return Landscape ? DotMul(LengthMm, 8) : 384;
}

int32_t TLabelDoc::DesignHeight() const
{
    return Landscape ? 384 : DotMul(LengthMm, 8);
}

TLabelElement* TLabelDoc::HitTest(QPoint P) const
{
    // 64-bit edges: an element far out at the 32-bit limit is simply missed
    // instead of making every mouse move over the canvas fail.
    for (int I = Elements.Count() - 1; I >= 0; --I) {
        TLabelElement* E = Elements[I];
        const int64_t L = int64_t(E->X) - 4;
        const int64_t T = int64_t(E->Y) - 4;
        const int64_t R = int64_t(E->X) + E->W + 4;
        const int64_t B = int64_t(E->Y) + E->H + 4;
        if (P.x() >= L && P.x() < R && P.y() >= T && P.y() < B)
            return E;
    }
    return nullptr;
}

const QImage& TLabelDoc::BgImage() const
{
    return FBg.Full();
}

void TLabelDoc::SetBgPng(const QByteArray& ABytes)
{
    FBg.SetPng(ABytes);
}

void TLabelDoc::LoadBackgroundFromFile(const QString& AFileName, int APage)
{
    TPictureSource Source(AFileName, kPictureMaxSide);
    Source.SelectPage(APage);
    LoadBackgroundFrom(Source);
}

void TLabelDoc::LoadBackgroundFrom(const TPictureSource& ASource)
{
    // A drawing is rendered to cover the whole design area, while a pixel picture keeps its import
    // size.
    const QByteArray Png = BitmapToPng(ASource.IsVector() ? ASource.RenderCovering(QSize(DesignWidth(), DesignHeight()))
                                                          : ASource.Imported());
    SetBgPng(Png);
    // The preset changes only after the bytes are set, so an import that raises earlier leaves it
    // as it was.
    BgPreset = bpImage;
}
