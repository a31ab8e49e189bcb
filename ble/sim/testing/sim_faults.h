#pragma once
// Switches that make a simulated printer misbehave, for tests and benchmarks
// of how the link copes. Set them on a model in use at any time; the next
// operation of the device sees them.

#include "ble/sim/sim_printer_model.h"

#include <cstdint>

// Ways a device can misbehave; all off by default.
struct TSimFaults {
    bool IgnoreDiscovery = false;   // accepts the request but never reports the services
    bool RefuseDiscovery = false;   // refuses the discovery request
    bool RefuseWrites = false;      // every write is refused
    bool RefuseNotify = false;      // refuses to enable notifications
    bool NeverResume = false;       // pauses when the buffer fills and never resumes by itself
    int64_t DropAfterBytes = -1;    // drops the connection once this many bytes were written (-1: never)
    bool MalformedNotifications = false; // answers every state request also with junk: a cut-off
                                         // frame and an oversized (600-byte) notification
};

// All switches off gives the printer back its sound conduct.
void SetFaults(TSimPrinterModel& printer, const TSimFaults& faults);
