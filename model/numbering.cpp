/*
 * Works out what the continue-numbering question shows and applies the answer. RunningNumberAt
 * formats the first running-number token for a given label number, and ContinueNumberingQuestion
 * pairs the last printed number with the next one. ContinueNumbering moves NumberOffset on by the
 * printed count.
 */
#include "model/numbering.h"

#include "model/label_doc.h"
#include "model/text_tokens.h"

#include <algorithm>

namespace {

constexpr int64_t kMaxOffset = 1'000'000'000;

}  // namespace

std::optional<QString> RunningNumberAt(const TLabelDoc& Doc, int64_t Running)
{
    const TLabelNo No = Doc.Counted(TLabelNo(1, Running));
    const QDateTime Now = PlaceholderNow();
    for (const auto& E : Doc.Elements) {
        if (E->Kind != ekText && E->Kind != ekCode)
            continue;
        std::optional<QString> Found;
        // Found keeps the first NR: token of an element; any later ones are passed over.
        ForEachToken(E->Text, [&](qsizetype, qsizetype, const QString& Name) {
            if (!Found && Name.startsWith(QLatin1String("NR:"), Qt::CaseInsensitive))
                Found = PlaceholderValue(Name, No, Now);
        });
        if (Found)
            return Found;
    }
    return std::nullopt;
}

QString ContinueNumberingQuestion(const TLabelDoc& Doc, int64_t Printed)
{
    const std::optional<QString> Last = RunningNumberAt(Doc, Printed);
    const std::optional<QString> Next = RunningNumberAt(Doc, Printed + 1);
    if (Printed < 1 || !Last || !Next)
        return QString();
    return QStringLiteral("Die Nummerierung endete bei %1.\r\nBeim nächsten Druck mit %2 weiterzählen?").arg(*Last, *Next);
}

void ContinueNumbering(TLabelDoc& Doc, int64_t Printed)
{
    // The sum is taken in 64 bits and clamped to 0..kMaxOffset, so the cast fits; an offset of 5
    // after 3 printed labels becomes 8.
    Doc.NumberOffset = static_cast<int32_t>(std::clamp<int64_t>(int64_t(Doc.NumberOffset) + std::max<int64_t>(Printed, 0), 0, kMaxOffset));
}
