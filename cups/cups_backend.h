#pragma once
// The CUPS backend "pellwerk": started by the scheduler with no arguments it
// lists the printers it can reach (lpinfo -v); with the six or seven
// arguments of a job it prints the job's document on the printer of the
// queue's device URI and tells the queue how it goes on standard error.

#include <QString>
#include <QStringList>

#include <iosfwd>

class TBleManager;

// The backend's exit codes as the scheduler reads them.
inline constexpr int kCupsBackendOk = 0;
inline constexpr int kCupsBackendFailed = 1;  // the queue's error policy decides
inline constexpr int kCupsBackendCancel = 5;  // this job is void; the queue goes on

struct TCupsBackendEnv {
    QString DeviceUri;  // DEVICE_URI, or the first argument
    QString PpdFile;    // PPD: the queue's description with its defaults
    // The Bluetooth central of a real printer; null: BlueZ (tests hand in
    // simulated printers).
    TBleManager* Ble = nullptr;
};

// Args: the arguments after the program name (job-id user title copies
// options [file]); without a file the document is read from standard input.
// Discovery (no arguments) writes device lines to Out.
int RunCupsBackend(const QStringList& Args, const TCupsBackendEnv& Env, std::ostream& Out);

// The device lines of printers found within ScanMs on Manager, then the
// virtual printer. Never fails: a machine without Bluetooth lists only the
// virtual printer.
void CupsListDevices(TBleManager& Manager, uint32_t ScanMs, std::ostream& Out);
