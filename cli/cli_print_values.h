#pragma once
// Print values for one run: the settings file as the editor left it, with the
// values given on the command line laid over them. Nothing is saved, so a
// flag never changes what the editor or the next run uses.

#include "printjob/print_values.h"

#include <optional>

struct TCliArgs;

// Highest copy count of one run.
inline constexpr int kCliMaxCopies = 999;

// --protocol v5g|v5x, if given. Raises ECliUsage for any other value.
std::optional<TPrintProtocol> CliProtocolOption(const TCliArgs& A);

// Reads the settings file and applies --protocol, --copies, --energy,
// --density (the V5G value 0–200, or the V5X percent 0–100 for a V5X job),
// --quality, --speed, --feed-mm, --gap-mm, --packet-size, --pause-ms and
// --job-mm, each only when the command accepts it. The ranges are those of
// the printer setup dialog. ProtocolFixed: the printer in use only speaks
// this protocol (the virtual printers); a --protocol naming the other is a
// usage error.
TPrintValues CliPrintValues(const TCliArgs& A, const TPrintProtocol* ProtocolFixed = nullptr);
