/*
 * Runs a print over one connection to a real or simulated printer. Run picks the central: the one
 * the target gives, BlueZ, or a simulated central holding one simulated model of the target's
 * protocol. RunSession then connects, asks a V5G printer for its state, and either prints the
 * single job of TWork::Start or drives a TBatchRun over the plan. For a virtual printer, the jobs
 * it received are stacked into one picture, saved as PNG and summed up on Out. StartRasterJob is
 * what each job of a run calls to send its raster.
 */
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
#include "protocol/v5x_job.h"

#include <stdexcept>

namespace {

// Milliseconds for the scan in Connect and for the wait for a V5G state answer.
constexpr uint32_t kScanMs = 10000;
constexpr int kStateWaitMs = 1500;

// One connection: the single job of Start, or the run of Plan.
struct TWork {
    // Used only when Plan is null; RunSession decides between the two kinds of work by Plan alone.
    std::function<void(TNimboBle&)> Start;
    const TBatchPlan* Plan = nullptr;
    std::function<TNbMonoImage(const TBatchPlan&, size_t)> Render;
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
    // The run's start call sends on this session's link, so every job goes over the same
    // connection; the plan is copied into the run.
    TBatchRun run(*Work.Plan, Work.Render, [&](const TNbMonoImage& Raster, bool Last) {
        StartRasterJob(session.Link(), Raster, Values, Last);
    });
    session.Run(run);
}

// What the printer put on paper, all jobs one below the other.
template <class TPrint, class F>
TNbMonoImage JoinPrints(const std::vector<TPrint>& Prints, F&& Paper)
{
    // No completed print leaves nothing to show, so this raises instead of saving an empty
    // picture.
    if (Prints.empty())
        throw std::runtime_error("Der virtuelle Drucker hat keinen vollständigen Druck erhalten");
    if (Prints.size() == 1)
        return Paper(Prints.front());
    std::vector<TNbMonoImage> parts;
    for (const TPrint& p : Prints)
        parts.push_back(Paper(p));
    // Stacked with no extra rows, because the gaps between labels are already inside each job's
    // raster.
    return StackMonoImages(parts, 0);
}

void Run(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
         const TWork& Work)
{
    // A given central serves only real printers; a virtual printer always gets its own simulated
    // central.
    if (!Target.Virtual && Target.Ble) {
        RunSession(*Target.Ble, Target.Address, Target.Name, Values, Events, Work);
        return;
    }
    if (!Target.Virtual) {
        TBluezManager manager;
        RunSession(manager, Target.Address, Target.Name, Values, Events, Work);
        return;
    }

    TSimBleManager manager;
    TNbMonoImage printed;
    QString summary;
    size_t jobs = 0;
    // An empty Target.Protocol takes the V5G branch, the same as V5G.
    if (Target.Protocol == TPrintProtocol::V5X) {
        auto model = std::make_shared<TSimMxwPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        // The simulated model's own address is used, with no name filter.
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, Events, Work);
        const std::vector<TSimV5XPrint> prints = model->Prints();
        printed = JoinPrints(prints, [](const TSimV5XPrint& p) { return p.Raster; });
        // JoinPrints has already raised on an empty list, so back() has an element; the summary
        // shows the last job's values.
        summary = QStringLiteral("Dichte %1 %").arg(prints.back().Density);
        jobs = prints.size();
    } else {
        auto model = std::make_shared<TSimMxPrinter>(Target.Name.toStdString());
        manager.AddPrinter(model);
        RunSession(manager, QString::fromStdString(model->Address()), QString(), Values, Events, Work);
        const std::vector<TSimV5GPrint> prints = model->Prints();
        // Each V5G print's feed lines become blank rows below its raster, so the picture shows the
        // paper fed out.
        printed = JoinPrints(prints, [](const TSimV5GPrint& p) { return AppendBlankRows(p.Raster, p.FeedLines); });
        const TSimV5GPrint& p = prints.back();
        summary = QStringLiteral("Vorschub %1 Zeilen, Energie %2, Qualität %3, Geschwindigkeit %4")
                      .arg(p.FeedLines)
                      .arg(p.Energy)
                      .arg(p.Quality)
                      .arg(p.Speed);
        jobs = prints.size();
    }
    // The number of jobs is added only when there is more than one.
    if (jobs > 1)
        summary += QStringLiteral(", %1 Aufträge").arg(jobs);
    SavePng(MonoToImage(printed), Target.VirtualOut);
    WriteLine(Out, QStringLiteral("Virtueller Drucker %1: %2 × %3 Punkte (%4) → %5")
                       .arg(Target.Name, QString::number(printed.Width), QString::number(printed.Height), summary,
                            Target.VirtualOut));
}

} // namespace

void RunPrinterJob(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
                   const std::function<void(TNimboBle&)>& Start)
{
    // A null plan makes RunSession print the one job that Start begins.
    Run(Target, Values, Events, Out, TWork{Start, nullptr, {}});
}

void RunPrint(const TPrintTarget& Target, const TPrintValues& Values, TPrintEvents& Events, std::ostream& Out,
              const TBatchPlan& Plan, const std::function<TNbMonoImage(const TBatchPlan&, size_t)>& Render)
{
    // The plan is borrowed by pointer, so it must outlive this call, which it does as the caller's
    // argument.
    Run(Target, Values, Events, Out, TWork{{}, &Plan, Render});
}

void StartRasterJob(TNimboBle& Link, const TNbMonoImage& Raster, const TPrintValues& Values, bool Last)
{
    if (Values.Protocol == TPrintProtocol::V5X) {
        // A V5X job carries no feed setting here, so Last plays no part for this protocol.
        Link.PrintV5X(NbV5XBuildJob(Raster, Values.V5XDensityPercent(), 0));
        return;
    }
    TNbV5GParams params = Values.Params();
    // Example: a run of three jobs sends FeedLines 0, 0 and then the settings' value, so the
    // labels of later jobs continue directly below the earlier ones.
    if (!Last)
        params.FeedLines = 0;
    Link.PrintV5G(Raster, params);
}
