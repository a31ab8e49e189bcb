// cups-install: the label printer as a print queue of the system's CUPS, so
// that every application prints to it from its print dialog.
#include "cli/cli_args.h"
#include "cups/cups_install_cmd.h"
#include "cups/cups_ppd.h"
#include "cups/cups_uri.h"
#include "cli/cli_error.h"
#include "cli/cli_print_values.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Sixty seconds for lpadmin before it is killed.
constexpr int kLpadminMs = 60000;

// The --protocol option comes first; otherwise the saved protocol is used only when the address is
// the saved printer's, and V5G in every other case.
TPrintProtocol ProtocolOf(const TCliArgs& A, const TAppSettings& Settings, bool Remembered)
{
    if (const std::optional<TPrintProtocol> p = CliProtocolOption(A))
        return *p;
    return Remembered ? ProtocolOf(Settings) : TPrintProtocol::V5G;
}

TCupsDeviceUri DeviceFor(const TCliArgs& A, const TAppSettings& Settings)
{
    // The first plain argument, or else the saved printer address.
    const QString arg = A.Plain.isEmpty() ? Settings.PrinterAddress.trimmed() : A.Plain[0].trimmed();
    if (arg.isEmpty())
        throw ECliUsage("Kein Drucker eingerichtet: ADRESSE angeben (Adressen zeigt \"pellwerk-cli scan\")",
                        "cups-install");
    TCupsDeviceUri uri;
    // "virtual" alone has seven characters, so mid(8) gives an empty name; "virtual:MX10" gives
    // MX10.
    if (arg.compare(QStringLiteral("virtual"), Qt::CaseInsensitive) == 0 ||
        arg.startsWith(QStringLiteral("virtual:"), Qt::CaseInsensitive)) {
        uri.Virtual = true;
        uri.Name = arg.mid(8).trimmed();
        uri.Folder = A.Value(QStringLiteral("--virtual-folder")).value_or(CupsDefaultVirtualFolder());
        // The parser is the judge of what a queue can hold, so the URI is built and read back.
        return ParseCupsUri(CupsUriText(uri));
    }
    // A folder makes sense only for the virtual printer, so it is rejected together with a
    // Bluetooth address.
    if (A.Has(QStringLiteral("--virtual-folder")))
        throw ECliUsage("--virtual-folder gilt nur für den virtuellen Drucker", "cups-install");
    // Six pairs of hex digits separated by colons, in either case.
    static const QRegularExpression address(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    if (!address.match(arg).hasMatch())
        throw ECliUsage(QStringLiteral("\"%1\" ist keine Bluetooth-Adresse (Form C0:FF:EE:00:00:10)").arg(arg).toStdString(),
                        "cups-install");
    // The saved address in other letter case still counts as the same printer; only then are its
    // name and protocol taken from the settings.
    const bool remembered = arg.compare(Settings.PrinterAddress.trimmed(), Qt::CaseInsensitive) == 0;
    uri.Address = arg.toUpper();
    uri.Protocol = ProtocolOf(A, Settings, remembered);
    if (remembered)
        uri.Name = Settings.PrinterName;
    return uri;
}

// Without a known name, the protocol chooses the model shown in the queue's description.
QString ModelName(const TCupsDeviceUri& Uri)
{
    if (!Uri.Name.isEmpty())
        return Uri.Name;
    return Uri.Protocol == TPrintProtocol::V5X ? QStringLiteral("MXW01") : QStringLiteral("MX10");
}

} // namespace

void CmdCupsInstall(const TCliArgs& A, TCliStreams& S)
{
    RequirePlainCount(A, 0, 1, QStringLiteral("Adresse"));
    TAppSettings settings;
    settings.Load();
    const TCupsDeviceUri device = DeviceFor(A, settings);
    // The queue name defaults to one name for the virtual printer and another for a Bluetooth
    // printer.
    const QString queue = A.Value(QStringLiteral("--name"))
                              .value_or(device.Virtual ? QStringLiteral("Pellwerk-virtuell") : QStringLiteral("Pellwerk"));
    // Between 1 and 127 characters from letters, digits, _, . and -; "Mein Drucker" fails because
    // of the space.
    static const QRegularExpression queueName(QStringLiteral("^[A-Za-z0-9_.-]{1,127}$"));
    if (!queueName.match(queue).hasMatch())
        throw ECliUsage(QStringLiteral("Ungültiger Name der Druckwarteschlange \"%1\": nur Buchstaben, Ziffern, _ . -")
                            .arg(queue)
                            .toStdString(),
                        "cups-install");

    // Only these folders are searched, because lpadmin often lives outside a user's PATH.
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"),
                                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                           QStringLiteral("/sbin")});
    if (lpadmin.isEmpty())
        throw std::runtime_error("CUPS ist nicht installiert: das Programm lpadmin fehlt (Debian-Paket cups)");

    // The PPD file lives until this function returns, so it still exists while lpadmin reads it.
    QTemporaryFile ppd(QDir::tempPath() + QStringLiteral("/pellwerk-XXXXXX.ppd"));
    // Flushed so that lpadmin, opening the file by name, sees the whole description.
    if (!ppd.open() || ppd.write(CupsPpd(settings, device.Protocol, ModelName(device))) < 0 || !ppd.flush())
        throw std::runtime_error(
            QStringLiteral("Druckerbeschreibung konnte nicht geschrieben werden: %1").arg(ppd.errorString()).toStdString());

    TCupsDeviceUri linked = device;
    const TAppSettings programDefaults;
    // Only values that differ from the program defaults go into the URI, clamped: a packet size of
    // 1000 is stored as 512, and a pause of 500 ms as 200.
    if (settings.PacketSize != programDefaults.PacketSize)
        linked.PacketSize = std::clamp(settings.PacketSize, 20, 512);
    if (settings.IntervalMs != programDefaults.IntervalMs)
        linked.PauseMs = std::clamp(settings.IntervalMs, 0, 200);
    const QString uri = CupsUriText(linked);
    const QString location = device.Virtual ? QStringLiteral("Bilder in %1").arg(device.Folder)
                                            : QStringLiteral("Bluetooth %1").arg(device.Address);
    // abort-job: a printer that is off fails its job with the reason and
    // the queue goes on with the next one, instead of stopping for good.
    const QStringList args = {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                              QStringLiteral("-P"), ppd.fileName(), QStringLiteral("-D"),
                              QStringLiteral("MIRVO Pellwerk %1").arg(ModelName(device)), QStringLiteral("-L"), location,
                              QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")};
    QProcess p;
    p.start(lpadmin, args);
    if (!p.waitForStarted())
        throw std::runtime_error(QStringLiteral("lpadmin konnte nicht gestartet werden: %1").arg(p.errorString()).toStdString());
    if (!p.waitForFinished(kLpadminMs)) {
        // Killed, then waited for, so the process is reaped before the error is thrown.
        p.kill();
        p.waitForFinished();
        throw std::runtime_error("lpadmin antwortet nicht (läuft CUPS?)");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // lpadmin's own error text when it gave one, otherwise its exit code.
        QString why = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (why.isEmpty())
            why = QStringLiteral("Rückgabewert %1").arg(p.exitCode());
        throw std::runtime_error(
            QStringLiteral("Druckwarteschlange \"%1\" konnte nicht eingerichtet werden: %2").arg(queue, why).toStdString());
    }
    // The full URI is shown, including any packet size and pause it carries.
    WriteLine(S.Out, QStringLiteral("Druckwarteschlange \"%1\" eingerichtet: %2").arg(queue, uri));
    WriteLine(S.Out, QStringLiteral("Drucken zum Beispiel mit: lp -d %1 versandetikett.pdf").arg(queue));
}
