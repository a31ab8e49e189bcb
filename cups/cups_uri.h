#pragma once
// The device URI of a CUPS queue for the label printer:
//   pellwerk://C0-FF-EE-00-00-10?protocol=v5g&name=MX10   a printer by its Bluetooth address
//   pellwerk://virtual?model=MXW01&folder=/var/tmp/x      a simulated printer writing PNG files
// Both may carry packet=N (bytes per packet) and pause=MS (per packet).
// CUPS refuses a host part with colons (it reads "C0:FF" as host and port),
// so the address goes with dashes; colons are still read where a URI has them.

#include "printjob/print_values.h"

#include <QString>

#include <optional>

struct TCupsDeviceUri {
    bool Virtual = false;
    QString Address;  // colon form, "C0:FF:EE:00:00:10"
    QString Name;     // real: the printer's name when known (narrows the search); virtual: the model
    TPrintProtocol Protocol = TPrintProtocol::V5G;
    QString Folder;   // virtual: where the PNG files go
    // The link's packet size and pause per packet, when not the program's defaults.
    std::optional<int> PacketSize;
    std::optional<int> PauseMs;
};

// Folder of a virtual queue's pictures when the URI names none.
QString CupsDefaultVirtualFolder();

QString CupsUriText(const TCupsDeviceUri& Uri);

// Raises with a German message for anything that is no such URI.
TCupsDeviceUri ParseCupsUri(const QString& Text);
