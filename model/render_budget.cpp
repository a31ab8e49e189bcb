#include "model/render_budget.h"

#include "model/label_doc.h"
#include "model/model_error.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

int64_t PictureDots(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return 0;
    QBuffer Buf;
    Buf.setData(Bytes);
    Buf.open(QIODevice::ReadOnly);
    QImageReader Reader(&Buf);
    const QSize Size = Reader.size();
    // A header that tells nothing is weighed when it is drawn, where the
    // decoder's own limit applies.
    return Size.isValid() ? int64_t(Size.width()) * Size.height() : 0;
}

// Dots an element works on: its box where it is drawn through a picture
// of its own size (pictures, turned elements), otherwise only the part on
// the label.
int64_t WorkDots(const TLabelElement& E, int64_t LabelW, int64_t LabelH)
{
    const int64_t W = std::max<int64_t>(E.W, 0), H = std::max<int64_t>(E.H, 0);
    if (E.Kind == ekImage || E.Rotation != 0)
        return W * H;
    const int64_t L = std::clamp<int64_t>(E.X, 0, LabelW), R = std::clamp<int64_t>(int64_t(E.X) + W, 0, LabelW);
    const int64_t T = std::clamp<int64_t>(E.Y, 0, LabelH), B = std::clamp<int64_t>(int64_t(E.Y) + H, 0, LabelH);
    return (R - L) * (B - T);
}

[[noreturn]] void Beyond(const QString& What)
{
    throw EModelError(QStringLiteral("Das Etikett ist zu aufwendig zum Zeichnen: %1").arg(What));
}

}  // namespace

void CheckRenderBudget(const TLabelDoc& Doc, const TRenderBudget& Budget)
{
    const int Count = Doc.Elements.Count();
    if (Count > Budget.MaxElements)
        Beyond(QStringLiteral("%1 Elemente (höchstens %2)").arg(Count).arg(Budget.MaxElements));
    const int64_t LabelW = Doc.DesignWidth(), LabelH = Doc.DesignHeight();
    int64_t Text = 0, Work = LabelW * LabelH, Pictures = PictureDots(Doc.BgPng());
    for (int I = 0; I < Count; ++I) {
        const TLabelElement& E = *Doc.Elements[I];
        Text += E.Text.size();
        Work += WorkDots(E, LabelW, LabelH);
        Pictures += PictureDots(E.ImagePng());
        // Checked as the sums grow: a file of many huge elements is refused
        // at the first that tips it over.
        if (Text > Budget.MaxTextUnits)
            Beyond(QStringLiteral("mehr als %1 Zeichen Text").arg(Budget.MaxTextUnits));
        if (Work > Budget.MaxWorkDots)
            Beyond(QStringLiteral("Elemente mit zusammen mehr als %1 Millionen Punkten").arg(Budget.MaxWorkDots / 1000000));
        if (Pictures > Budget.MaxPictureDots)
            Beyond(QStringLiteral("Bilder mit zusammen mehr als %1 Millionen Pixeln").arg(Budget.MaxPictureDots / 1000000));
    }
    if (Pictures > Budget.MaxPictureDots)
        Beyond(QStringLiteral("Bilder mit zusammen mehr als %1 Millionen Pixeln").arg(Budget.MaxPictureDots / 1000000));
}
