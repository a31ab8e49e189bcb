#include "printjob/print_target.h"

#include "ble/bluez/bluez_manager.h"
#include "ble/sim/sim_ble_manager.h"
#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "model/mono_convert.h"
#include "printjob/output_files.h"
#include "printjob/batch_run.h"
#include "printjob/printer_session.h"
#include "printjob/stream_events.h"
#include "printjob/virtual_paper.h"
#include "protocol/v5x_job.h"

#include <stdexcept>

namespace {

constexpr uint32_t kScanMs = 10000;
constexpr int kStateWaitMs = 1500;
constexpr int kVirtualPaperDots = 384;

// One connection: the single job of Start, or the run of Plan.
struct TWork {
    std::function<void(TNimboBle&)> Start;
    const TBatchPlan* Plan = nullptr;
    std::function<TNbMonoImage(const TBatchPlan&, size_t)> Render;
    std::function<void()> BeforeJob;  // each job but the first: the one before is on paper
};

void RunSession(TBleManager& Manager, const QString& Address, const QString& NameFilter, const TPrintValues& Values,
                TPrintEvents& Events, const TWork& Work)
{
    TPrinterSession session(Events, &Manager);
    session.ApplySettings(Values.Settings);
    session.Connect(Address, NameFilter, kScanMs);
    if (Values.Protocol == TPrintProtocol::V5G)
        session.RequestState(kStateWaitMs);
    if (!Work.Plan) {
        session.Print(Work.Start);
        return;
    }
    bool first = true;
    TBatchRun run(*Work.Plan, Work.Render, [&](const TNbMonoImage& Raster, bool Last) {
        if (!first && Work.BeforeJob)
            Work.BeforeJob();
        first = false;
        StartRasterJob(session.Link(), Raster, Values, Last);
    });
    session.Run(run);
}

QStringList Run(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
                TWork Work)
{
    if (!Target.Virtual && Target.Ble) {
        RunSession(*Target.Ble, Target.Address, Target.Name, Values, Events, Work);
        return {};
    }
    if (!Target.Virtual) {
        TBluezManager manager;
        RunSession(manager, Target.Address, Target.Name, Values, Events, Work);
        return {};
    }

    // The folder is checked before the first packet, and each job's paper
    // leaves the simulated printer once the next job starts or the run ends.
    TVirtualPaper paper(Target.VirtualOut, Work.Plan ? Work.Plan->Jobs().size() : 1);
    TSimBleManager manager;
    QString summary;
    size_t jobs = 0;
    if (Target.Protocol == TPrintProtocol::V5X) {
        auto model = std::make_shared<TSimMxwPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        int density = 0;
        Work.BeforeJob = [&] {
            for (TSimV5XPrint& p : model->TakePrints()) {
                density = p.Density;
                paper.Add(std::move(p.Raster));
                ++jobs;
            }
        };
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, Events, Work);
        Work.BeforeJob();
        summary = QStringLiteral("Dichte %1 %").arg(density);
    } else {
        auto model = std::make_shared<TSimMxPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        TSimV5GPrint last;
        Work.BeforeJob = [&] {
            for (TSimV5GPrint& p : model->TakePrints()) {
                paper.Add(AppendBlankRows(p.Raster, p.FeedLines));
                p.Raster = TNbMonoImage{};
                last = std::move(p);
                ++jobs;
            }
        };
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, Events, Work);
        Work.BeforeJob();
        summary = QStringLiteral("Vorschub %1 Zeilen, Energie %2, Qualität %3, Geschwindigkeit %4")
                      .arg(last.FeedLines)
                      .arg(last.Energy)
                      .arg(last.Quality)
                      .arg(last.Speed);
    }
    if (jobs > 1)
        summary += QStringLiteral(", %1 Aufträge").arg(jobs);
    const QStringList files = paper.Finish();
    const QString where = files.size() == 1
                              ? files.front()
                              : QStringLiteral("%1 … %2 (%3 Bilder)").arg(files.front(), files.back()).arg(files.size());
    WriteLine(Out, QStringLiteral("Virtueller Drucker %1: %2 × %3 Punkte (%4) → %5")
                       .arg(Target.Name, QString::number(kVirtualPaperDots), QString::number(paper.Rows()), summary,
                            where));
    return files;
}

} // namespace

QStringList RunPrinterJob(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events,
                          std::ostream& Out, const std::function<void(TNimboBle&)>& Start)
{
    return Run(Target, Values, Events, Out, TWork{Start, nullptr, {}, {}});
}

QStringList RunPrint(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
                     const TBatchPlan& Plan, const std::function<TNbMonoImage(const TBatchPlan&, size_t)>& Render)
{
    return Run(Target, Values, Events, Out, TWork{{}, &Plan, Render, {}});
}

void StartRasterJob(TNimboBle& Link, const TNbMonoImage& Raster, const TPrintValues& Values, bool Last)
{
    if (Values.Protocol == TPrintProtocol::V5X) {
        Link.PrintV5X(NbV5XBuildJob(Raster, Values.V5XDensityPercent(), 0));
        return;
    }
    TNbV5GParams params = Values.Params();
    if (!Last)
        params.FeedLines = 0;
    Link.PrintV5G(Raster, params);
}
