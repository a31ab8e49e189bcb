#include "cli/cli_printer_target.h"

#include "ble/bluez/bluez_manager.h"
#include "ble/sim/sim_ble_manager.h"
#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "cli/cli_args.h"
#include "cli/cli_error.h"
#include "cli/cli_files.h"
#include "cli/cli_printer_session.h"
#include "cli/cli_virtual_paper.h"
#include "model/mono_convert.h"
#include "protocol/v5x_job.h"

#include <stdexcept>

namespace {

constexpr uint32_t kScanMs = 10000;
constexpr int kStateWaitMs = 1500;
constexpr int kPrinterDots = 384;
const QString kVirtual = QStringLiteral("virtual");
const QString kDefaultVirtualOut = QStringLiteral("virtueller-druck.png");

struct TJobs {
    size_t Count = 1;
    std::function<void(TNimboBle&, size_t)> Start;
    std::function<int(size_t, int64_t, int64_t)> Percent;  // empty: the bar shows each job's bytes
    std::function<void()> Done;                            // after each job; empty: nothing
};

void RunSession(TBleManager& Manager, const QString& Address, const QString& NameFilter,
                const TCliPrintValues& Values, TCliStreams& S, const TJobs& Jobs)
{
    TCliPrinterSession session(S, &Manager);
    session.ApplySettings(Values.Settings);
    session.Connect(Address, NameFilter, kScanMs);
    if (Values.Protocol == TCliProtocol::V5G)
        session.RequestState(kStateWaitMs);
    for (size_t j = 0; j < Jobs.Count; ++j) {
        if (Jobs.Percent)
            session.SetProgressPercent([&Jobs, j](int64_t Sent, int64_t Total) { return Jobs.Percent(j, Sent, Total); });
        session.Print([&Jobs, j](TNimboBle& Link) { Jobs.Start(Link, j); }, j + 1 == Jobs.Count);
        if (Jobs.Done)
            Jobs.Done();
    }
}

} // namespace

TCliPrinterTarget CliPrinterTarget(const TCliArgs& A, const TAppSettings& Settings)
{
    TCliPrinterTarget t;
    const QString printer = A.Value(QStringLiteral("--printer")).value_or(QString()).trimmed();
    if (printer.compare(kVirtual, Qt::CaseInsensitive) == 0 ||
        printer.startsWith(kVirtual + QLatin1Char(':'), Qt::CaseInsensitive)) {
        t.Virtual = true;
        t.Name = printer.mid(kVirtual.size() + 1).trimmed();
        if (t.Name.isEmpty())
            t.Name = QStringLiteral("MX10");
        t.Protocol = CliProtocolOfModel(t.Name);
        t.VirtualOut = A.Value(QStringLiteral("--virtual-out")).value_or(kDefaultVirtualOut);
        return t;
    }
    if (A.Has(QStringLiteral("--virtual-out")))
        throw ECliUsage("--virtual-out gilt nur für --printer virtual", A.Command.toStdString());
    t.Address = printer.isEmpty() ? Settings.PrinterAddress.trimmed() : printer;
    if (t.Address.isEmpty())
        throw ECliUsage("Kein Drucker eingerichtet: --printer ADRESSE angeben (Adressen zeigt \"pellwerk-cli scan\")",
                        A.Command.toStdString());
    // The remembered name narrows the search to that printer, as at the editor's start.
    if (t.Address.compare(Settings.PrinterAddress, Qt::CaseInsensitive) == 0)
        t.Name = Settings.PrinterName;
    return t;
}

QStringList RunPrinterJob(const TCliPrinterTarget& Target, const TCliPrintValues& Values, TCliStreams& S,
                          const std::function<void(TNimboBle&)>& Start)
{
    return RunPrinterJobs(Target, Values, S, 1, [&Start](TNimboBle& Link, size_t) { Start(Link); }, nullptr);
}

QStringList RunPrinterJobs(const TCliPrinterTarget& Target, const TCliPrintValues& Values, TCliStreams& S, size_t Jobs,
                           const std::function<void(TNimboBle&, size_t)>& Start,
                           const std::function<int(size_t, int64_t, int64_t)>& Percent)
{
    const TJobs jobs{Jobs, Start, Percent, nullptr};
    if (!Target.Virtual) {
        TBluezManager manager;
        RunSession(manager, Target.Address, Target.Name, Values, S, jobs);
        return {};
    }

    // The folder is checked before the first packet, and each job's paper
    // leaves the simulated printer as soon as it is printed.
    TVirtualPaper paper(Target.VirtualOut, Jobs);
    TSimBleManager manager;
    QString summary;
    if (Target.Protocol == TCliProtocol::V5X) {
        auto model = std::make_shared<TSimMxwPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        int density = 0;
        TJobs taking = jobs;
        taking.Done = [&] {
            for (TSimV5XPrint& p : model->TakePrints()) {
                density = p.Density;
                paper.Add(std::move(p.Raster));
            }
        };
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, S, taking);
        summary = QStringLiteral("Dichte %1 %").arg(density);
    } else {
        auto model = std::make_shared<TSimMxPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        TSimV5GPrint last;
        TJobs taking = jobs;
        taking.Done = [&] {
            for (TSimV5GPrint& p : model->TakePrints()) {
                paper.Add(AppendBlankRows(p.Raster, p.FeedLines));
                p.Raster = TNbMonoImage{};
                last = std::move(p);
            }
        };
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, S, taking);
        summary = QStringLiteral("Vorschub %1 Zeilen, Energie %2, Qualität %3, Geschwindigkeit %4")
                      .arg(last.FeedLines)
                      .arg(last.Energy)
                      .arg(last.Quality)
                      .arg(last.Speed);
    }
    if (Jobs > 1)
        summary += QStringLiteral(", %1 Aufträge").arg(Jobs);
    const QStringList files = paper.Finish();
    const QString where = files.size() == 1 ? files.front()
                                            : QStringLiteral("%1 … %2 (%3 Bilder)").arg(files.front(), files.back()).arg(files.size());
    WriteLine(S.Out, QStringLiteral("Virtueller Drucker %1: %2 × %3 Punkte (%4) → %5")
                         .arg(Target.Name, QString::number(kPrinterDots), QString::number(paper.Rows()), summary, where));
    return files;
}

void StartRasterJob(TNimboBle& Link, const TNbMonoImage& Raster, const TCliPrintValues& Values, bool Last)
{
    if (Values.Protocol == TCliProtocol::V5X) {
        Link.PrintV5X(NbV5XBuildJob(Raster, Values.V5XDensityPercent(), 0));
        return;
    }
    TNbV5GParams params = Values.Params();
    if (!Last)
        params.FeedLines = 0;
    Link.PrintV5G(Raster, params);
}
