/*
 * Drives one Bluetooth printer link step by step for the command line. Each step starts an
 * asynchronous link operation, then WaitUntil runs a nested Qt event loop until a flag set by a
 * link callback makes its condition true. The callbacks registered in the constructor store their
 * results in members and call Wake to leave the current loop. Connect has to succeed before
 * RequestState, Probe or Print; Scan stands on its own. Notifications and log lines are counted
 * and timestamped, and state changes become warnings on standard error.
 */
#include "cli/cli_printer_session.h"

#include "ble/link_messages.h"
#include "cli/cli_interrupt.h"
#include "protocol/notifications.h"
#include "protocol/v5g_commands.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <istream>
#include <ostream>
#include <string>
#include <stdexcept>

namespace {

// How often, in ms, a wait checks for an interrupt request; this is also the longest delay before
// it reacts to one.
constexpr int kInterruptTickMs = 100;

QString Utf8(const std::string& S)
{
    return QString::fromUtf8(S);
}

} // namespace

TCliPrinterSession::TCliPrinterSession(TCliStreams& AStreams, TBleManager* AManager)
    : FStreams(AStreams), FBar(AStreams)
{
    FClock.start();
    // Link callbacks are queued to the application object's thread, where they run inside the
    // nested loop of WaitUntil.
    TNbPostToMain post = [](std::function<void()> Call) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Call), Qt::QueuedConnection);
    };
    FLink = std::make_unique<TNimboBle>(AManager, std::move(post));
    FLink->SetOnDeviceFound([this](TNimboBle*, TBleDevice* Device, int32_t Rssi) {
        if (FOnFound)
            FOnFound(Device, Rssi);
        // Only the first device whose address matches, ignoring case, is kept. Scan clears the
        // wanted address, so its devices reach only FOnFound.
        if (!FFound && Device && !FWantedAddress.isEmpty() &&
            Utf8(Device->Address()).compare(FWantedAddress, Qt::CaseInsensitive) == 0)
            FFound = Device;
        Wake();
    });
    FLink->SetOnConnected([this](TNimboBle*, bool Success, const std::string& Msg) {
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
    // With FPercent set, the bar shows a percent out of 100 instead of the raw sent/total counts.
    FLink->SetOnProgress([this](TNimboBle*, int32_t Sent, int32_t Total) {
        if (FPercent)
            FBar.Update(FPercent(Sent, Total), 100);
        else
            FBar.Update(Sent, Total);
    });
    FLink->SetOnNotify([this](TNimboBle*, const std::vector<uint8_t>& Data) { Notify(Data); });
    FLink->SetOnLog([this](TNimboBle*, const std::string& Msg) {
        const QString line = Utf8(Msg);
        FLog << line;
        FStampedLog.push_back({FClock.elapsed(), line});
        // A failed scan is reported only through this log message; the flag ends the wait in
        // Connect or Scan.
        if (Msg == kMsgScanFailed) {
            FScanFailed = true;
            Wake();
        }
        // The cool-down and energy lines concern the user at once.
        if (line.contains(QStringLiteral("Kopftemperatur")))
            Warn(line);
    });
}

TCliPrinterSession::~TCliPrinterSession()
{
    // The link disconnects when it goes; its queued events check that it is alive.
    FLink.reset();
}

void TCliPrinterSession::ApplySettings(const TAppSettings& Settings)
{
    FLink->SetPacketSize(Settings.PacketSize);
    FLink->SetIntervalMs(Settings.IntervalMs);
    FLink->SetAutoTemperature(Settings.AutoTemp);
}

void TCliPrinterSession::Wake()
{
    if (FLoop)
        FLoop->quit();
}

TCliPrinterSession::TWaitEnd TCliPrinterSession::WaitUntil(const std::function<bool()>& Done, int Ms)
{
    // Ms of 0 or less waits without limit; Connect and Print pass 0.
    QDeadlineTimer deadline = Ms > 0 ? QDeadlineTimer(Ms) : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!Done()) {
        if (InterruptRequested()) {
            // A running job is asked to stop and reports its end as usual;
            // anything else ends here.
            if (!FPrinting)
                return TWaitEnd::Interrupted;
            // The cancel goes out once per print (Print resets FCancelSent); later interrupts only
            // keep the wait going until the job reports its end.
            if (!FCancelSent) {
                FCancelSent = true;
                Warn(QStringLiteral("Abbruch …"));
                FLink->CancelSending();
            }
        }
        if (deadline.hasExpired())
            return TWaitEnd::Timeout;
        // A fresh loop each round ends on Wake, the deadline timer or the interrupt tick, and then
        // Done and the deadline are checked again. With Ms 3000 and a wake after 1000 ms, the next
        // timer gets about 2000 ms.
        QEventLoop loop;
        QTimer timer;
        if (!deadline.isForever()) {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)));
        }
        // A signal cannot wake the loop; a short tick looks for one.
        QTimer interruptTick;
        QObject::connect(&interruptTick, &QTimer::timeout, &loop, [&loop] {
            if (InterruptRequested())
                loop.quit();
        });
        interruptTick.start(kInterruptTickMs);
        // FLoop lets Wake quit only the loop that is running; a callback outside a wait finds
        // null, and its flag is seen at the next Done check.
        FLoop = &loop;
        loop.exec();
        FLoop = nullptr;
    }
    return TWaitEnd::Done;
}

void TCliPrinterSession::Warn(const QString& Text)
{
    // The bar is finished first so the warning gets its own line instead of mixing with a bar
    // being redrawn.
    FBar.Finish();
    WriteLine(FStreams.Err, Text);
}

void TCliPrinterSession::WriteLog()
{
    FBar.Finish();
    if (FLog.isEmpty())
        return;
    WriteLine(FStreams.Err, QStringLiteral("Protokoll der Verbindung:"));
    for (const QString& line : FLog)
        WriteLine(FStreams.Err, QStringLiteral("  ") + line);
}

void TCliPrinterSession::Notify(const std::vector<uint8_t>& Data)
{
    ++FNotifications;
    FStampedNotes.push_back(
        {FClock.elapsed(), QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Data.data()),
                                                          static_cast<qsizetype>(Data.size()))
                                                   .toHex(' '))});
    Wake();
    // -1 stands for no reading; a temperature is reported only when it differs from the last one.
    int32_t temp = -1;
    if (NbParseTemperature(Data, temp) && temp != FLastTemp) {
        FLastTemp = temp;
        Warn(QStringLiteral("Kopf: %1 °C").arg(temp));
    }
    uint8_t code = 0;
    if (!NbParseStatus(Data, code))
        return;
    // A printer repeats its state with every answer; say each change once.
    const int previous = FLastState;
    FLastState = code;
    if (code == previous)
        return;
    if (FStreams.Status)
        FStreams.Status->PrinterState(code);
    switch (code) {
    case NbStateNoPaper:
        Warn(QStringLiteral("Kein Papier!"));
        break;
    case NbStateOverheated:
        Warn(QStringLiteral("Druckkopf überhitzt – kurz abkühlen lassen"));
        break;
    case NbStateBatteryLow:
        Warn(QStringLiteral("Akku schwach – bitte laden"));
        break;
    default:
        break;
    }
}

void TCliPrinterSession::Connect(const QString& Address, const QString& NameFilter, uint32_t ScanMs)
{
    FWantedAddress = Address;
    FFound = nullptr;
    FScanFailed = false;
    WriteLine(FStreams.Err, QStringLiteral("Suche Drucker %1 …").arg(Address));
    StartScan(NameFilter, ScanMs);
    // The wait ends once the address is seen or the scan fails, or half a second after the scan
    // time.
    const TWaitEnd scan = WaitUntil([this] { return FFound || FScanFailed; }, static_cast<int>(ScanMs) + 500);
    // The scan is stopped in every case before the outcome is judged.
    FLink->StopScan();
    if (scan == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
    if (FScanFailed)
        throw std::runtime_error(ScanFailure());
    if (!FFound)
        throw std::runtime_error(
            QStringLiteral("Drucker %1 nicht gefunden – eingeschaltet und in Reichweite?").arg(Address).toStdString());

    const QString name = Utf8(FFound->Name());
    WriteLine(FStreams.Err, QStringLiteral("Verbinde mit ") + name + QStringLiteral(" …"));
    FConnectDone = false;
    FLink->Connect(FFound);
    // The connect wait has no time limit; only the link's callback or an interrupt ends it.
    if (WaitUntil([this] { return FConnectDone; }, 0) == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
    // The connection log is printed before the link's own message is raised.
    if (!FConnectOk) {
        WriteLog();
        throw std::runtime_error(FConnectMsg);
    }
    WriteLine(FStreams.Err, QStringLiteral("Verbunden: ") + name);
}

void TCliPrinterSession::RequestState(int WaitMs)
{
    SendAndListen(NbV5GGetState(), WaitMs, true);
}

void TCliPrinterSession::Probe(const std::vector<uint8_t>& Cmd, int WaitMs)
{
    SendAndListen(Cmd, WaitMs, false);
}

void TCliPrinterSession::SendAndListen(const std::vector<uint8_t>& Cmd, int WaitMs, bool UntilState)
{
    // The counter before sending lets only answers that arrive after this command end the wait. A
    // send that throws is ignored, and so is a timeout.
    const int before = FNotifications;
    try {
        FLink->SendCommand(Cmd);
    } catch (const std::exception&) {
        return;
    }
    // With UntilState, a status must also have been parsed at some point (FLastState of 0 or
    // more).
    if (WaitUntil([this, before, UntilState] { return FNotifications > before && (!UntilState || FLastState >= 0); },
                  WaitMs) == TWaitEnd::Interrupted)
        throw std::runtime_error(kMsgCancelled);
}

void TCliPrinterSession::Print(const std::function<void(TNimboBle&)>& Start, bool Last)
{
    FPrintDone = false;
    FCancelSent = false;
    Start(*FLink);
    // Set only after Start returns; from then on WaitUntil never returns Interrupted, so its
    // result is not checked here.
    FPrinting = true;
    WaitUntil([this] { return FPrintDone; }, 0);
    FPrinting = false;
    FBar.Finish();
    if (!FPrintOk) {
        WriteLog();
        throw std::runtime_error("Druck fehlgeschlagen: " + FPrintMsg);
    }
    // Only the last job of a batch prints the closing message.
    if (Last)
        WriteLine(FStreams.Err, QStringLiteral("Fertig gedruckt."));
}

void TCliPrinterSession::Scan(const QString& NamePrefix, uint32_t Ms,
                              const std::function<void(TBleDevice*, int32_t)>& Found)
{
    FWantedAddress.clear();
    FScanFailed = false;
    FOnFound = Found;
    StartScan(NamePrefix, Ms);
    // An interrupt ends the scan early; what was found until then counts.
    WaitUntil([this] { return FScanFailed; }, static_cast<int>(Ms));
    FLink->StopScan();
    FOnFound = nullptr;
    if (FScanFailed)
        throw std::runtime_error(ScanFailure());
}

void TCliPrinterSession::StartScan(const QString& NameFilter, uint32_t Ms)
{
    FLink->StartScan(NameFilter.toStdString(), Ms);
    // Only a powered-off adapter leads to the question; other failures come through the log
    // callback.
    if (FLink->ScanState() != TBleState::bsPoweredOff)
        return;
    if (AskPowerOn() && FLink->PowerOn()) {
        // The first attempt's failure, still on its way to this thread, is old news.
        QCoreApplication::sendPostedEvents();
        FLink->StartScan(NameFilter.toStdString(), Ms);
        // The second attempt is judged directly by ScanState; any state but ready marks the scan
        // failed, so the following wait ends at once.
        FScanFailed = FLink->ScanState() != TBleState::bsReady;
    } else if (!FStreams.Ask)
        WriteLine(FStreams.Err, QStringLiteral("Einschalten mit \"bluetoothctl power on\" – oder den Befehl im Terminal "
                                               "aufrufen, dann fragt pellwerk-cli."));
}

bool TCliPrinterSession::AskPowerOn()
{
    if (!FStreams.Ask)
        return false;
    FStreams.Err << "Bluetooth ist ausgeschaltet. Jetzt einschalten? [j/N] ";
    FStreams.Err.flush();
    std::string answer;
    std::getline(*FStreams.Ask, answer);
    const QString a = QString::fromStdString(answer).trimmed().toLower();
    // Only j, ja, y or yes in any case counts as consent; an empty answer or the end of input
    // means no.
    return a == QStringLiteral("j") || a == QStringLiteral("ja") || a == QStringLiteral("y") || a == QStringLiteral("yes");
}

std::string TCliPrinterSession::ScanFailure() const
{
    const std::string problem = FLink->ScanProblem();
    // The link's own description is preferred; the general scan message is used when it is empty.
    return problem.empty() ? std::string(kMsgScanFailed) : problem;
}
