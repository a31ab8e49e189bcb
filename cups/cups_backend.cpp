/*
 * Runs the backend in one of two modes. With no arguments it scans Bluetooth through BlueZ and
 * writes one device line per printer address, then the virtual printer's line. With a job's
 * arguments, RunJob reads the URI, copies, PPD choices and document, and PrintLabels sends every
 * page of each copy through RunPrint, drawing each job's labels only when that job is due.
 * Failures while the job is prepared become EJobInput and exit with the cancel code. Failures
 * while printing exit with the failed code, and the queue's policy decides what follows.
 */
#include "cups/cups_backend.h"

#include "ble/bluez/bluez_manager.h"
#include "cups/cups_messages.h"
#include "cups/cups_options.h"
#include "cups/cups_pages.h"
#include "cups/cups_ppd.h"
#include "cups/cups_uri.h"
#include "printjob/batch_plan.h"
#include "printjob/job_render.h"
#include "printjob/print_target.h"
#include "printjob/printer_session.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace {

// Four seconds of scanning during discovery; the prefix is handed to the scan as the name filter.
constexpr uint32_t kDiscoveryScanMs = 4000;
const QString kNamePrefix = QStringLiteral("MX");

// Device lines are read word by word with quoted strings: a printer's name
// must not end a string early.
QString Quotable(const QString& Text)
{
    // Quotes, backslashes and control characters become underscores, so MX"10 is written as MX_10.
    QString out;
    for (const QChar c : Text)
        out += (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                   ? QLatin1Char('_')
                   : c;
    return out;
}

void DeviceLine(std::ostream& Out, const QString& Uri, const QString& Make, const QString& Info, const QString& Id)
{
    // CUPS device-line order: class, URI, make and model, info, device ID, and an empty location.
    // The Id is placed as given, so callers make it quotable first.
    const QString line = QStringLiteral("direct %1 \"%2\" \"%3\" \"%4\" \"\"\n").arg(Uri, Quotable(Make), Quotable(Info), Id);
    Out << line.toStdString();
    // Flushed per line so the reader gets each printer as soon as it is found.
    Out.flush();
}

// Failures before the printer is woken void the job alone; the queue goes on.
struct EJobInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString VirtualOut(const TCupsDeviceUri& Uri, const QString& JobId)
{
    // Recorded before mkpath so that only a folder created here gets new modes; an existing folder
    // keeps its own.
    const bool existed = QDir(Uri.Folder).exists();
    if (!QDir().mkpath(Uri.Folder))
        throw std::runtime_error(
            QStringLiteral("Der Ordner \"%1\" des virtuellen Druckers kann nicht angelegt werden").arg(Uri.Folder).toStdString());
    if (!existed)
        QFile::setPermissions(Uri.Folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    QString id = JobId;
    // Only letters, digits, _ and - remain: job id "12/a b" gives auftrag-12ab.png, and an id with
    // none of these gives auftrag-0.png.
    id.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z_-]")));
    return QDir(Uri.Folder).filePath(QStringLiteral("auftrag-%1.png").arg(id.isEmpty() ? QStringLiteral("0") : id));
}

// The scheduler's user writes the pictures; the person who set the queue up
// wants to look at them.
void KeepReadable(const QString& File)
{
    QFile::setPermissions(File, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther);
}

// Copies go out in jobs of whole labels like pages, so only the scheduler's
// own limit applies.
constexpr int kMaxCopies = 9999;

int Copies(const QString& Text)
{
    bool ok = false;
    // " 3 " reads as 3; "0", "10000" and "abc" throw EJobInput, which ends in the cancel exit
    // code.
    const int n = Text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxCopies)
        throw EJobInput(QStringLiteral("Ungültige Anzahl Kopien \"%1\" (1 bis %2)").arg(Text).arg(kMaxCopies).toStdString());
    return n;
}

// The document CUPS hands over, or standard input kept in a file for the
// PDF reader, which needs to seek.
class TJobFile {
public:
    explicit TJobFile(const QStringList& Args)
    {
        // Args[5] is the optional file argument, the sixth after the program name.
        if (Args.size() > 5) {
            FPath = Args[5];
            return;
        }
        // The temporary file lives as long as this object and is removed with it.
        FTemp.setFileTemplate(QDir::tempPath() + QStringLiteral("/pellwerk-auftrag-XXXXXX"));
        if (!FTemp.open())
            throw std::runtime_error(
                QStringLiteral("Zwischendatei für den Auftrag kann nicht angelegt werden: %1").arg(FTemp.errorString()).toStdString());
        char buffer[65536];
        // read() fails on the last short chunk, but gcount() is still above zero, so the tail is
        // written too; the loop ends once a read yields nothing.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0)
            if (FTemp.write(buffer, std::cin.gcount()) != std::cin.gcount())
                throw std::runtime_error(
                    QStringLiteral("Zwischendatei für den Auftrag kann nicht geschrieben werden: %1").arg(FTemp.errorString()).toStdString());
        // Flushed so that a reader opening the file by name sees every byte.
        FTemp.flush();
        FPath = FTemp.fileName();
    }
    const QString& Path() const { return FPath; }

private:
    QTemporaryFile FTemp;
    QString FPath;
};

void PrintLabels(const TCupsDeviceUri& Uri, const TPrintValues& Values, TCupsDocument& Document, int Copies,
                 const QString& JobId, TBleManager* Ble)
{
    TPrintTarget target;
    target.Ble = Ble;
    target.Virtual = Uri.Virtual;
    target.Name = Uri.Name;
    target.Address = Uri.Address;
    if (Uri.Virtual) {
        target.Protocol = Uri.Protocol;
        target.VirtualOut = VirtualOut(Uri, JobId);
    }

    // Every copy is the whole document, in page order.
    const int pages = Document.PageCount();
    std::vector<int32_t> rows;
    for (int page = 1; page <= pages; ++page)
        rows.push_back(Document.PageRows(page));
    const TBatchPlan plan =
        TBatchPlan::Pages(rows, Copies, Values.GapDots(), Values.JobRows(), Values.HardLimitRows());

    TCupsPrintEvents events;
    // The callback renders one job's items on demand; each item draws its page of the document
    // again.
    RunPrint(target, Values, events, events.Info(), plan, [&](const TBatchPlan& Plan, size_t Job) {
        // Drawn only now: one job's labels in memory at a time.
        return RenderJob(Plan, Job, [&](const TBatchItem& Item) { return Document.Render(Item.Page); });
    });
    // The picture exists only after RunPrint, so its modes are set afterwards.
    if (Uri.Virtual)
        KeepReadable(target.VirtualOut);
    // One PAGE message per plan item, numbered from 1, each counting one copy.
    for (size_t i = 1; i <= plan.ItemCount(); ++i)
        CupsMessage("PAGE", QStringLiteral("%1 1").arg(i));
}

int RunJob(const QStringList& Args, const TCupsBackendEnv& Env)
{
    // Cleared at the start and again after success; a failed job leaves its reasons standing.
    TCupsPrintEvents::ClearReasons();
    const TCupsDeviceUri uri = ParseCupsUri(Env.DeviceUri);
    std::unique_ptr<TJobFile> file;
    std::unique_ptr<TCupsDocument> document;
    TPrintValues values;
    int copies = 1;
    // Everything in this block becomes EJobInput (exit 5, job void). PrintLabels stays outside, so
    // its errors keep their type and give exit 1.
    try {
        copies = Copies(Args[3]);
        const TAppSettings defaults;
        const TCupsJobChoices choices =
            CupsJobChoices(CupsMarkedChoices(Env.PpdFile, Args[4]), defaults, uri.Protocol);
        values = CupsPrintValues(defaults, uri.Protocol, choices);
        // Values carried in the device URI win over the defaults and the PPD choices.
        if (uri.PacketSize)
            values.Settings.PacketSize = *uri.PacketSize;
        if (uri.PauseMs)
            values.Settings.IntervalMs = *uri.PauseMs;
        file = std::make_unique<TJobFile>(Args);
        CupsMessage("INFO", QStringLiteral("Bereite das Dokument vor …"));
        // Everything that can be wrong with the document shows before the printer is woken.
        document = std::make_unique<TCupsDocument>(file->Path(), choices);
    } catch (const std::exception& e) {
        throw EJobInput(QStringLiteral("Das Dokument kann nicht gedruckt werden: %1")
                            .arg(QString::fromUtf8(e.what()))
                            .toStdString());
    }
    // Args[0] is the job id, which names the virtual printer's picture.
    PrintLabels(uri, values, *document, copies, Args[0], Env.Ble);
    TCupsPrintEvents::ClearReasons();
    return kCupsBackendOk;
}

} // namespace

void CupsListDevices(TBleManager& Manager, uint32_t ScanMs, std::ostream& Out)
{
    // One entry per address; the first name seen for an address is kept.
    struct TSeen {
        QString Name;
        QString Address;
    };
    std::vector<TSeen> seen;
    {
        TCupsMessageStream debug("DEBUG");
        TStreamPrintEvents events(debug, false, nullptr);
        try {
            TPrinterSession session(events, &Manager);
            session.Scan(kNamePrefix, ScanMs, [&](TBleDevice* Device, int32_t) {
                // Addresses are compared in upper case, so one printer seen twice with different
                // case is listed once.
                const QString address = QString::fromStdString(Device->Address()).toUpper();
                if (std::none_of(seen.begin(), seen.end(), [&](const TSeen& s) { return s.Address == address; }))
                    seen.push_back({QString::fromStdString(Device->Name()), address});
            });
        } catch (const std::exception& e) {
            // No Bluetooth here: the virtual printer is still worth listing.
            CupsMessage("DEBUG", QString::fromUtf8(e.what()));
        }
    }
    for (const TSeen& s : seen) {
        TCupsDeviceUri uri;
        uri.Address = s.Address;
        uri.Name = s.Name;
        uri.Protocol = ProtocolOfModel(s.Name);
        // The device ID's fields are separated by ';', so semicolons are removed from the name
        // after quoting.
        const QString model = QStringLiteral("MIRVO Pellwerk %1").arg(s.Name);
        DeviceLine(Out, CupsUriText(uri), model, QStringLiteral("%1 (Bluetooth %2)").arg(model, s.Address),
                   QStringLiteral("MFG:MIRVO;MDL:Pellwerk %1;CMD:PDF;").arg(Quotable(s.Name).remove(QLatin1Char(';'))));
    }
    // The virtual printer is always listed, as MX10 and with an empty device ID.
    TCupsDeviceUri virt;
    virt.Virtual = true;
    virt.Name = QStringLiteral("MX10");
    DeviceLine(Out, CupsUriText(virt), QStringLiteral("MIRVO Pellwerk"),
               QStringLiteral("MIRVO Pellwerk: virtueller Drucker (Bilder in %1)").arg(CupsDefaultVirtualFolder()),
               QString());
}

int RunCupsBackend(const QStringList& Args, const TCupsBackendEnv& Env, std::ostream& Out)
{
    // Discovery always uses BlueZ; Env.Ble is only read when printing a job.
    if (Args.isEmpty()) {
        TBluezManager manager;
        CupsListDevices(manager, kDiscoveryScanMs, Out);
        return kCupsBackendOk;
    }
    // Five arguments without a file, six with one; anything else is a usage error.
    if (Args.size() < 5 || Args.size() > 6) {
        CupsMessage("ERROR", QStringLiteral("Aufruf: pellwerk AUFTRAG BENUTZER TITEL KOPIEN OPTIONEN [DATEI]"));
        return kCupsBackendFailed;
    }
    // EJobInput maps to the cancel code so that only this job is dropped; other errors leave the
    // decision to the queue.
    try {
        return RunJob(Args, Env);
    } catch (const EJobInput& e) {
        CupsMessage("ERROR", QString::fromUtf8(e.what()));
        return kCupsBackendCancel;
    } catch (const std::exception& e) {
        CupsMessage("ERROR", QString::fromUtf8(e.what()));
        return kCupsBackendFailed;
    }
}
