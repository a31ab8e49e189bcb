#pragma once
// Which printer a program that waits for its printer prints to, and the
// running of a print there: a real one by its Bluetooth address, or a
// simulated one (the virtual printer) that shows what it received as a picture.

#include "printjob/print_values.h"

#include <QString>

#include <functional>
#include <iosfwd>
#include <optional>

class TBatchPlan;
class TBleManager;
class TNimboBle;
class TPrintEvents;
struct TNbMonoImage;

struct TPrintTarget {
    bool Virtual = false;
    QString Name;        // virtual: the simulated model's name; real: the remembered name, if it is that printer
    QString Address;     // real printers
    QString VirtualOut;  // virtual: where the received print goes
    // The protocol the printer speaks when it is known for sure (virtual printers).
    std::optional<TPrintProtocol> Protocol;
    // A real printer is reached through BlueZ unless this central is given
    // (simulated printers in the tests).
    TBleManager* Ble = nullptr;
};

// Connects to the target, asks a V5G printer for its state, runs the job
// that Start begins and, for a virtual printer, writes what it printed and
// says so on Out.
void RunPrinterJob(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
                   const std::function<void(TNimboBle&)>& Start);

// The jobs of Plan over one connection, one after another, each drawn by
// Render when the one before it has been printed, with the progress of the
// whole run. A virtual printer writes all it printed, one job below the
// other. A job that fails raises EPrintFailed with the job and the records
// left to print.
void RunPrint(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
              const TBatchPlan& Plan, const std::function<TNbMonoImage(const TBatchPlan&, size_t)>& Render);

// Starts a raster as the protocol of the print wants it. Only the last job of
// a run feeds the paper out, so the labels follow each other as in one job.
void StartRasterJob(TNimboBle& Link, const TNbMonoImage& Raster, const TPrintValues& Values, bool Last = true);
