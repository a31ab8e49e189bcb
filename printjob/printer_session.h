#pragma once
// The printer session of a program that waits for its printer: the command
// line and the print queue's backend. Finds the printer by its address,
// connects, runs a print and reports through typed events: progress of the
// whole run, the printer's warnings and head temperature, the cool-down and
// energy notes of V5G jobs, and the link's log when something fails.
//
// The link raises its events on backend and worker threads and posts them to
// the main thread's event loop; the session runs that loop while it waits.

#include "ble/nimbo_ble.h"
#include "printjob/print_events.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QEventLoop;
class TAppSettings;
class TBatchRun;

// A print that the printer did not complete: what() is "Druck fehlgeschlagen:
// " and the printer's message, which Message() holds alone. A job that the
// link refused at once (Refused) has the message alone as what().
class EPrintFailed : public std::runtime_error {
public:
    explicit EPrintFailed(const QString& AMessage, bool ARefused = false);
    const QString& Message() const noexcept { return FMessage; }
    bool Refused() const noexcept { return FRefused; }

    // Of a run: the job that failed (0-based), the run's jobs, and the
    // records from the first one of that job on (empty without data).
    size_t Job = 0;
    size_t Jobs = 1;
    std::vector<int> Remaining;

private:
    QString FMessage;
    bool FRefused;
};

class TPrinterSession {
public:
    TPrinterSession(TPrintEvents& AEvents, TBleManager* AManager);
    ~TPrinterSession();
    TPrinterSession(const TPrinterSession&) = delete;
    TPrinterSession& operator=(const TPrinterSession&) = delete;

    TNimboBle& Link() { return *FLink; }

    // Packet size, pause and temperature handling of the settings.
    void ApplySettings(const TAppSettings& Settings);

    // Scans up to ScanMs for the device with Address (any case), with
    // NameFilter as the scan's name prefix, and connects to it. Raises with
    // the link's message, after reporting the link's log, when it fails.
    void Connect(const QString& Address, const QString& NameFilter, uint32_t ScanMs);

    // Sends the V5G state request, as the editor does after connecting, and
    // waits up to WaitMs for the answer, so that warnings appear before the
    // job and the job knows the head temperature. Errors are ignored: the
    // job itself reports a link that does not work.
    void RequestState(int WaitMs);
    // Sends Cmd and listens up to WaitMs for the printer's first answer.
    // Errors are ignored, as with the state request.
    void Probe(const std::vector<uint8_t>& Cmd, int WaitMs);

    // Starts a job with Start (which calls one of the link's print
    // operations) and waits for its end. Raises EPrintFailed when the job
    // fails, or the link's message when it refuses to start. An interrupt
    // (interrupt.h) cancels the job, which then fails with "Abgebrochen";
    // while scanning or connecting it raises "Abgebrochen".
    void Print(const std::function<void(TNimboBle&)>& Start);
    // Runs every job of Run over this connection, one after another, with
    // the progress of the whole run, and says "Fertig gedruckt." at its end.
    // When a job fails, Run holds the failure and this raises EPrintFailed;
    // a job refused at once raises the link's message.
    void Run(TBatchRun& Run);

    // What a report of the connection needs: the link's log and every
    // notification, each with the milliseconds since the session began, and
    // the device found by Connect (also when connecting failed).
    struct TStamped {
        qint64 Ms;
        QString Text;
    };
    const std::vector<TStamped>& LogLines() const { return FStampedLog; }
    const std::vector<TStamped>& Notifications() const { return FStampedNotes; }
    TBleDevice* FoundDevice() const { return FFound; }
    qint64 SinceStart() const { return FClock.elapsed(); }

    // Scans for Ms milliseconds, or until an interrupt, and calls Found for every report.
    void Scan(const QString& NamePrefix, uint32_t Ms, const std::function<void(TBleDevice*, int32_t)>& Found);

private:
    enum class TWaitEnd { Done, Timeout, Interrupted };
    // Runs the event loop until Done holds, Ms have passed (0: no limit) or,
    // unless a job runs, an interrupt came. While a job runs, an interrupt
    // cancels it and the wait goes on until the job reports its end.
    TWaitEnd WaitUntil(const std::function<bool()>& Done, int Ms);
    void Wake();
    void Notify(const std::vector<uint8_t>& Data);
    // Why the scan did not start, in the link's words for the cause.
    std::string ScanFailure() const;
    // Starts a scan; with Bluetooth switched off, a person at the front end
    // is asked whether to switch it on, anyone else is told how.
    void StartScan(const QString& NameFilter, uint32_t Ms);
    void SendAndListen(const std::vector<uint8_t>& Cmd, int WaitMs, bool UntilState);
    // Waits for the end of the job just started; false when it failed
    // (FPrintMsg says why).
    bool WaitForJob();

    TPrintEvents& FEvents;
    std::unique_ptr<TNimboBle> FLink;
    QEventLoop* FLoop = nullptr;

    QString FWantedAddress;
    TBleDevice* FFound = nullptr;
    bool FScanFailed = false;
    bool FConnectDone = false;
    bool FConnectOk = false;
    std::string FConnectMsg;
    bool FPrinting = false;    // a job has been started and has not reported its end
    bool FCancelSent = false;
    bool FPrintDone = false;
    bool FPrintOk = false;
    std::string FPrintMsg;
    QStringList FLog;
    int FLastTemp = -1;
    int FLastState = -1;
    int FNotifications = 0;
    std::function<void(TBleDevice*, int32_t)> FOnFound;
    std::function<int(int64_t, int64_t)> FPercent;
    QElapsedTimer FClock;
    std::vector<TStamped> FStampedLog;
    std::vector<TStamped> FStampedNotes;
};

// After a StartScan that did not start because Bluetooth is off: asks
// Events the power-on question and, when the answer is yes, switches the
// adapter on. True when it is on now, so the caller searches again.
bool OfferPowerOn(TNimboBle& Link, const std::function<bool(const QString& Question)>& Ask);
