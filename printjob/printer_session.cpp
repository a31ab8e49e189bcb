/*
 * Drives one printer connection through blocking calls by running a nested Qt event loop until the
 * link's callbacks, posted to the main thread, set the flag that a step waits for. The constructor
 * wires each link callback to session fields: the found device, the connect result, the print
 * result, the notification count and the last state. Each of these callbacks calls Wake to end the
 * current loop turn. Connect leaves the link connected for the later sends of RequestState, Probe,
 * Print and Run. Print and Run reset the print flags, start the job and wait through WaitForJob,
 * while WaitUntil polls for interrupts.
 */
#include "printjob/printer_session.h"

#include "ble/head_note.h"
#include "ble/link_messages.h"
#include "printjob/batch_run.h"
#include "printjob/interrupt.h"
#include "printjob/stream_events.h"
#include "protocol/notifications.h"
#include "protocol/v5g_commands.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <string>
#include <stdexcept>

namespace {

// Period of the interrupt poll in WaitUntil, so an interrupt is noticed within about 100 ms even
// when no link event arrives.
constexpr int kInterruptTickMs = 100;

QString Utf8(const std::string& S)
{
    return QString::fromUtf8(S);
}

// Builds the run's exception from the run's own failure text and refusal flag. It adds the current
// job, the job count and the records left from that job on, so the caller can tell where the run
// stopped.
EPrintFailed RunFailure(const TBatchRun& Run)
{
    EPrintFailed e(Run.FailureMessage(), Run.Refused());
    e.Job = Run.CurrentJob();
    e.Jobs = Run.Plan().Jobs().size();
    e.Remaining = Run.Plan().RecordsFrom(Run.CurrentJob());
    return e;
}

} // namespace

// A refused job keeps its bare message as what(), and any other failure is wrapped by
// PrintFailedText. Message() holds the bare text in both cases.
EPrintFailed::EPrintFailed(const QString& AMessage, bool ARefused)
    : std::runtime_error((ARefused ? AMessage : PrintFailedText(AMessage)).toStdString())
    , FMessage(AMessage)
    , FRefused(ARefused)
{
}

bool OfferPowerOn(TNimboBle& Link, const std::function<bool(const QString& Question)>& Ask)
{
    // Short-circuits in order: only a powered-off adapter leads to the question, only a yes leads
    // to PowerOn, and the result is PowerOn's own success.
    return Link.ScanState() == TBleState::bsPoweredOff && Ask(PowerOnQuestion()) && Link.PowerOn();
}

TPrinterSession::TPrinterSession(TPrintEvents& AEvents, TBleManager* AManager) : FEvents(AEvents)
{
    FClock.start();
    // Link callbacks come from other threads, so each one is queued on the application object and
    // runs on the main thread inside the loop that WaitUntil runs.
    TNbPostToMain post = [](std::function<void()> Call) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Call), Qt::QueuedConnection);
    };
    FLink = std::make_unique<TNimboBle>(AManager, std::move(post));
    FLink->SetOnDeviceFound([this](TNimboBle*, TBleDevice* Device, int32_t Rssi) {
        if (FOnFound)
            FOnFound(Device, Rssi);
        // Only the first device whose address matches FWantedAddress, ignoring case, is kept. An
        // empty address, as Scan sets it, never matches, so a plain scan reports devices only
        // through FOnFound.
        if (!FFound && Device && !FWantedAddress.isEmpty() &&
            Utf8(Device->Address()).compare(FWantedAddress, Qt::CaseInsensitive) == 0)
            FFound = Device;
        Wake();
    });
    FLink->SetOnConnected([this](TNimboBle*, bool Success, const std::string& Msg) {
        // The result and its message are stored before Wake, so both are set when Connect's wait
        // sees FConnectDone.
        FConnectDone = true;
        FConnectOk = Success;
        FConnectMsg = Msg;
        Wake();
    });
    FLink->SetOnPrintDone([this](TNimboBle*, bool Success, const std::string& Msg) {
        FPrintDone = true;
        FPrintOk = Success;
        FPrintMsg = Msg;
        Wake();
    });
    FLink->SetOnProgress([this](TNimboBle*, int32_t Sent, int32_t Total) {
        // During Run, FPercent maps one job's bytes into the percentage of the whole run;
        // otherwise the job's own percentage is shown.
        FEvents.Progress(FPercent ? FPercent(Sent, Total) : ProgressPercent(Sent, Total));
    });
    FLink->SetOnHead([this](TNimboBle*, const TNbHeadNote& Note) { FEvents.Head(Note); });
    FLink->SetOnNotify([this](TNimboBle*, const std::vector<uint8_t>& Data) { Notify(Data); });
    FLink->SetOnLog([this](TNimboBle*, const std::string& Msg) {
        const QString line = Utf8(Msg);
        FLog << line;
        // Each line is kept twice: plain for FailureLog, and stamped with the milliseconds since
        // construction for reports.
        FStampedLog.push_back({FClock.elapsed(), line});
        // The link reports a failed scan only through this log message, so the message itself sets
        // FScanFailed and wakes the scan wait.
        if (Msg == kMsgScanFailed) {
            FScanFailed = true;
            Wake();
        }
    });
}

TPrinterSession::~TPrinterSession()
{
    // The link disconnects when it goes; its queued events check that it is alive.
    FLink.reset();
}

void TPrinterSession::ApplySettings(const TAppSettings& Settings)
{
    FLink->SetPacketSize(Settings.PacketSize);
    FLink->SetIntervalMs(Settings.IntervalMs);
    FLink->SetAutoTemperature(Settings.AutoTemp);
}

void TPrinterSession::Wake()
{
    // Quits only the loop that WaitUntil is running now; outside a wait FLoop is null and nothing
    // happens, because every wait checks its condition before starting a loop.
    if (FLoop)
        FLoop->quit();
}

TPrinterSession::TWaitEnd TPrinterSession::WaitUntil(const std::function<bool()>& Done, int Ms)
{
    // A limit of 0 or less means no limit.
    QDeadlineTimer deadline = Ms > 0 ? QDeadlineTimer(Ms) : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!Done()) {
        if (InterruptRequested()) {
            // A running job is asked to stop and reports its end as usual;
            // anything else ends here.
            if (!FPrinting)
                return TWaitEnd::Interrupted;
            // The interrupt stays requested across loop turns, so FCancelSent keeps CancelSending
            // to a single call per job.
            if (!FCancelSent) {
                FCancelSent = true;
                FEvents.Step(QStringLiteral("Abbruch …"));
                FLink->CancelSending();
            }
        }
        if (deadline.hasExpired())
            return TWaitEnd::Timeout;
        // A fresh loop and fresh timers for each turn. A turn ends on a callback's Wake, the
        // deadline timer or the interrupt tick, and the while condition is then checked again.
        QEventLoop loop;
        QTimer timer;
        if (!deadline.isForever()) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            // Remaining time is clamped at 0, so a deadline that has just passed fires at once
            // instead of being given a negative interval.
            timer.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        }
        // A signal cannot wake the loop; a short tick looks for one.
        QTimer interruptTick;
        QObject::connect(&interruptTick, &QTimer::timeout, &loop, [&loop] {
            if (InterruptRequested())
                loop.quit();
        });
        interruptTick.start(kInterruptTickMs);
        // FLoop points at this loop only while exec runs and is cleared afterwards, so a later
        // Wake never reaches a loop that has gone out of scope.
        FLoop = &loop;
        loop.exec();
        FLoop = nullptr;
    }
    return TWaitEnd::Done;
}

void TPrinterSession::Notify(const std::vector<uint8_t>& Data)
{
    // Counted before any parsing, so SendAndListen sees every answer, including one with neither
    // temperature nor state.
    ++FNotifications;
    // Stored as hex bytes separated by spaces.
    FStampedNotes.push_back(
        {FClock.elapsed(), QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Data.data()),
                                                          static_cast<qsizetype>(Data.size()))
                                                   .toHex(' '))});
    Wake();
    int32_t temp = -1;
    // Reported only on a change; FLastTemp starts at -1.
    if (NbParseTemperature(Data, temp) && temp != FLastTemp) {
        FLastTemp = temp;
        FEvents.HeadTemperature(temp);
    }
    uint8_t code = 0;
    if (!NbParseStatus(Data, code))
        return;
    // A printer repeats its state with every answer; say each change once.
    const int previous = FLastState;
    // Updated even when unchanged; SendAndListen reads it with >= 0 to learn that some state has
    // been parsed.
    FLastState = code;
    if (code == previous)
        return;
    FEvents.PrinterState(code);
}

void TPrinterSession::Connect(const QString& Address, const QString& NameFilter, uint32_t ScanMs)
{
    FWantedAddress = Address;
    FFound = nullptr;
    FScanFailed = false;
    FEvents.Step(QStringLiteral("Suche Drucker %1 …").arg(Address));
    StartScan(NameFilter, ScanMs);
    // The scan gets its own length plus 500 ms, and ends early on a matching device or a scan
    // failure.
    const TWaitEnd scan = WaitUntil([this] { return FFound || FScanFailed; }, static_cast<int>(ScanMs) + 500);
    // The scan is stopped whatever ended the wait, before any of the throws below.
    FLink->StopScan();
    if (scan == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
    if (FScanFailed)
        throw std::runtime_error(ScanFailure());
    if (!FFound)
        throw std::runtime_error(
            QStringLiteral("Drucker %1 nicht gefunden – eingeschaltet und in Reichweite?").arg(Address).toStdString());

    const QString name = Utf8(FFound->Name());
    FEvents.Step(QStringLiteral("Verbinde mit ") + name + QStringLiteral(" …"));
    // Cleared before connecting, so the result of an earlier connect cannot end this wait at once.
    FConnectDone = false;
    FLink->Connect(FFound);
    // No time limit: only the connect callback or an interrupt ends this wait.
    if (WaitUntil([this] { return FConnectDone; }, 0) == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
    if (!FConnectOk) {
        FEvents.FailureLog(FLog);
        throw std::runtime_error(FConnectMsg);
    }
    FEvents.Step(QStringLiteral("Verbunden: ") + name);
}

void TPrinterSession::RequestState(int WaitMs)
{
    SendAndListen(NbV5GGetState(), WaitMs, true);
}

void TPrinterSession::Probe(const std::vector<uint8_t>& Cmd, int WaitMs)
{
    SendAndListen(Cmd, WaitMs, false);
}

void TPrinterSession::SendAndListen(const std::vector<uint8_t>& Cmd, int WaitMs, bool UntilState)
{
    // Taken before sending, so only notifications arriving after this send count as its answer.
    const int before = FNotifications;
    try {
        // A send that throws ends the call without waiting or reporting.
        FLink->SendCommand(Cmd);
    } catch (const std::exception&) {
        return;
    }
    // A state request also needs a parsed state. Because FLastState keeps its last value, once any
    // state has been seen, any new notification ends the wait. A timeout returns quietly.
    if (WaitUntil([this, before, UntilState] { return FNotifications > before && (!UntilState || FLastState >= 0); },
                  WaitMs) == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
}

bool TPrinterSession::WaitForJob()
{
    // With FPrinting set, WaitUntil cancels the job on an interrupt instead of returning, so this
    // wait ends only when the print callback arrives.
    FPrinting = true;
    WaitUntil([this] { return FPrintDone; }, 0);
    FPrinting = false;
    if (!FPrintOk)
        FEvents.FailureLog(FLog);
    return FPrintOk;
}

void TPrinterSession::Print(const std::function<void(TNimboBle&)>& Start)
{
    // A single job shows its own percentage, not a run's.
    FPercent = nullptr;
    // Reset before Start, because the end callback posted for this job is handled only inside the
    // wait that follows.
    FPrintDone = false;
    FCancelSent = false;
    Start(*FLink);
    if (!WaitForJob())
        throw EPrintFailed(Utf8(FPrintMsg));
    FEvents.Step(QStringLiteral("Fertig gedruckt."));
}

void TPrinterSession::Run(TBatchRun& Run)
{
    // Captures Run by reference. It is cleared again before this returns or throws the run's
    // failure.
    FPercent = [&Run](int64_t Sent, int64_t Total) { return Run.Percent(Sent, Total); };
    FPrintDone = false;
    FCancelSent = false;
    // The run starts each job through its own start call, which reaches the
    // link; a job refused at once ends the run where it is.
    try {
        Run.Begin();
    } catch (const std::exception&) {
        FPercent = nullptr;
        throw RunFailure(Run);
    }
    // Each turn waits for one job's end and records it with JobDone; the run's state then decides
    // whether another turn follows.
    while (Run.State() == TBatchState::Running) {
        const bool ok = WaitForJob();
        // This job was cancelled by an interrupt, so the run is told to stop before the job's
        // outcome is recorded.
        if (FCancelSent)
            Run.Cancel();
        // Reset before the next job starts; its end can only arrive through
        // the event loop, which runs in the next wait.
        FPrintDone = false;
        FCancelSent = false;
        Run.JobDone(ok, Utf8(FPrintMsg));
    }
    FPercent = nullptr;
    if (Run.State() == TBatchState::Failed)
        throw RunFailure(Run);
    FEvents.Step(QStringLiteral("Fertig gedruckt."));
}

void TPrinterSession::Scan(const QString& NamePrefix, uint32_t Ms,
                              const std::function<void(TBleDevice*, int32_t)>& Found)
{
    // An empty address keeps the device callback from taking any device as FFound.
    FWantedAddress.clear();
    FScanFailed = false;
    FOnFound = Found;
    StartScan(NamePrefix, Ms);
    // An interrupt ends the scan early; what was found until then counts.
    WaitUntil([this] { return FScanFailed; }, static_cast<int>(Ms));
    FLink->StopScan();
    // Cleared so that later scans, such as the one in Connect, do not call Found.
    FOnFound = nullptr;
    if (FScanFailed)
        throw std::runtime_error(ScanFailure());
}

void TPrinterSession::StartScan(const QString& NameFilter, uint32_t Ms)
{
    FLink->StartScan(NameFilter.toStdString(), Ms);
    // Only a powered-off adapter is handled here; other problems surface through the scan wait.
    if (FLink->ScanState() != TBleState::bsPoweredOff)
        return;
    if (OfferPowerOn(*FLink, [this](const QString& Q) { return FEvents.Ask(Q); })) {
        // The first attempt's failure, still on its way to this thread, is old news.
        QCoreApplication::sendPostedEvents();
        FLink->StartScan(NameFilter.toStdString(), Ms);
        // After the retry, any state other than ready counts as a failed scan.
        FScanFailed = FLink->ScanState() != TBleState::bsReady;
    } else if (!FEvents.CanAsk()) {
        FEvents.Step(QStringLiteral("Einschalten mit \"bluetoothctl power on\" – oder den Befehl im Terminal "
                                    "aufrufen, dann fragt pellwerk-cli."));
    }
}

std::string TPrinterSession::ScanFailure() const
{
    const std::string problem = FLink->ScanProblem();
    // Falls back to the general scan-failure message when the link names no cause.
    return problem.empty() ? std::string(kMsgScanFailed) : problem;
}
