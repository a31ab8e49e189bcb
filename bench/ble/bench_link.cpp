// CPU cost of a long label job through the printer link to a simulated MX
// printer, and the CPU a job uses while the printer holds it paused.
#include "ble/nimbo_ble.h"
#include "ble/sim/sim_ble_manager.h"
#include "ble/sim/testing/sim_main_queue.h"
#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/testing/sim_faults.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Measures CPU time of every thread of the process rather than wall time, so waiting on the
// simulated printer costs nothing.
double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A 1000 mm label: 384 x 8000 dots with a pattern, 448 KB as a V5G job.
TNbMonoImage LongLabel()
{
    TNbMonoImage m;
    m.Init(384, 8000, 0);
    for (int32_t y = 0; y < m.Height; ++y)
        for (int32_t x = 0; x < m.Width; ++x)
            m.Dots[static_cast<size_t>(y) * m.Width + x] = ((x ^ y) % 7 == 0) ? 1 : 0;
    return m;
}

// Link, simulated printer and main queue, connected; real time throughout.
struct TRig {
    TSimBleManager Manager;
    TSimMainQueue Main;
    // Shared with the manager through AddPrinter, so the rig can still read the printer's prints
    // and counters after the jobs.
    std::shared_ptr<TSimMxPrinter> Printer = std::make_shared<TSimMxPrinter>();
    std::unique_ptr<TNimboBle> Link;
    int Done = 0;
    bool LastOk = false;

    TRig()
    {
        TBleDevice* device = Manager.AddPrinter(Printer);
        Link = std::make_unique<TNimboBle>(&Manager, Main.Poster());
        bool connected = false;
        // Only a successful connection ends the wait below; a failed one leaves connected false,
        // RunUntil returns false and the constructor throws.
        Link->SetOnConnected([&](TNimboBle*, bool ok, const std::string&) { connected = ok; });
        // Done counts finished jobs over the whole life of the rig, so WaitDone takes a total to
        // reach rather than waiting for one more job.
        Link->SetOnPrintDone([this](TNimboBle*, bool ok, const std::string&) {
            ++Done;
            LastOk = ok;
        });
        Link->Connect(device);
        if (!Main.RunUntil([&] { return connected; }))
            throw std::runtime_error("no connection to the simulated printer");
        // Set only after the connection is up.
        Link->SetPacketSize(180);
        Link->SetIntervalMs(0);
        Link->SetAutoTemperature(false);
    }

    // Runs the main queue until n jobs in all have finished, for at most 60 seconds; false means
    // they never did.
    bool WaitDone(int n) { return Main.RunUntil([&] { return Done >= n; }, std::chrono::seconds(60)); }
};

void BM_LongLabelJob(benchmark::State& state)
{
    TRig rig;
    const TNbMonoImage label = LongLabel();
    int jobs = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        rig.Link->PrintV5G(label, TNbV5GParams::Default());
        // ++jobs turns the wait into a running total: the third iteration waits for Done >= 3.
        if (!rig.WaitDone(++jobs) || !rig.LastOk) {
            state.SkipWithError("job failed");
            break;
        }
        // The manual time is CPU seconds; wall time goes to its own counter.
        state.SetIterationTime(ProcessCpuSeconds() - cpu0);
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["wall_ms_per_job"] = wall / jobs;
    const std::vector<TSimV5GPrint> prints = rig.Printer->Prints();
    // Compares the last raster the printer received with the label, so a fast but wrong job does
    // not count.
    if (prints.empty() || prints.back().Raster.Dots != label.Dots)
        state.SkipWithError("printed raster differs");
    state.counters["job_bytes"] = static_cast<double>(rig.Printer->BytesWritten()) / jobs;
    state.counters["pauses_per_job"] = static_cast<double>(rig.Printer->Pauses()) / jobs;
}
// Reported time is process CPU time per job (all threads: link, simulated backend, printer model).
BENCHMARK(BM_LongLabelJob)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PausedJobIdles(benchmark::State& state)
{
    TRig rig;
    rig.Printer->SetBuffer(64 * 1024, 1024, 4096);
    const TNbMonoImage label = LongLabel();
    const auto pause = std::chrono::milliseconds(state.range(0));
    int jobs = 0;
    double pausedCpu = 0;
    for (auto _ : state) {
        TSimFaults stall;
        // With NeverResume the printer stays paused once it pauses, until the faults are cleared
        // and Resume is called below.
        stall.NeverResume = true;
        SetFaults(*rig.Printer, stall);
        rig.Link->PrintV5G(label, TNbV5GParams::Default());
        while (!(rig.Printer->Paused() && rig.Manager.IsIdle()))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const double cpu0 = ProcessCpuSeconds();
        // Any polling the link does while the job is held shows up as CPU time in this span.
        std::this_thread::sleep_for(pause);
        const double cpu = ProcessCpuSeconds() - cpu0;
        state.SetIterationTime(cpu);
        pausedCpu += cpu;
        SetFaults(*rig.Printer, TSimFaults{});
        rig.Printer->Resume();
        if (!rig.WaitDone(++jobs) || !rig.LastOk) {
            state.SkipWithError("job failed");
            break;
        }
    }
    state.counters["paused_ms"] = static_cast<double>(pause.count());
    // Average CPU per pause in ms: 0.006 s over 5 jobs gives 1.2.
    state.counters["cpu_ms_while_paused"] = pausedCpu * 1000.0 / jobs;
}
// Reported time is process CPU time spent while the printer holds the job paused.
BENCHMARK(BM_PausedJobIdles)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
