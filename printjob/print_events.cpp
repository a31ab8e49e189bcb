/*
 * Turns printer state codes and session outcomes into the German texts that front ends show.
 */
#include "printjob/print_events.h"

#include "protocol/notifications.h"

QString PrinterStateText(uint8_t Code)
{
    switch (Code) {
    case NbStateNoPaper:
        return QStringLiteral("Kein Papier!");
    case NbStateOverheated:
        return QStringLiteral("Druckkopf überhitzt – kurz abkühlen lassen");
    case NbStateBatteryLow:
        return QStringLiteral("Akku schwach – bitte laden");
    // An empty text tells callers to show nothing, for the ready state and any code without a
    // warning.
    default:
        return QString();
    }
}

QString PrintFailedText(const QString& Msg)
{
    return QStringLiteral("Druck fehlgeschlagen: ") + Msg;
}

QString PowerOnQuestion()
{
    return QStringLiteral("Bluetooth ist ausgeschaltet. Jetzt einschalten?");
}
