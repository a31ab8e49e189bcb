#include "printing/bluetooth_power.h"

#include "ble/nimbo_ble.h"
#include "editor/dialogs.h"

bool OfferBluetoothOn(TNimboBle& Link, TDialogs& Dialogs, QWidget* Parent)
{
    return Link.ScanState() == TBleState::bsPoweredOff &&
           Dialogs.AskYesNo(Parent, QStringLiteral("Bluetooth ist ausgeschaltet. Jetzt einschalten?")) && Link.PowerOn();
}
