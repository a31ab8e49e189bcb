#pragma once
// Where a command writes: results on standard output, messages, progress and
// warnings on standard error, both UTF-8. Tests hand in string streams.

#include "printjob/stream_events.h"

#include <QString>

#include <iosfwd>

class TBleManager;

struct TCliStreams {
    std::ostream& Out;
    std::ostream& Err;
    // A terminal redraws the progress bar in place; a file or pipe gets one
    // line per step.
    bool ErrIsTerminal = false;
    // Answers of a person at a terminal; null when nobody can be asked
    // (a pipe, a script, the print system).
    std::istream* Ask = nullptr;
    // The Bluetooth central that print and text reach a real printer
    // through; null: BlueZ (tests hand in simulated printers).
    TBleManager* Ble = nullptr;
};

// The printer session's events as the command line shows them, on standard error.
class TCliPrintEvents : public TStreamPrintEvents {
public:
    explicit TCliPrintEvents(TCliStreams& S) : TStreamPrintEvents(S.Err, S.ErrIsTerminal, S.Ask) {}
};
