/*
 * Derives the values of one print from TAppSettings: the clamped V5X density, the gap in dots, the
 * job length in rows and the protocol's row limit. It also maps between the stored protocol
 * number, the protocol enum, model names and protocol names.
 */
#include "printjob/print_values.h"

#include "model/mono_convert.h"

#include <algorithm>

uint8_t TPrintValues::V5XDensityPercent() const
{
    // Clamped before narrowing: 300 from the file must mean 100, not 44.
    return static_cast<uint8_t>(std::clamp(Settings.V5XDensity, 0, 100));
}

int TPrintValues::GapDots() const
{
    return GapMmToDots(Settings.GapMm);
}

int64_t TPrintValues::JobRows() const
{
    // At 8 rows per millimetre, the same factor kMaxJobMm uses. Example: with no JobMm and a
    // BatchJobMm of 5, the value is clamped to 10 and gives 80 rows.
    return int64_t{std::clamp(JobMm.value_or(Settings.BatchJobMm), kMinJobMm, kMaxJobMm)} * 8;
}

int64_t TPrintValues::HardLimitRows() const
{
    // V5G gets no per-job row limit here, which callers read as 0.
    return Protocol == TPrintProtocol::V5X ? NbV5XMaxRows : 0;
}

std::optional<TPrintProtocol> StoredProtocol(const TAppSettings& Settings)
{
    switch (Settings.Protocol) {
    case 0:
        return TPrintProtocol::V5G;
    case 1:
        return TPrintProtocol::V5X;
    default:
        return std::nullopt;
    }
}

TPrintProtocol ProtocolOf(const TAppSettings& Settings)
{
    // An unknown stored number prints as V5G.
    return StoredProtocol(Settings).value_or(TPrintProtocol::V5G);
}

void SetProtocol(TAppSettings& Settings, TPrintProtocol P)
{
    // Only V5X stores 1; V5G stores 0.
    Settings.Protocol = P == TPrintProtocol::V5X ? 1 : 0;
}

TPrintValues PrintValuesOf(const TAppSettings& Settings)
{
    TPrintValues v;
    v.Settings = Settings;
    v.Protocol = ProtocolOf(Settings);
    return v;
}

TPrintProtocol ProtocolOfModel(const QString& Name)
{
    // Case and surrounding spaces are ignored, so " mxw-a " counts as V5X; every other name counts
    // as V5G.
    return Name.trimmed().toUpper().startsWith(QStringLiteral("MXW")) ? TPrintProtocol::V5X : TPrintProtocol::V5G;
}

QString ProtocolName(TPrintProtocol P)
{
    return P == TPrintProtocol::V5X ? QStringLiteral("v5x") : QStringLiteral("v5g");
}
