/*
 * Lays command-line flags over the loaded settings to give one run's print values, and saves
 * nothing. CliProtocolOption parses --protocol. CliPrintValues settles the protocol before reading
 * the other flags, because the protocol decides which density field and range apply.
 */
#include "cli/cli_print_values.h"

#include "cli/cli_args.h"
#include "cli/cli_error.h"

std::optional<TPrintProtocol> CliProtocolOption(const TCliArgs& A)
{
    const std::optional<QString> p = A.Value(QStringLiteral("--protocol"));
    if (!p)
        return std::nullopt;
    // The text is trimmed and lowercased before it is compared, so " V5X " is accepted; the error
    // shows the text as it was given.
    const QString name = p->trimmed().toLower();
    if (name == ProtocolName(TPrintProtocol::V5G))
        return TPrintProtocol::V5G;
    if (name == ProtocolName(TPrintProtocol::V5X))
        return TPrintProtocol::V5X;
    throw ECliUsage(QStringLiteral("--protocol erwartet v5g oder v5x, nicht \"%1\"").arg(*p).toStdString(),
                    A.Command.toStdString());
}

TPrintValues CliPrintValues(const TCliArgs& A, const TPrintProtocol* ProtocolFixed)
{
    TAppSettings loaded;
    loaded.Load();
    TPrintValues v = PrintValuesOf(loaded);
    TAppSettings& s = v.Settings;

    if (const std::optional<TPrintProtocol> p = CliProtocolOption(A)) {
        // A --protocol that differs from the printer's is an error. Without --protocol, the fixed
        // protocol still replaces the one from the settings.
        if (ProtocolFixed && *ProtocolFixed != *p)
            throw ECliUsage(QStringLiteral("Der gewählte Drucker spricht %1; --protocol %2 passt nicht dazu")
                                .arg(ProtocolName(*ProtocolFixed).toUpper(), ProtocolName(*p))
                                .toStdString(),
                            A.Command.toStdString());
        v.Protocol = *p;
    }
    if (ProtocolFixed)
        v.Protocol = *ProtocolFixed;
    // The settings copy gets the final protocol before the remaining flags are applied to it.
    SetProtocol(s, v.Protocol);

    v.Copies = A.Int(QStringLiteral("--copies"), 1, kCliMaxCopies, 1);
    s.Energy = A.Int(QStringLiteral("--energy"), 1000, 65535, s.Energy);
    // --density 150 is accepted for V5G (0–200 into Density) but rejected for V5X (0–100 into
    // V5XDensity).
    if (v.Protocol == TPrintProtocol::V5X)
        s.V5XDensity = A.Int(QStringLiteral("--density"), 0, 100, s.V5XDensity);
    else
        s.Density = A.Int(QStringLiteral("--density"), 0, 200, s.Density);
    s.Quality = A.Int(QStringLiteral("--quality"), 1, 5, s.Quality);
    s.Speed = A.Int(QStringLiteral("--speed"), 1, 255, s.Speed);
    s.FeedMm = A.Int(QStringLiteral("--feed-mm"), 0, 60, s.FeedMm);
    s.GapMm = A.Int(QStringLiteral("--gap-mm"), 0, 60, s.GapMm);
    s.PacketSize = A.Int(QStringLiteral("--packet-size"), 20, 512, s.PacketSize);
    s.IntervalMs = A.Int(QStringLiteral("--pause-ms"), 0, 200, s.IntervalMs);
    v.JobMm = A.OptionalInt(QStringLiteral("--job-mm"), kMinJobMm, kMaxJobMm);
    return v;
}
