// "Größe anpassen": a text shrinks into its box, worked out at every draw,
// so merged values of very different lengths all fit.

#include "model/label_doc.h"
#include "model/label_render.h"
#include "model/merge_record.h"
#include "protocol/nimbo_protocol.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

namespace {

constexpr int kFlags = Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter;

// The inked dots, cropped to their bounding box; empty without ink.
struct TInk {
    QRect Box;
    std::vector<uint8_t> Dots;
    bool operator==(const TInk& O) const { return Box.size() == O.Box.size() && Dots == O.Dots; }
};

TInk InkOf(const TNbMonoImage& M)
{
    int L = M.Width, T = M.Height, R = -1, B = -1;
    for (int Y = 0; Y < M.Height; ++Y)
        for (int X = 0; X < M.Width; ++X)
            if (M.GetDot(X, Y)) {
                L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y);
            }
    TInk Ink;
    if (R < 0)
        return Ink;
    Ink.Box = QRect(QPoint(L, T), QPoint(R, B));
    for (int Y = T; Y <= B; ++Y)
        for (int X = L; X <= R; ++X)
            Ink.Dots.push_back(M.GetDot(X, Y));
    return Ink;
}

std::unique_ptr<TLabelDoc> TextLabel(int W, int H, int FontSize, bool Fit)
{
    auto Doc = std::make_unique<TLabelDoc>();
    Doc->LengthMm = 300;
    TLabelElement* E = Doc->Elements.Add(std::make_unique<TLabelElement>(ekText));
    E->Text = QStringLiteral("{Name}");
    E->X = 20;
    E->Y = 20;
    E->W = W;
    E->H = H;
    E->FontSize = FontSize;
    E->FitText = Fit;
    return Doc;
}

int FittedSize(const TLabelElement& E, const QString& Text)
{
    QImage Probe(8, 8, QImage::Format_RGB32);
    QPainter P(&Probe);
    return FittedFontSize(P, E, QRect(E.X + 2, E.Y, E.W - 4, E.H), kFlags, Text);
}

bool FitsAt(const TLabelElement& E, const QString& Text, int Size)
{
    QImage Probe(8, 8, QImage::Format_RGB32);
    QPainter P(&Probe);
    P.setFont(ElementFont(E, Size));
    const QRect Box(E.X + 2, E.Y, E.W - 4, E.H);
    const QRect R = P.boundingRect(Box, kFlags, Text);
    return R.width() <= Box.width() && R.height() <= Box.height();
}

TEST(FitText, MergedValuesOfVeryDifferentLengthsAllFitAndAreNoSmallerThanNeeded)
{
    TMergeRecord Record;
    Record.Columns = std::make_shared<const QStringList>(QStringList{"Name"});
    Record.Number = 1;
    const char* const Values[] = {
        "Tee",
        "Bio-Kräutertee Waldbeere",
        "Ostfriesische Blattmischung mit Kandis und Sahne, kräftig aromatisch, 500 g",
        "Donaudampfschifffahrtsgesellschaftskapitän",  // one word wider than the box at full size
    };
    for (const char* V : Values) {
        Record.Values = {QString::fromUtf8(V)};
        const auto Fitted = TextLabel(200, 60, 60, true);
        const TLabelElement& E = *Fitted->Elements[0];
        const int Size = FittedSize(E, Record.Values[0]);
        ASSERT_GE(Size, 6) << V;
        ASSERT_LE(Size, 60) << V;
        const TInk Ink = InkOf(Fitted->RenderMono(1, &Record));
        ASSERT_FALSE(Ink.Dots.empty()) << V;
        // Inside the box, 2 dots in from the sides.
        EXPECT_TRUE(QRect(22, 20, 196, 60).contains(Ink.Box)) << V;
        // Nothing cut: the same size in a box far taller draws the same ink.
        const auto Free = TextLabel(200, 2000, Size, false);
        EXPECT_EQ(InkOf(Free->RenderMono(1, &Record)), Ink) << V << " at " << Size;
        // One size larger would not fit.
        if (Size < 60)
            EXPECT_FALSE(FitsAt(E, Record.Values[0], Size + 1)) << V << " at " << Size;
        EXPECT_TRUE(FitsAt(E, Record.Values[0], Size)) << V << " at " << Size;
    }
}

TEST(FitText, ShrinksOnlyWhenSetAndNeverBelowSix)
{
    TMergeRecord Record;
    Record.Columns = std::make_shared<const QStringList>(QStringList{"Name"});
    Record.Values = {QStringLiteral("Ein langer Name, der in keinen so kleinen Kasten passt")};
    const auto Tiny = TextLabel(40, 10, 40, true);
    EXPECT_EQ(FittedSize(*Tiny->Elements[0], Record.Values[0]), 6);
    const auto Off = TextLabel(200, 60, 60, false);
    EXPECT_EQ(FittedSize(*Off->Elements[0], Record.Values[0]), 60);
    // A short text that fits at its own size keeps it.
    Record.Values = {QStringLiteral("Ok")};
    const auto Roomy = TextLabel(300, 200, 40, true);
    EXPECT_EQ(FittedSize(*Roomy->Elements[0], Record.Values[0]), 40);
    EXPECT_EQ(InkOf(Roomy->RenderMono(1, &Record)), InkOf(TextLabel(300, 200, 40, false)->RenderMono(1, &Record)));
}

}  // namespace
