#pragma once
// The label printer as CUPS sees it: the PPD of a print queue (paper, 203
// dpi, the print options with the settings file's values as defaults) and
// the reading of a job's chosen options back into print values. Writer and
// reader live together so the option names cannot drift apart.

#include "printjob/print_values.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

class TAppSettings;

// The options a job of the queue can choose.
struct TCupsJobChoices {
    std::optional<int> LengthMm;  // none: "continuous", each page as long as it is
    bool Dither = false;          // photo: error diffusion; text: a plain threshold
    bool TurnWide = true;         // a page wider than long is turned, not shrunk
    int Energy = 0;               // V5G
    int Density = 0;              // V5G 0–200 or V5X percent 0–100
    int FeedMm = 0;
    int GapMm = 0;
};

// The PPD of a queue for a printer speaking Protocol, named ModelName
// ("MX10"), in the PPD's own encoding (ISO Latin 1). Defaults are the values
// of Defaults, each within the range the printer setup dialog allows.
QByteArray CupsPpd(const TAppSettings& Defaults, TPrintProtocol Protocol, const QString& ModelName);

// The choices of a job from the marked PPD options (option keyword → choice
// keyword, e.g. "PageSize" → "48x100mm"). A missing option keeps the value of
// Defaults; a page size or value the queue does not offer raises with a
// German message.
TCupsJobChoices CupsJobChoices(const std::map<QString, QString>& Marked, const TAppSettings& Defaults,
                               TPrintProtocol Protocol);

// The label length a page size keyword stands for: "48x100mm" and custom
// sizes ("Custom.136.06x283.46" in points, "Custom.48x100mm",
// "custom_x_48x100mm") give whole
// millimetres within 20..1000, "Continuous" gives none. Raises for anything
// else.
std::optional<int> CupsPageLengthMm(const QString& PageSize);

// Print values of one job: the settings Defaults with the job's choices laid over.
TPrintValues CupsPrintValues(const TAppSettings& Defaults, TPrintProtocol Protocol, const TCupsJobChoices& Choices);
