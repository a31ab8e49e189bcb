/*
 * Simulated BLE central that wraps each printer model in a device whose services and
 * characteristics are built from the model's layout, and delivers every listener event from one
 * dispatcher thread. Model notifications and discovery reports enter a FIFO queue through Post.
 * Run hands each one to the listener under FDeliverMutex, then, once the queue is empty, pumps the
 * printers of connected devices so their buffers drain. Posted and delivered sequence numbers let
 * Write and WaitIdle block until the events they caused have been delivered. FMutex guards the
 * queue, counters, state and device list, and no listener call runs while it is held.
 */
#include "ble/sim/sim_ble_manager.h"

#include "ble/gatt_text.h"

#include <algorithm>
#include <atomic>
#include <chrono>

class TSimDevice;

class TSimCharacteristic : public TBleCharacteristic {
public:
    // Keeps a reference to the device that owns it and its own spec, which supplies the UUID and
    // properties.
    TSimCharacteristic(TSimDevice& device, TSimCharSpec layout) : FDevice(device), FSpec(std::move(layout)) {}
    std::string Uuid() const override { return FSpec.Uuid; }
    uint32_t Properties() const override { return FSpec.Properties; }
    bool SetNotify(bool enable) override;
    bool Write(const std::vector<uint8_t>& value) override;

private:
    TSimDevice& FDevice;
    const TSimCharSpec FSpec;
};

class TSimService : public TBleService {
public:
    explicit TSimService(std::string uuid) : FUuid(std::move(uuid)) {}
    std::string Uuid() const override { return FUuid; }
    std::vector<TBleCharacteristic*> Characteristics() const override
    {
        std::vector<TBleCharacteristic*> out;
        for (const auto& c : FChars)
            out.push_back(c.get());
        return out;
    }
    // Public so the owning device's constructor can fill it; the order follows the model's service
    // spec.
    std::vector<std::unique_ptr<TSimCharacteristic>> FChars;

private:
    const std::string FUuid;
};

class TSimDevice : public TBleDevice {
public:
    // Mirrors the model's service specs one to one, then installs two sinks that capture this. A
    // notification for a UUID the layout lacks is dropped; any other is posted as
    // CharacteristicChanged, with the value captured by copy. A dropped link clears both flags
    // without any listener event, so later writes and SetNotify fail and Services() lists nothing.
    TSimDevice(TSimBleManager& manager, std::shared_ptr<TSimPrinterModel> model, int rssi)
        : FManager(manager), FModel(std::move(model)), FRssi(rssi)
    {
        for (const TSimServiceSpec& s : FModel->Services()) {
            auto service = std::make_unique<TSimService>(s.Uuid);
            for (const TSimCharSpec& c : s.Characteristics)
                service->FChars.push_back(std::make_unique<TSimCharacteristic>(*this, c));
            FServices.push_back(std::move(service));
        }
        FModel->SetNotifySink([this](const std::string& uuid, const std::vector<uint8_t>& value) {
            TSimCharacteristic* c = Find(uuid);
            if (!c)
                return;
            FManager.Post([this, c, value](TBleListener* l) { l->CharacteristicChanged(this, c, value); });
        });
        FModel->SetDropSink([this] {
            FConnected.store(false);
            FDiscovered.store(false);
        });
    }
    // The model is shared and may outlive this device; clearing the sinks, which capture this,
    // stops the model from calling into a destroyed device.
    ~TSimDevice() override
    {
        FModel->SetNotifySink(nullptr);
        FModel->SetDropSink(nullptr);
    }

    std::string Name() const override { return FModel->Name(); }
    std::string Address() const override { return FModel->Address(); }
    // A refusing conduct leaves the device unconnected and returns false. An ignoring conduct
    // still connects, so writes work, but no ServicesDiscovered is posted and Services() stays
    // empty. Otherwise the event is posted and the services become visible.
    bool DiscoverServices() override
    {
        const std::shared_ptr<const TSimConduct> conduct = FModel->Conduct();
        if (conduct->RefusesDiscovery())
            return false;
        const bool answers = !conduct->IgnoresDiscovery();
        FModel->Connect();
        FConnected.store(true);
        FDiscovered.store(answers);
        if (answers)
            FManager.Post([this](TBleListener* l) { l->ServicesDiscovered(this); });
        return true;
    }
    std::vector<TBleService*> Services() const override
    {
        // Nothing is known of a device whose discovery never finished.
        std::vector<TBleService*> out;
        if (FDiscovered.load())
            for (const auto& s : FServices)
                out.push_back(s.get());
        return out;
    }
    void Disconnect() override
    {
        // As BlueZ does: the services of a connection that is gone are not listed.
        FConnected.store(false);
        FDiscovered.store(false);
        FModel->Disconnect();
    }

    // Returns the first characteristic across all services whose UUID matches by NbSameUuid, or
    // nullptr.
    TSimCharacteristic* Find(const std::string& uuid) const
    {
        for (const auto& s : FServices)
            for (const auto& c : s->FChars)
                if (NbSameUuid(c->Uuid(), uuid))
                    return c.get();
        return nullptr;
    }

    TSimBleManager& FManager;
    const std::shared_ptr<TSimPrinterModel> FModel;
    // Signal strength reported with every DeviceDiscovered for this device.
    const int FRssi;
    std::atomic<bool> FConnected{false};
    std::atomic<bool> FDiscovered{false};
    std::vector<std::unique_ptr<TSimService>> FServices;
};

bool TSimCharacteristic::SetNotify(bool enable)
{
    // Subscribing needs the device's connected flag as well as the model's own checks.
    return FDevice.FConnected.load() && FDevice.FModel->SetNotify(FSpec.Uuid, enable);
}

// The model's Write can flush replies through the notify sink, which posts them. Comparing the
// posted count before and after, and waiting for the later count, means the listener has received
// every such reply (for example a state report) before Write returns.
bool TSimCharacteristic::Write(const std::vector<uint8_t>& value)
{
    if (!FDevice.FConnected.load())
        return false;
    const uint64_t before = FDevice.FManager.PostedCount();
    const bool ok = FDevice.FModel->Write(FSpec.Uuid, value);
    const uint64_t after = FDevice.FManager.PostedCount();
    if (after > before)
        FDevice.FManager.WaitDelivered(after);
    return ok;
}

// --- manager -------------------------------------------------------------------

TSimBleManager::TSimBleManager()
{
    // The thread id is stored under FMutex, the lock SetListener reads it under; the queue is
    // still empty here, so Run has nothing to deliver yet.
    FThread = std::thread([this] { Run(); });
    std::lock_guard lock(FMutex);
    FDispatcherId = FThread.get_id();
}

// Run drains the queue before it honours FStop, so calls posted before destruction are still
// delivered; devices are destroyed only after the thread has joined, so no pump touches a freed
// device.
TSimBleManager::~TSimBleManager()
{
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FCond.notify_all();
    FThread.join();
    FDevices.clear();
}

// The device is built outside the lock; the returned pointer stays valid until the manager is
// destroyed, because the vector holds unique_ptrs.
TBleDevice* TSimBleManager::AddPrinter(std::shared_ptr<TSimPrinterModel> model, int rssi)
{
    auto device = std::make_unique<TSimDevice>(*this, std::move(model), rssi);
    TBleDevice* out = device.get();
    std::lock_guard lock(FMutex);
    FDevices.push_back(std::move(device));
    return out;
}

// Linear search by model identity; returns nullptr when the model was never added.
TBleDevice* TSimBleManager::DeviceOf(const TSimPrinterModel* model) const
{
    std::lock_guard lock(FMutex);
    for (const auto& d : FDevices)
        if (d->FModel.get() == model)
            return d.get();
    return nullptr;
}

void TSimBleManager::SetDiscoveryRefused(bool refused)
{
    std::lock_guard lock(FMutex);
    FRefused = refused;
}

void TSimBleManager::SetState(TBleState state)
{
    std::lock_guard lock(FMutex);
    FState = state;
}

TBleState TSimBleManager::State()
{
    std::lock_guard lock(FMutex);
    return FState;
}

// Only bsPoweredOff moves to bsReady; from any other state nothing changes, and the result tells
// whether the state is already bsReady.
bool TSimBleManager::PowerOn()
{
    std::lock_guard lock(FMutex);
    if (FState != TBleState::bsPoweredOff)
        return FState == TBleState::bsReady;
    FState = TBleState::bsReady;
    return true;
}

int TSimBleManager::ScansStarted() const
{
    std::lock_guard lock(FMutex);
    return FScans;
}

int TSimBleManager::ScansCancelled() const
{
    std::lock_guard lock(FMutex);
    return FCancels;
}

// Run holds FDeliverMutex while a listener runs, and std::mutex is not recursive, so a call from
// the dispatcher assigns directly. From any other thread, taking FDeliverMutex waits for the
// delivery in progress, so after return the old listener is not being called.
void TSimBleManager::SetListener(TBleListener* listener)
{
    bool onDispatcher;
    {
        std::lock_guard lock(FMutex);
        onDispatcher = std::this_thread::get_id() == FDispatcherId;
    }
    if (onDispatcher) {
        FListener = listener; // the delivery lock is ours already
        return;
    }
    std::lock_guard deliver(FDeliverMutex);
    FListener = listener;
}

// The scan filter argument is ignored. A refused or not-ready manager returns false without
// counting a scan. Devices are snapshotted under FMutex and posted after it is released, since
// Post takes FMutex itself; with devices A and B the listener sees A, B, A, B.
bool TSimBleManager::StartDiscovery(uint32_t)
{
    std::vector<std::pair<TSimDevice*, int>> devices;
    {
        std::lock_guard lock(FMutex);
        if (FRefused || FState != TBleState::bsReady)
            return false;
        ++FScans;
        for (const auto& d : FDevices)
            devices.emplace_back(d.get(), d->FRssi);
    }
    // Radios report a device more than once during a scan.
    for (int round = 0; round < 2; ++round)
        for (auto [device, rssi] : devices)
            Post([device, rssi](TBleListener* l) { l->DeviceDiscovered(device, rssi); });
    return true;
}

// Only counted: reports that StartDiscovery already posted are still delivered.
void TSimBleManager::CancelDiscovery()
{
    std::lock_guard lock(FMutex);
    ++FCancels;
}

// Sequence numbers start at 1 and follow queue order. Run increments FDelivered once per call in
// the same order, so FDelivered >= seq means the call numbered seq has been handled.
uint64_t TSimBleManager::Post(std::function<void(TBleListener*)> call)
{
    uint64_t seq;
    {
        std::lock_guard lock(FMutex);
        FQueue.push_back(std::move(call));
        seq = ++FPosted;
    }
    FCond.notify_all();
    return seq;
}

uint64_t TSimBleManager::PostedCount() const
{
    std::lock_guard lock(FMutex);
    return FPosted;
}

// Run notifies FCond after every delivery, so this wakes as each call completes.
void TSimBleManager::WaitDelivered(uint64_t seq) const
{
    std::unique_lock lock(FMutex);
    FCond.wait(lock, [&] { return FDelivered >= seq; });
}

// Models are collected under FMutex and queried after it is released, so the manager lock is never
// held while a model's lock is taken.
bool TSimBleManager::ModelsQuiet() const
{
    std::vector<TSimPrinterModel*> models;
    {
        std::lock_guard lock(FMutex);
        for (const auto& d : FDevices)
            models.push_back(d->FModel.get());
    }
    return std::none_of(models.begin(), models.end(),
                        [](const TSimPrinterModel* m) { return m->HasPendingNotifications(); });
}

bool TSimBleManager::IsIdle() const
{
    // Models first: a notification leaves a model before it enters the queue.
    if (!ModelsQuiet())
        return false;
    std::lock_guard lock(FMutex);
    return FQueue.empty() && !FBusy;
}

// Pending notifications inside a model do not signal FCond, so each wait is capped at one
// millisecond and the full IsIdle check, models included, is repeated.
void TSimBleManager::WaitIdle() const
{
    while (!IsIdle()) {
        std::unique_lock lock(FMutex);
        FCond.wait_for(lock, std::chrono::milliseconds(1), [this] { return FQueue.empty() && !FBusy; });
    }
}

// Calls run one at a time in post order. With no listener a call is dropped but still counted as
// delivered, so waiters never hang on it. FBusy, set by any delivery, marks that the printers must
// be pumped once the queue empties. Each connected model is pumped until it reports no work; for
// example, 5000 buffered bytes at 1024 per pump take five working pumps. Notifications posted
// during pumping send the loop back to delivery, and FBusy is cleared only after a pump round
// leaves the queue empty.
void TSimBleManager::Run()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        if (!FQueue.empty()) {
            auto call = std::move(FQueue.front());
            FQueue.pop_front();
            FBusy = true;
            lock.unlock();
            {
                std::lock_guard deliver(FDeliverMutex);
                if (FListener)
                    call(FListener);
            }
            lock.lock();
            ++FDelivered;
            FCond.notify_all();
            continue;
        }
        if (FStop)
            break;
        if (FBusy) {
            // Everything is delivered: the printers may get on with their work.
            std::vector<TSimDevice*> devices;
            for (const auto& d : FDevices)
                devices.push_back(d.get());
            lock.unlock();
            for (TSimDevice* d : devices)
                while (d->FConnected.load() && d->FModel->Pump()) {
                }
            lock.lock();
            if (!FQueue.empty())
                continue;
            FBusy = false;
            FCond.notify_all();
        }
        FCond.wait(lock, [this] { return FStop || !FQueue.empty(); });
    }
}
