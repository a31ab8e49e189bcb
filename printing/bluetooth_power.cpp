/*
 * Shows OfferPowerOn's power-on question as a yes/no box parented to Parent.
 */
#include "printing/bluetooth_power.h"

#include "editor/dialogs.h"
#include "printjob/printer_session.h"

bool OfferBluetoothOn(TNimboBle& Link, TDialogs& Dialogs, QWidget* Parent)
{
    return OfferPowerOn(Link, [&](const QString& Question) { return Dialogs.AskYesNo(Parent, Question); });
}
