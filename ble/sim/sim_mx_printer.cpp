/*
 * Simulated printer model for the V5G protocol: every write goes through the decoder, whose frames
 * build the prints, and each 0xA3 frame is answered with a state report. A byte counter paces the
 * sender. Crossing the high mark notifies the pause message, and pumping drains the counter and
 * notifies the resume message at the low mark. The hooks run with the base FMutex held, and the
 * public accessors take it themselves.
 */
#include "ble/sim/sim_mx_printer.h"

#include "ble/gatt_text.h"
#include "protocol/frame.h"

#include <algorithm>

namespace {
// Sent unchanged on each pause and each resume.
const std::vector<uint8_t> kPause = {0x51, 0x78, 0xAE, 0x01, 0x01, 0x00, 0x10, 0x70, 0xFF};
const std::vector<uint8_t> kResume = {0x51, 0x78, 0xAE, 0x01, 0x01, 0x00, 0x00, 0x00, 0xFF};
} // namespace

TSimMxPrinter::TSimMxPrinter(std::string name, std::string address, bool withData)
    : TSimPrinterModel(std::move(name), std::move(address), SimPrinterLayout(withData))
{
}

TSimMxPrinter::TSimMxPrinter(std::string name, std::string address, std::vector<TSimServiceSpec> services)
    : TSimPrinterModel(std::move(name), std::move(address), std::move(services))
{
}

void TSimMxPrinter::SetState(uint8_t state)
{
    std::lock_guard lock(FMutex);
    FState = state;
}

void TSimMxPrinter::SetHeadTemperature(int tempC)
{
    std::lock_guard lock(FMutex);
    FTempC = tempC;
}

void TSimMxPrinter::SetBuffer(int64_t high, int64_t low, int64_t drainPerPump)
{
    std::lock_guard lock(FMutex);
    FHigh = high;
    FLow = low;
    FDrain = drainPerPump;
}

// The notification is queued under the lock and flushed after the lock is released, since Flush
// takes FMutex itself. It reaches the client only when connected and subscribed to AE02, but the
// pause ends and is counted either way.
void TSimMxPrinter::Resume()
{
    {
        std::lock_guard lock(FMutex);
        FPaused = false;
        ++FResumes;
        Notify(kResume);
    }
    Flush();
}

// A new connection starts with an empty buffer and no pause; decoded prints and counters are kept.
void TSimMxPrinter::OnConnect()
{
    FPaused = false;
    FBuffered = 0;
}

// The subscription is recorded before this hook runs, so the temperature queued here is delivered.
void TSimMxPrinter::OnSubscribed(const std::string& charUuid)
{
    if (FTempC >= 0 && NbSameUuid(charUuid, kSimUuidAe02))
        Notify(NbFrame(false, 0xD3, {static_cast<uint8_t>(FTempC)}));
}

void TSimMxPrinter::ReportState()
{
    ++FStateRequests;
    Notify(NbFrame(false, 0xA3, {FState}));
    if (FTempC >= 0)
        Notify(NbFrame(false, 0xD3, {static_cast<uint8_t>(FTempC)}));
    for (const std::vector<uint8_t>& extra : ConductLocked().AfterStateReport())
        Notify(extra);
}

// The paused count is taken before this packet's bytes are added. Every byte, commands included,
// counts toward the buffer; with the default high mark of 4096 and 512-byte packets, the eighth
// packet sends the single pause.
void TSimMxPrinter::OnPacket(const std::string&, const std::vector<uint8_t>& value)
{
    if (FPaused)
        ++FPacketsWhilePaused;
    for (const TSimV5GDecoder::TFrame& f : FDecoder.Feed(value)) {
        FDecoder.Apply(f);
        if (f.Cmd == 0xA3)
            ReportState();
    }
    FBuffered += static_cast<int64_t>(value.size());
    if (!FPaused && FBuffered >= FHigh) {
        FPaused = true;
        ++FPauses;
        Notify(kPause);
    }
}

// Returning false on an empty buffer ends the dispatcher's pump loop. A conduct that never resumes
// keeps the pause until Resume is called.
bool TSimMxPrinter::OnPump()
{
    if (FBuffered == 0)
        return false;
    FBuffered -= std::min(FBuffered, FDrain);
    if (FPaused && FBuffered <= FLow && !ConductLocked().NeverResumes()) {
        FPaused = false;
        ++FResumes;
        Notify(kResume);
    }
    return true;
}

std::vector<TSimV5GPrint> TSimMxPrinter::Prints() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.Prints();
}

std::vector<TSimV5GPrint> TSimMxPrinter::TakePrints()
{
    std::lock_guard lock(FMutex);
    return FDecoder.TakePrints();
}

TSimV5GPrint TSimMxPrinter::Current() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.Current();
}

int TSimMxPrinter::PacketsWhilePaused() const
{
    std::lock_guard lock(FMutex);
    return FPacketsWhilePaused;
}

int TSimMxPrinter::FrameErrors() const
{
    std::lock_guard lock(FMutex);
    return FDecoder.FrameErrors();
}

int TSimMxPrinter::Pauses() const
{
    std::lock_guard lock(FMutex);
    return FPauses;
}

int TSimMxPrinter::Resumes() const
{
    std::lock_guard lock(FMutex);
    return FResumes;
}

bool TSimMxPrinter::Paused() const
{
    std::lock_guard lock(FMutex);
    return FPaused;
}

int TSimMxPrinter::StateRequests() const
{
    std::lock_guard lock(FMutex);
    return FStateRequests;
}
