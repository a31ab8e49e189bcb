/*
 * Formats a head note as a German log line: a cool-down wait in whole seconds when CoolDownMs is
 * positive, otherwise the energy change.
 */
#include "ble/head_note.h"

std::string HeadNoteText(const TNbHeadNote& Note)
{
    const std::string head = "Kopftemperatur " + std::to_string(Note.Temperature) + " °C";
    if (Note.CoolDownMs > 0)
        return head + " – warte " + std::to_string(Note.CoolDownMs / 1000) + " s zum Abkühlen …";
    return head + ": Energie " + std::to_string(Note.EnergyFrom) + " → " + std::to_string(Note.EnergyTo);
}
