/*
 * Base for simulated printers: it keeps the GATT layout, connection state, subscriptions and write
 * statistics, and runs subclass hooks with FMutex held. Hooks queue notifications into an outbox
 * through Notify or NotifyOn. Each public method that may have queued something releases FMutex
 * and then calls Flush, which hands the outbox to the notify sink. A shared conduct object decides
 * whether discovery, notifications and writes are refused and when the link drops. Lock order is
 * FEmitMutex before FMutex.
 */
#include "ble/sim/sim_printer_model.h"

#include "ble/ble_central.h"
#include "ble/gatt_text.h"

#include <algorithm>

namespace {
bool SameUuid(const std::string& A, const std::string& B)
{
    return NbSameUuid(A, B);
}
} // namespace

// One service AE30: AE01 takes writes with and without response, AE02 notifies, and AE03, present
// only when withData is set, takes writes without response.
std::vector<TSimServiceSpec> SimPrinterLayout(bool withData)
{
    TSimServiceSpec s{kSimUuidAe30, {}};
    s.Characteristics.push_back({kSimUuidAe01, cpWrite | cpWriteWithoutResponse});
    s.Characteristics.push_back({kSimUuidAe02, cpNotify});
    if (withData)
        s.Characteristics.push_back({kSimUuidAe03, cpWriteWithoutResponse});
    return {s};
}

// Starts with a default conduct so FConduct is never null; SetConduct keeps this true by replacing
// null with a fresh default.
TSimPrinterModel::TSimPrinterModel(std::string name, std::string address, std::vector<TSimServiceSpec> services)
    : FName(std::move(name)), FAddress(std::move(address)), FServices(std::move(services)),
      FConduct(std::make_shared<TSimConduct>())
{
}

TSimPrinterModel::~TSimPrinterModel() = default;

void TSimPrinterModel::SetConduct(std::shared_ptr<const TSimConduct> conduct)
{
    if (!conduct)
        conduct = std::make_shared<TSimConduct>();
    std::lock_guard lock(FMutex);
    FConduct = std::move(conduct);
}

// The caller gets its own reference, which stays valid even if the conduct is replaced meanwhile.
std::shared_ptr<const TSimConduct> TSimPrinterModel::Conduct() const
{
    std::lock_guard lock(FMutex);
    return FConduct;
}

// Taken under FEmitMutex, which Flush holds while calling the sinks, so once this returns no call
// into the previous sink is still running.
void TSimPrinterModel::SetNotifySink(TNotifySink sink)
{
    std::lock_guard emit(FEmitMutex);
    FNotifySink = std::move(sink);
}

void TSimPrinterModel::SetDropSink(TDropSink sink)
{
    std::lock_guard emit(FEmitMutex);
    FDropSink = std::move(sink);
}

// Subscriptions are cleared, so a client must subscribe again after every connect; Flush delivers
// anything OnConnect queued.
void TSimPrinterModel::Connect()
{
    {
        std::lock_guard lock(FMutex);
        FConnected = true;
        FSubscribed.clear();
        OnConnect();
    }
    Flush(false);
}

// Queued notifications are discarded, and the drop sink is not called.
void TSimPrinterModel::Disconnect()
{
    std::lock_guard lock(FMutex);
    FConnected = false;
    FSubscribed.clear();
    FOutbox.clear();
}

bool TSimPrinterModel::IsConnected() const
{
    std::lock_guard lock(FMutex);
    return FConnected;
}

// Reads only FServices; callers hold FMutex.
bool TSimPrinterModel::HasChar(const std::string& uuid) const
{
    for (const TSimServiceSpec& s : FServices)
        for (const TSimCharSpec& c : s.Characteristics)
            if (SameUuid(c.Uuid, uuid))
                return true;
    return false;
}

// Subscribing twice calls OnSubscribed only the first time, and removing an absent subscription
// still returns true.
bool TSimPrinterModel::SetNotify(const std::string& charUuid, bool enable)
{
    {
        std::lock_guard lock(FMutex);
        if (!FConnected || FConduct->RefusesNotify() || !HasChar(charUuid))
            return false;
        auto it = std::find_if(FSubscribed.begin(), FSubscribed.end(),
                               [&](const std::string& u) { return SameUuid(u, charUuid); });
        if (enable && it == FSubscribed.end()) {
            FSubscribed.push_back(charUuid);
            OnSubscribed(charUuid);
        } else if (!enable && it != FSubscribed.end()) {
            FSubscribed.erase(it);
        }
    }
    Flush(false);
    return true;
}

bool TSimPrinterModel::IsSubscribed(const std::string& charUuid) const
{
    std::lock_guard lock(FMutex);
    return std::any_of(FSubscribed.begin(), FSubscribed.end(),
                       [&](const std::string& u) { return SameUuid(u, charUuid); });
}

// The counters are updated before OnPacket sees the packet. DropsAfter receives the running total
// including this packet. On a drop the outbox is cleared, so replies to this very packet are lost,
// and Flush(true) then calls the drop sink; the write itself still returns true.
bool TSimPrinterModel::Write(const std::string& charUuid, const std::vector<uint8_t>& value)
{
    bool dropped = false;
    {
        std::lock_guard lock(FMutex);
        if (!FConnected || FConduct->RefusesWrites() || !HasChar(charUuid))
            return false;
        FBytes += static_cast<int64_t>(value.size());
        ++FPackets;
        auto it = std::find_if(FPerChar.begin(), FPerChar.end(),
                               [&](const TCharCount& c) { return SameUuid(c.Uuid, charUuid); });
        if (it == FPerChar.end())
            it = FPerChar.insert(FPerChar.end(), TCharCount{charUuid, 0, {}});
        it->Bytes += static_cast<int64_t>(value.size());
        it->Sizes.push_back(value.size());
        OnPacket(charUuid, value);
        if (FConduct->DropsAfter(FBytes)) {
            // The radio link is gone: whatever the printer still wanted to say is lost.
            FConnected = false;
            FSubscribed.clear();
            FOutbox.clear();
            dropped = true;
        }
    }
    Flush(dropped);
    return true;
}

// Returns OnPump's answer, so the dispatcher keeps pumping until the subclass has nothing left to
// drain or the link is down.
bool TSimPrinterModel::Pump()
{
    bool worked;
    {
        std::lock_guard lock(FMutex);
        if (!FConnected)
            return false;
        worked = OnPump();
    }
    Flush(false);
    return worked;
}

// Goes through the same connection and subscription filter as the printer's own notifications.
void TSimPrinterModel::InjectNotification(const std::string& charUuid, const std::vector<uint8_t>& value)
{
    {
        std::lock_guard lock(FMutex);
        NotifyOn(charUuid, value);
    }
    Flush(false);
}

void TSimPrinterModel::Notify(const std::vector<uint8_t>& value)
{
    NotifyOn(kSimUuidAe02, value);
}

// Requires FMutex held; silently drops the value when disconnected or when the characteristic is
// not subscribed.
void TSimPrinterModel::NotifyOn(const std::string& charUuid, const std::vector<uint8_t>& value)
{
    if (!FConnected)
        return;
    const bool subscribed = std::any_of(FSubscribed.begin(), FSubscribed.end(),
                                        [&](const std::string& u) { return SameUuid(u, charUuid); });
    if (subscribed)
        FOutbox.push_back({charUuid, value});
}

// FEmitMutex serialises flushes, so notifications reach the sink in queue order. The outbox is
// swapped out under FMutex and the sinks run without it, so a sink can post to the manager while
// hooks keep queueing. FFlushing marks notifications that have left the outbox but not yet reached
// the sink.
void TSimPrinterModel::Flush(bool dropped)
{
    std::lock_guard emit(FEmitMutex);
    std::vector<TPending> out;
    {
        std::lock_guard lock(FMutex);
        out.swap(FOutbox);
        ++FFlushing;
    }
    if (FNotifySink)
        for (const TPending& p : out)
            FNotifySink(p.CharUuid, p.Value);
    if (dropped && FDropSink)
        FDropSink();
    std::lock_guard lock(FMutex);
    --FFlushing;
}

// Also true while a Flush is between taking the outbox and handing it to the sink, so the
// manager's idle check cannot miss notifications in transit.
bool TSimPrinterModel::HasPendingNotifications() const
{
    std::lock_guard lock(FMutex);
    return !FOutbox.empty() || FFlushing > 0;
}

int64_t TSimPrinterModel::BytesWritten() const
{
    std::lock_guard lock(FMutex);
    return FBytes;
}

// Returns 0 for a characteristic never written; PacketSizes likewise returns an empty list.
int64_t TSimPrinterModel::BytesWritten(const std::string& charUuid) const
{
    std::lock_guard lock(FMutex);
    for (const TCharCount& c : FPerChar)
        if (SameUuid(c.Uuid, charUuid))
            return c.Bytes;
    return 0;
}

std::vector<size_t> TSimPrinterModel::PacketSizes(const std::string& charUuid) const
{
    std::lock_guard lock(FMutex);
    for (const TCharCount& c : FPerChar)
        if (SameUuid(c.Uuid, charUuid))
            return c.Sizes;
    return {};
}

int TSimPrinterModel::PacketsWritten() const
{
    std::lock_guard lock(FMutex);
    return FPackets;
}
