// Notifications, sending with flow control, and the print jobs.
#include "ble/nimbo_ble.h"

#include "ble/head_note.h"
#include "ble/gatt_text.h"
#include "ble/link_messages.h"
#include "protocol/notifications.h"
#include "protocol/v5g_job.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {
// The flow wait is per packet. A temperature older than three minutes counts as no reading. A
// progress event is sent every 16 packets.
constexpr uint32_t kFlowWaitMs = 15000;
constexpr uint32_t kStartAckWaitMs = 5000;
constexpr uint32_t kDensitySettleMs = 60;
constexpr uint64_t kTempMaxAgeMs = 180000;
constexpr int32_t kProgressEvery = 16;

// Nearest integer, halves to the even neighbour (default rounding mode).
double RoundHalfEven(double V)
{
    // nearbyint follows the current rounding mode; under the default, 11110.5 becomes 11110 and
    // 3.5 becomes 4.
    return std::nearbyint(V);
}

std::string Fmt(int32_t V)
{
    return std::to_string(V);
}
} // namespace

// --- notifications (backend thread) -----------------------------------------

void TNimboBle::DeviceCharacteristicRead(TBleDevice* Device, TBleCharacteristic* Characteristic,
                                         const std::vector<uint8_t>& Value)
{
    if (!Characteristic)
        return;
    std::string notifyUuid;
    {
        std::lock_guard lock(FLock);
        // Notifications from a replaced device, or from before the notify characteristic is
        // chosen, are dropped. The UUID is copied so the comparison runs outside the lock.
        if (!FNotifyChar || Device != FDevice)
            return;
        notifyUuid = FNotifyUuid;
    }
    if (!NbSameUuid(Characteristic->Uuid(), notifyUuid))
        return;

    std::vector<uint8_t> data = Value;
    const uint8_t flow = NbFlowControl(data);
    if (flow == NbFlowPause || flow == NbFlowResume) {
        // Decided under the lock that Disconnect and CancelSending set the gate
        // under: a pause that comes after them must not close it again.
        std::lock_guard lock(FLock);
        if (Device != FDevice)
            return;
        // Resume always opens the gate. Pause closes it only while no cancel is pending, because a
        // cancelled SendData relies on the gate staying open.
        if (flow == NbFlowResume)
            FCanWrite.Set();
        else if (!FCancelled.load())
            FCanWrite.Reset();
    }
    int32_t temp = 0;
    if (NbParseTemperature(data, temp)) {
        // The tick is stored before the value; Temperature reads them in the opposite order.
        FLastTempTick.store(FTime->TickMs());
        FLastTemp.store(temp);
    }
    bool ok = false;
    if (NbParseV5XStartAck(data, ok)) {
        // The result is stored before the event is set, so the waiting PrintV5X reads the flag
        // that belongs to this answer.
        FStartAckOk.store(ok);
        FStartAck.Set();
    }
    // Every notification from the notify characteristic, flow and temperature ones included, also
    // goes to OnNotify.
    Queue([this, alive = FAlive, data = std::move(data)] {
        if (!*alive)
            return;
        if (TNbBytesEvent handler = FOnNotify)
            handler(this, data);
    });
}

int32_t TNimboBle::Temperature() const
{
    // Temperature first: the handler stores the tick before it, so a fresh
    // temperature never comes with an older tick.
    const int32_t temp = FLastTemp.load();
    const uint64_t tick = FLastTempTick.load();
    // A negative value means there is no reading yet; the initial value is -1.
    if (temp < 0)
        return temp;
    const uint64_t now = FTime->TickMs();
    // The now > tick test keeps the unsigned subtraction from wrapping. For example, a reading at
    // 10000 ms checked at 200000 ms is 190000 ms old, so -1 is returned.
    if (now > tick && now - tick > kTempMaxAgeMs)
        return -1;
    return temp;
}

uint16_t TNimboBle::CompensateEnergy(uint16_t Energy, int32_t TempC)
{
    double factor = 1.0;
    // For example, 20000 at 62 °C uses a factor of 0.7 and gives 14000. 12000 at 72 °C gives 6000,
    // which is raised to the floor of 10000. 8000 at 72 °C keeps 8000, because the floor is then
    // the energy itself.
    if (TempC >= 70)
        factor = 0.5;
    else if (TempC >= 65)
        factor = 0.6;
    else if (TempC >= 60)
        factor = 0.7;
    else if (TempC >= 55)
        factor = 0.8;
    else if (TempC >= 50)
        factor = 0.9;
    const double scaled = RoundHalfEven(static_cast<double>(Energy) * factor);
    const double floor = std::min<double>(Energy, 10000);
    // Both values are at most Energy, so the cast cannot overflow.
    return static_cast<uint16_t>(std::max(scaled, floor));
}

// --- sending -----------------------------------------------------------------

TNimboBle::TJobTarget TNimboBle::EnsureReady() const
{
    std::lock_guard lock(FLock);
    // The job keeps this snapshot. It does not re-read the pointers later; CheckLink with the
    // stored generation detects any change.
    if (!(FDevice && FCmdChar && FDataChar))
        throw std::runtime_error(kMsgNotReady);
    return TJobTarget{FGeneration, FCmdChar, FDataChar};
}

void TNimboBle::WritePacket(TBleCharacteristic* Characteristic, const std::vector<uint8_t>& Bytes,
                            uint64_t Generation)
{
    if (!Characteristic->Write(Bytes)) {
        // A write refused because the device went away says so.
        CheckLink(Generation);
        throw std::runtime_error(kMsgWriteFailed);
    }
}

void TNimboBle::SendData(TBleCharacteristic* Characteristic, const std::vector<uint8_t>& Data, uint64_t Generation)
{
    // The counters and progress events are int32_t, so the size must fit.
    if (Data.size() > static_cast<size_t>(INT32_MAX))
        throw std::overflow_error(kMsgTooLarge);
    const int32_t total = static_cast<int32_t>(Data.size());
    DoProgress(0, total);
    int32_t sent = 0;
    int32_t packets = 0;
    std::vector<uint8_t> packet;
    while (sent < total) {
        // A pause that arrives after a cancel must not hold the cancelled job.
        if (FCancelled.load())
            throw std::runtime_error(kMsgCancelled);
        // This waits up to 15 s for the printer to resume. The link is checked before the timeout
        // is judged, so a lost link is reported as such.
        const bool mayWrite = FTime->Wait(FCanWrite, kFlowWaitMs);
        CheckLink(Generation);
        if (!mayWrite)
            throw std::runtime_error(kMsgFlowTimeout);
        // A cancel opens the gate, so the wait returns; this second check turns it into the cancel
        // error.
        if (FCancelled.load())
            throw std::runtime_error(kMsgCancelled);
        // PacketBytes is read for every packet, so a changed setting or a newly learned limit
        // takes effect mid-job.
        const int32_t n = std::min(PacketBytes(), total - sent);
        packet.assign(Data.begin() + sent, Data.begin() + sent + n);
        WritePacket(Characteristic, packet, Generation);
        sent += n;
        ++packets;
        // For example, 1000 bytes in 20-byte packets make 50 packets, with progress reported at
        // 16, 32, 48 and 50.
        if (packets % kProgressEvery == 0 || sent == total)
            DoProgress(sent, total);
        const int32_t interval = FIntervalMs.load();
        if (interval >= 1)
            Sleep(static_cast<uint32_t>(interval));
    }
}

int32_t TNimboBle::PacketBytes()
{
    // Settings files can hold anything; a packet needs at least one byte to advance.
    const int32_t wanted = std::max(FPacketSize.load(), 1);
    const int32_t limit = FPacketLimit.load();
    // A limit of 0 means the MTU is not known yet. For example, a packet size of 180 with an MTU
    // of 100 gives 97-byte packets; the log line appears only while FLimitLogged is still clear.
    if (limit <= 0 || wanted <= limit)
        return wanted;
    if (!FLimitLogged.exchange(true))
        Log("Paketgröße auf " + Fmt(limit) + " Byte begrenzt (MTU " + Fmt(FMtu.load()) + ")");
    return limit;
}

void TNimboBle::SendCommand(const std::vector<uint8_t>& Cmd)
{
    // This runs on the calling thread without the busy flag, the flow-control gate or a cancel
    // check, writing to the command characteristic.
    const TJobTarget target = EnsureReady();
    const size_t total = Cmd.size();
    size_t sent = 0;
    std::vector<uint8_t> piece;
    while (sent < total) {
        const size_t n = std::min(static_cast<size_t>(PacketBytes()), total - sent);
        piece.assign(Cmd.begin() + sent, Cmd.begin() + sent + n);
        WritePacket(target.Cmd, piece, target.Generation);
        sent += n;
        const int32_t interval = FIntervalMs.load();
        // The sleep comes only between pieces, so a one-piece command returns right after its
        // write.
        if (sent < total && interval > 0)
            Sleep(static_cast<uint32_t>(interval));
    }
}

void TNimboBle::StartJob(std::function<void(const TJobTarget&)> Body)
{
    // EnsureReady comes before AcquireBusy, so a link that is not ready throws without touching
    // busy.
    const TJobTarget target = EnsureReady();
    AcquireBusy();
    // Reset here, not on the worker: a cancel that comes between this call
    // and the worker's first step belongs to this job and must not be lost.
    FCancelled.store(false);
    // The gate is opened so that a pause left over from an earlier job does not hold this one.
    FCanWrite.Set();
    // FOnPrintDone is copied now, so replacing the handler later does not change this job's done
    // event.
    StartWorker([target, Body = std::move(Body)] { Body(target); }, FOnPrintDone);
}

void TNimboBle::PrintV5G(const TNbMonoImage& Mono, const TNbV5GParams& Params)
{
    StartJob([this, Mono, Params](const TJobTarget& target) {
        // Working on a copy keeps the caller's energy unchanged.
        TNbV5GParams p = Params;
        if (FAutoTemperature.load()) {
            const int32_t t = Temperature();
            const int32_t coolDownMs = FCoolDownMs.load();
            // Without a reading there is nothing to wait for.
            if (t >= 0 && t >= FCoolDownTemp.load() && coolDownMs > 0) {
                Head(TNbHeadNote{t, coolDownMs, 0, 0});
                Sleep(static_cast<uint32_t>(coolDownMs));
                // The sleep may have been cut short by destruction, so the link and a cancel are
                // checked before printing.
                CheckLink(target.Generation);
                if (FCancelled.load())
                    throw std::runtime_error(kMsgCancelled);
            }
            // An energy of 0 is left as it is. The note is raised only when compensation actually
            // changed the value.
            if (t >= 0 && p.Energy != 0) {
                const uint16_t e = CompensateEnergy(p.Energy, t);
                p.Energy = e;
                if (e != Params.Energy)
                    Head(TNbHeadNote{t, 0, Params.Energy, e});
            }
        }
        const std::vector<uint8_t> job = NbV5GBuildJob(Mono, p);
        SendData(target.Data, job, target.Generation);
    });
}

void TNimboBle::PrintV5GRaw(const std::vector<uint8_t>& Job)
{
    StartJob([this, Job](const TJobTarget& target) { SendData(target.Data, Job, target.Generation); });
}

void TNimboBle::PrintV5X(const TNbV5XJob& Job)
{
    StartJob([this, Job](const TJobTarget& target) {
        // The density command is written first, then there is a 60 ms pause before the start
        // command.
        if (!Job.DensityCmd.empty()) {
            WritePacket(target.Cmd, Job.DensityCmd, target.Generation);
            Sleep(kDensitySettleMs);
        }
        // Only an answer to this start command counts.
        FStartAck.Reset();
        // The link is checked before the start command, because the density pause may have spanned
        // a disconnect.
        CheckLink(target.Generation);
        WritePacket(target.Cmd, Job.StartCmd, target.Generation);
        // The notify handler sets FStartAck when the answer comes. WakeWaits also sets it, which
        // is why the link is checked before the answer is trusted.
        const bool answered = FTime->Wait(FStartAck, kStartAckWaitMs);
        CheckLink(target.Generation);
        if (!answered)
            throw std::runtime_error(kMsgNoStartAck);
        // An answer arrived, but the printer refused the start.
        if (!FStartAckOk.load())
            throw std::runtime_error(kMsgStartRefused);
        SendData(target.Data, Job.ImageData, target.Generation);
        // The end command follows the image data; no answer to it is awaited.
        WritePacket(target.Cmd, Job.EndCmd, target.Generation);
    });
}

void TNimboBle::CancelSending()
{
    // This is done under the same lock in which the notification handler decides on a pause, so a
    // later pause cannot close the gate again. With no job running, the flag stays set until
    // StartJob clears it.
    std::lock_guard lock(FLock);
    FCancelled.store(true);
    FCanWrite.Set();
}
