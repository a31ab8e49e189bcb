#pragma once
// Which printer a run prints to: the remembered printer of the settings
// unless --printer names another, or a simulated one ("virtual",
// "virtual:NAME") that shows what it received as a picture.

#include "printjob/print_target.h"

class TAppSettings;
struct TCliArgs;

// Reads --printer and --virtual-out. Raises ECliUsage when no printer is
// given and none is remembered, or --virtual-out comes without a virtual printer.
TPrintTarget CliPrinterTarget(const TCliArgs& A, const TAppSettings& Settings);
