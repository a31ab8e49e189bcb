/*
 * Places a code element's symbol in its box. PlanCode builds the symbol from the element's
 * expanded text through CachedCodeSymbol, clamps the requested module size and hands over to
 * PlanLinear or PlanMatrix. Those pick the dots per module, either the requested size or the
 * largest that fits, and centre the symbol with its quiet zone, raising EModelError when it does
 * not fit. CodeProblem turns that exception into a message, and CheckCodesPrintable throws for the
 * first code element that has one.
 */
#include "model/code_layout.h"

#include "model/code_symbol_cache.h"
#include "model/model_error.h"
#include "model/fields.h"

#include <algorithm>

namespace {

// Shorter bars than this are no longer read reliably by hand scanners.
constexpr int32_t kMinBarHeight = 16;

// The human-readable line grows with the module, within what fits a label.
int32_t TextPixels(int32_t Module) { return std::clamp(Module * 8, 12, 28); }

// Never returns, so the planners can go on after a failed check as if it had passed.
[[noreturn]] void Fail(const QString& Reason) { throw EModelError(Reason); }

QString Dots(int64_t N) { return QString::number(N); }


void PlanMatrix(TCodePlan& P, const TDotRect& B, int32_t Wanted)
{
    const TCodeSymbol& S = P.Symbol;
    // Sizes are counted in modules and kept in 64 bits, so multiplying by the module size cannot
    // overflow. QuietTop counts for both top and bottom.
    const int64_t TW = int64_t(S.Columns) + S.QuietLeft + S.QuietRight;
    const int64_t TH = int64_t(S.Rows) + 2 * int64_t(S.QuietTop);
    const int64_t BW = B.Width(), BH = B.Height();
    // Example: 21 columns and 21 rows with a quiet zone of 4 on every side make 29 × 29 modules; a
    // 100 × 90 box gives Fit = min(3, 3) = 3.
    const int64_t Fit = std::min(BW / TW, BH / TH);
    if (Wanted == 0 && Fit < 1)
        Fail(QStringLiteral("Zu viele Daten für das Feld (braucht mindestens %1 × %2 Punkte)").arg(Dots(TW), Dots(TH)));
    if (Wanted > Fit)
        Fail(QStringLiteral("Passt bei %1 Punkten pro Modul nicht ins Feld (braucht %2 × %3 Punkte)")
                 .arg(Wanted)
                 .arg(Dots(TW * Wanted), Dots(TH * Wanted)));
    const int64_t M = Wanted > 0 ? Wanted : Fit;
    // Continuing the example, 29 × 3 = 87 dots leave 13 spare, so the left edge moves 6 dots and
    // the odd dot goes to the right.
    const int64_t L = B.Left + (BW - TW * M) / 2;
    const int64_t T = B.Top + (BH - TH * M) / 2;
    P.Module = int32_t(M);
    P.Area = TDotRect{int32_t(L), int32_t(T), int32_t(L + TW * M), int32_t(T + TH * M)};
    P.SymbolLeft = int32_t(L + S.QuietLeft * M);
    P.SymbolTop = int32_t(T + S.QuietTop * M);
}

void PlanLinear(TCodePlan& P, const TDotRect& B, int32_t Wanted, bool ShowText)
{
    const TCodeSymbol& S = P.Symbol;
    const int64_t TW = int64_t(S.Columns) + S.QuietLeft + S.QuietRight;
    const int64_t BW = B.Width(), BH = B.Height();
    const int64_t Fit = BW / TW;
    if (Wanted == 0 && Fit < 1)
        Fail(QStringLiteral("Zu viele Daten für das Feld (braucht mindestens %1 Punkte Breite)").arg(Dots(TW)));
    if (Wanted > Fit)
        Fail(QStringLiteral("Passt bei %1 Punkten pro Modul nicht ins Feld (braucht %2 Punkte Breite)")
                 .arg(Wanted)
                 .arg(Dots(TW * Wanted)));
    const int64_t M = Wanted > 0 ? Wanted : Fit;
    // Example: with M = 2 the text line is clamp(16, 12, 28) + 2 = 18 dots, so a 40-dot box keeps
    // 22 dots of bar.
    const int64_t Text = ShowText && !S.HumanText.isEmpty() ? TextPixels(int32_t(M)) + 2 : 0;
    if (BH - Text < kMinBarHeight)
        Fail(QStringLiteral("Feld zu niedrig für den Code (braucht mindestens %1 Punkte Höhe)")
                 .arg(Dots(kMinBarHeight + Text)));
    const int64_t L = B.Left + (BW - TW * M) / 2;
    P.Module = int32_t(M);
    // The area spans the full box height; only its width shrinks to whole modules.
    P.Area = TDotRect{int32_t(L), B.Top, int32_t(L + TW * M), B.Bottom};
    P.SymbolLeft = int32_t(L + S.QuietLeft * M);
    P.SymbolTop = B.Top;
    P.BarHeight = int32_t(BH - Text);
    P.TextHeight = int32_t(Text);
}

}  // namespace

TCodePlan PlanCode(const TLabelElement& E, TLabelNo CopyNo, const TMergeRecord* Record)
{
    TCodePlan P;
    P.Symbol = CachedCodeSymbol(E.CodeType, E.CodeEcc, ExpandElementText(E.Text, CopyNo, Record));
    const TDotRect B = E.BoundsRect();
    // Negative sizes count as automatic (0) and sizes above 20 are capped.
    const int32_t Wanted = std::clamp(E.CodeModule, 0, kCodeModuleMax);
    if (IsLinearCode(E.CodeType))
        PlanLinear(P, B, Wanted, E.CodeShowText);
    else
        PlanMatrix(P, B, Wanted);
    return P;
}

QString CodeProblem(const TLabelElement& E, TLabelNo CopyNo, const TMergeRecord* Record)
{
    try {
        // The plan itself is discarded: only whether it raises matters.
        PlanCode(E, CopyNo, Record);
    } catch (const EModelError& Err) {
        return Err.Message();
    }
    return QString();
}

void CheckCodesPrintable(const TLabelDoc& Doc, TLabelNo CopyNo, const TMergeRecord* Record)
{
    for (const auto& E : Doc.Elements) {
        if (E->Kind != ekCode)
            continue;
        // The loop stops at the first element that has a reason, so later faulty codes go
        // unreported.
        const QString Why = CodeProblem(*E, Doc.Counted(CopyNo), Record);
        if (!Why.isEmpty())
            throw EModelError(QStringLiteral("Code ungültig: ") + Why);
    }
}
