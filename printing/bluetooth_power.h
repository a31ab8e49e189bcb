#pragma once
// Bluetooth switched off is the one obstacle to a search that the program can
// remove itself: it asks, and switches the adapter on through BlueZ.

class QWidget;
class TDialogs;
class TNimboBle;

// After a StartScan that did not start because Bluetooth is off: asks the
// power-on question in a box and, when the user agrees, switches it on. True when it is on now, so the caller searches
// again; false for any other obstacle, a "Nein", or a refused switch.
bool OfferBluetoothOn(TNimboBle& Link, TDialogs& Dialogs, QWidget* Parent);
