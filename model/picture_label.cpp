#include "model/picture_label.h"

#include "model/dot_math.h"
#include "model/picture_io.h"
#include "model/picture_source.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMinLengthMm = 5;
constexpr int32_t kMaxLengthMm = 1000;

// Whole millimetres that hold Dots rows, within the label lengths there are.
int32_t LengthFor(double Dots)
{
    const double Mm = std::ceil(Dots / 8.0 - 1e-9);
    return int32_t(std::clamp(Mm, double(kMinLengthMm), double(kMaxLengthMm)));
}

}  // namespace

std::unique_ptr<TLabelDoc> BuildPictureLabel(const QString& FileName, const TPictureLabelOptions& Options)
{
    TPictureSource Source(FileName, kPictureMaxSide);
    return BuildPictureLabel(Source, QFileInfo(FileName).completeBaseName(), Options);
}

std::unique_ptr<TLabelDoc> PlacePictureLabel(QSizeF N, const TPictureLabelOptions& Options)
{
    auto Doc = std::make_unique<TLabelDoc>();
    Doc->Landscape = Options.Landscape;
    double S = 0;
    if (Options.Landscape) {
        // Across the paper first; the label then runs as long as that needs.
        S = Doc->DesignHeight() / double(N.height());
        Doc->LengthMm = Options.LengthMm > 0 ? Options.LengthMm : LengthFor(N.width() * S);
    } else if (Options.Fit == pfWidth) {
        const double DW = Doc->DesignWidth();
        S = DW / N.width();
        Doc->LengthMm = Options.LengthMm > 0 ? Options.LengthMm : LengthFor(N.height() * S);
    } else {
        Doc->LengthMm = Options.LengthMm > 0 ? Options.LengthMm : LengthFor(N.height());
        S = Doc->DesignHeight() / double(N.height());
    }
    // Never beyond the paper or the end of the label.
    S = std::min({S, Doc->DesignWidth() / N.width(), Doc->DesignHeight() / double(N.height())});

    auto E = std::make_unique<TLabelElement>(ekImage);
    E->W = std::max(1, RoundHalfEven(N.width() * S));
    E->H = std::max(1, RoundHalfEven(N.height() * S));
    E->X = (Doc->DesignWidth() - E->W) / 2;
    E->Y = (Doc->DesignHeight() - E->H) / 2;
    Doc->Elements.Add(std::move(E));
    Doc->Modified = false;
    return Doc;
}

std::unique_ptr<TLabelDoc> BuildPictureLabel(TPictureSource& Source, const QString& Name,
                                             const TPictureLabelOptions& Options)
{
    Source.SelectPage(Options.Page);
    auto Doc = PlacePictureLabel(Source.NaturalSize(), Options);
    Doc->Name = Name;
    TLabelElement* E = Doc->Elements[0];
    E->Dither = Options.Dither.value_or(!Source.IsVector());
    // Decoded straight at the size it is drawn: a label made on the fly is
    // printed, not edited, so a larger picture would only cost time.
    E->SetImageBitmap(Source.RenderFitting(QSize(E->W, E->H)));
    Doc->Modified = false;
    return Doc;
}
