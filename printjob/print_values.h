#pragma once
// The values of one print, whichever front end starts it: the settings as the
// editor keeps them, with what a command line, a print queue's options or the
// window changed for this print laid over them. Nothing here is ever saved.

#include "protocol/print_protocol.h"
#include "protocol/v5x_job.h"
#include "settings/app_settings.h"

#include <QString>

#include <cstdint>
#include <optional>

// The job length a print may ask for, in mm of paper: the longest is what a
// V5X job can announce at 8 rows per millimetre.
inline constexpr int kMinJobMm = 10;
inline constexpr int kMaxJobMm = NbV5XMaxRows / 8;

struct TPrintValues {
    TAppSettings Settings;
    TPrintProtocol Protocol = TPrintProtocol::V5G;
    int Copies = 1;
    // A job length of this print in place of the settings' (--job-mm).
    std::optional<int> JobMm;

    TNbV5GParams Params() const { return Settings.Params(); }
    // The V5X density in percent, within what the command carries.
    uint8_t V5XDensityPercent() const;
    // Blank rows between labels; a negative gap from the file means none.
    int GapDots() const;
    // The longest job in dot rows: JobMm, else the settings' value, kept
    // within kMinJobMm..kMaxJobMm.
    int64_t JobRows() const;
    // What one job of the protocol can carry at all (0: no limit).
    int64_t HardLimitRows() const;
};

// The settings' Protocol as the command protocol: 1 is V5X, any other value
// V5G; and the other way round.
TPrintProtocol ProtocolOf(const TAppSettings& Settings);
// The protocol the settings name for sure: 0 V5G, 1 V5X, nothing for any
// other value (which prints as V5G, but is no reason to ask a V5G printer's
// state after connecting).
std::optional<TPrintProtocol> StoredProtocol(const TAppSettings& Settings);
void SetProtocol(TAppSettings& Settings, TPrintProtocol P);

// The settings' values in their own protocol, one copy.
TPrintValues PrintValuesOf(const TAppSettings& Settings);

// The protocol a printer speaks by its model name: the MXW models V5X, the MX
// series V5G.
TPrintProtocol ProtocolOfModel(const QString& Name);
// "v5g" or "v5x", as command lines and device URIs write it.
QString ProtocolName(TPrintProtocol P);
