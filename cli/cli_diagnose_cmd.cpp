// diagnose: everything about Bluetooth and one printer that a bug report
// needs, as plain text. Prints on paper only when asked to.
#include "ble/ble_state_text.h"
#include "ble/bluez/bluez_manager.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "printjob/print_values.h"
#include "printjob/printer_session.h"
#include "lineprinter/line_printer.h"
#include "protocol/v5x_job.h"
#include "settings/app_settings.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

// Wait passed both to the V5G state request and to the V5X density probe.
constexpr int kStateWaitMs = 3000;

QString Utf8(const std::string& S)
{
    return QString::fromUtf8(S);
}

// bluetoothd tells its version only on its command line.
QString BluetoothdVersion()
{
    // The first path that exists and whose --version run ends normally within 2 s gives the
    // answer; one that hangs or crashes passes on to the next path.
    for (const char* path : {"/usr/libexec/bluetooth/bluetoothd", "/usr/lib/bluetooth/bluetoothd", "/usr/sbin/bluetoothd"}) {
        if (!QFile::exists(QString::fromLatin1(path)))
            continue;
        QProcess p;
        p.start(QString::fromLatin1(path), {QStringLiteral("--version")});
        if (p.waitForFinished(2000) && p.exitStatus() == QProcess::NormalExit)
            return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    return QStringLiteral("unbekannt (bluetoothd nicht gefunden)");
}

QString Stamp(qint64 Ms)
{
    // Right-aligned in seven places so the log columns line up, so 42 gives "     42 ms"; callers
    // trim it where it stands inside a sentence.
    return QStringLiteral("%1 ms").arg(Ms, 7);
}

void WriteReport(const QStringList& Report, const QString& FileName, TCliStreams& S)
{
    const QString text = Report.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Without a file the report goes to standard output; with one, only a short confirmation goes
    // to the error stream.
    if (FileName.isEmpty()) {
        S.Out << text.toStdString();
        S.Out.flush();
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier report untouched.
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                                     .arg(FileName, f.errorString())
                                     .toStdString());
    WriteLine(S.Err, QStringLiteral("Bericht geschrieben: ") + FileName);
}

// The state query of a V5G printer. V5X knows no query; its density command
// is the one that starts nothing (every job sends it first), so it serves as
// the probe that shows how the printer answers.
void ProbePrinter(TPrinterSession& Session, const TAppSettings& Settings, QStringList& Report)
{
    TNimboBle& link = Session.Link();
    // A zero or negative MTU or packet limit is shown as not reported.
    Report << QStringLiteral("MTU: %1").arg(link.Mtu() > 0 ? QString::number(link.Mtu()) : QStringLiteral("nicht gemeldet"))
           << QStringLiteral("Paketgröße: %1 Byte eingestellt, %2")
                  .arg(link.PacketSize())
                  .arg(link.PacketLimit() > 0 ? QStringLiteral("höchstens %1 Byte je Paket").arg(link.PacketLimit())
                                              : QStringLiteral("keine Grenze gemeldet"));
    // The stored protocol chooses the probe; any value other than V5G is treated as V5X.
    if (StoredProtocol(Settings) == TPrintProtocol::V5G) {
        Report << QStringLiteral("Zustandsabfrage (V5G A3) gesendet bei %1").arg(Stamp(Session.SinceStart()));
        Session.RequestState(kStateWaitMs);
    } else {
        Report << QStringLiteral("Dichtebefehl (V5X A2, startet keinen Druck) gesendet bei %1")
                      .arg(Stamp(Session.SinceStart()));
        Session.Probe(NbV5XDensity(PrintValuesOf(Settings).V5XDensityPercent()), kStateWaitMs);
    }
}

void TestPrint(TPrinterSession& Session, const TAppSettings& Settings)
{
    const std::u16string text = QStringLiteral("Pellwerk Testdruck %1")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                                    .toStdU16String();
    const TNbMonoImage raster = TNbLinePrinter::TextToMono(text, 384, 32, u"");
    // The protocol is read again from the settings inside the print call, the same choice the
    // probe made.
    Session.Print([&](TNimboBle& Link) {
        if (StoredProtocol(Settings) == TPrintProtocol::V5G)
            Link.PrintV5G(raster, TNbV5GParams::MX10());
        else
            Link.PrintV5X(NbV5XBuildJob(raster, PrintValuesOf(Settings).V5XDensityPercent(), 0));
    });
}

} // namespace

void CmdDiagnose(const TCliArgs& A, TCliStreams& S)
{
    // Diagnose takes no plain arguments; any given throws.
    RequirePlainCount(A, 0, 0, QString());
    TAppSettings settings;
    settings.Load();
    // --printer wins over the stored address; a blank one trims to empty and ends the report after
    // the adapter part.
    const QString address = A.Value(QStringLiteral("--printer")).value_or(settings.PrinterAddress).trimmed();
    const QString output = A.Value(QStringLiteral("-o")).value_or(QString());
    // Connect timeout in seconds, 1 to 120, default 10; 10 becomes 10000 ms at the Connect call.
    const int seconds = A.Int(QStringLiteral("--seconds"), 1, 120, 10);

    QStringList report;
    report << QStringLiteral("Pellwerk-Diagnosebericht vom %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate))
           << QStringLiteral("Programm: MIRVO Pellwerk %1").arg(QStringLiteral(PELLWERK_VERSION))
           << QStringLiteral("Qt: %1").arg(QString::fromLatin1(qVersion()))
           << QStringLiteral("bluetoothd: %1").arg(BluetoothdVersion());

    TBluezManager manager;
    const TBleState state = manager.State();
    report << QStringLiteral("Bluetooth: %1")
                  .arg(state == TBleState::bsReady ? QStringLiteral("bereit") : Utf8(NbBleStateText(state)));
    report << QString() << QStringLiteral("== Adapter ==") << manager.Describe(nullptr);

    if (address.isEmpty()) {
        // Without an address the report still goes out and the run succeeds.
        report << QString() << QStringLiteral("Kein Drucker angegeben (--printer ADRESSE) und keiner gespeichert.");
        WriteReport(report, output, S);
        return;
    }

    std::string failure;
    {
        // The session and its event sink live only in this block, so they are gone before the
        // report is written; failure is declared outside so it survives them.
        TCliPrintEvents events(S);
        TPrinterSession session(events, &manager);
        session.ApplySettings(settings);
        // The stored printer name narrows the search only when the address is the stored one,
        // compared without regard to letter case.
        const QString filter = address.compare(settings.PrinterAddress, Qt::CaseInsensitive) == 0 ? settings.PrinterName
                                                                                                  : QString();
        bool connected = false;
        try {
            session.Connect(address, filter, static_cast<uint32_t>(seconds) * 1000u);
            connected = true;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        report << QString() << QStringLiteral("== Drucker %1 ==").arg(address)
               << QStringLiteral("Verbindung: %1 nach %2")
                      .arg(connected ? QStringLiteral("hergestellt") : QStringLiteral("fehlgeschlagen: ") + Utf8(failure),
                           Stamp(session.SinceStart()).trimmed());
        if (connected) {
            // Errors of the probe or the test print land in the report as a Fehler line and in
            // failure, which fails the run once the report is written.
            try {
                ProbePrinter(session, settings, report);
                if (A.Has(QStringLiteral("--test-print")))
                    TestPrint(session, settings);
            } catch (const std::exception& e) {
                failure = e.what();
                report << QStringLiteral("Fehler: ") + Utf8(failure);
            }
        }
        // The device description is added whenever the session has a device, independent of
        // whether the connect succeeded.
        if (TBleDevice* device = session.FoundDevice())
            report << QString() << QStringLiteral("== Eigenschaften, Dienste und Merkmale ==") << manager.Describe(device);

        report << QString() << QStringLiteral("== Benachrichtigungen des Druckers ==");
        // An empty notification list gets an explicit placeholder so the section is never blank.
        if (session.Notifications().empty())
            report << QStringLiteral("(keine)");
        for (const auto& n : session.Notifications())
            report << Stamp(n.Ms) + QStringLiteral("  ") + n.Text;
        report << QString() << QStringLiteral("== Protokoll der Verbindung ==");
        for (const auto& l : session.LogLines())
            report << Stamp(l.Ms) + QStringLiteral("  ") + l.Text;
    }
    WriteReport(report, output, S);
    // The report is written either way; a printer that could not be reached still fails the run.
    if (!failure.empty())
        throw std::runtime_error(failure);
}
