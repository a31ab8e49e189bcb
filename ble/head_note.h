#pragma once
// What a V5G job does about a hot print head: wait for it to cool down, or
// print with less energy. Raised as a typed event; HeadNoteText gives the
// line the link's log and the front ends show.

#include <cstdint>
#include <string>

struct TNbHeadNote {
    int32_t Temperature = 0;  // °C
    int32_t CoolDownMs = 0;   // > 0: the job waits this long before it starts
    uint16_t EnergyFrom = 0;  // otherwise the energy changed from …
    uint16_t EnergyTo = 0;    // … to this
};

std::string HeadNoteText(const TNbHeadNote& Note);
