// Life cycle, events and the worker of the printer link.
#include "ble/nimbo_ble.h"

#include "ble/head_note.h"
#include "ble/link_messages.h"

#include <stdexcept>
#include <system_error>

// FMainThread records the constructing thread, and Queue compares against it later. FAlive is a
// shared flag that queued closures copy, so a closure that runs after destruction can still see
// the link is gone.
TNimboBle::TNimboBle(TBleManager* AManager, TNbPostToMain APost, TTimeSource* ATime)
    : FManager(AManager)
    , FPost(std::move(APost))
    , FTime(ATime ? ATime : &TSteadyTimeSource::Instance())
    , FMainThread(std::this_thread::get_id())
    , FAlive(std::make_shared<bool>(true))
{
    // Without a post function, events from the worker and backend threads could never be
    // delivered, so construction fails at once.
    if (!FPost)
        throw std::invalid_argument("TNimboBle: keine Zustellung an den Hauptthread");
    if (FManager)
        FManager->SetListener(&FListener);
}

TNimboBle::~TNimboBle()
{
    // No callback can run once the listener is gone; then everything the
    // worker could be waiting for is set, so it sees the end and stops.
    if (FManager)
        FManager->SetListener(nullptr);
    FDestroying.store(true);
    FCancelled.store(true);
    WakeWaits();
    FShutdown.Set();
    // Disconnect may throw, and a destructor must not.
    try {
        Disconnect();
    } catch (...) {
        // Nothing left to report to.
    }
    // The join comes before FAlive is cleared because the worker may still touch members. Closures
    // it queued earlier run later, find the flag false and return.
    if (FWorker.joinable())
        FWorker.join();
    *FAlive = false;
}

TBleDevice* TNimboBle::Device() const
{
    std::lock_guard lock(FLock);
    return FDevice;
}

bool TNimboBle::IsReady() const
{
    std::lock_guard lock(FLock);
    return FDevice && FCmdChar && FDataChar;
}

// --- events ------------------------------------------------------------------

void TNimboBle::Queue(std::function<void()> Call)
{
    // On the main thread the call runs at once, before Queue returns. From any other thread it
    // goes through the post function, which keeps the order of that thread's calls.
    if (std::this_thread::get_id() == FMainThread)
        Call();
    else
        FPost(std::move(Call));
}

void TNimboBle::Log(const std::string& Msg)
{
    // The closure copies Msg and the alive flag, so it is harmless if it runs after the link was
    // destroyed.
    Queue([this, alive = FAlive, Msg] {
        if (!*alive)
            return;
        // A copy: the handler may replace itself while it runs.
        if (TNbLogEvent handler = FOnLog)
            handler(this, Msg);
    });
}

void TNimboBle::Head(const TNbHeadNote& Note)
{
    // Both the log line and the typed event go through Queue from the same thread, so the log line
    // always arrives before OnHead.
    Log(HeadNoteText(Note));
    Queue([this, alive = FAlive, Note] {
        if (!*alive)
            return;
        if (TNbHeadEvent handler = FOnHead)
            handler(this, Note);
    });
}

void TNimboBle::DoProgress(int32_t Sent, int32_t Total)
{
    Queue([this, alive = FAlive, Sent, Total] {
        if (!*alive)
            return;
        if (TNbProgressEvent handler = FOnProgress)
            handler(this, Sent, Total);
    });
}

// --- worker ------------------------------------------------------------------

void TNimboBle::AcquireBusy()
{
    int32_t expected = 0;
    // The compare-and-swap from 0 to 1 lets only one caller win. A second connect or print while a
    // worker runs throws at once instead of waiting.
    if (!FBusy.compare_exchange_strong(expected, 1))
        throw std::runtime_error(kMsgBusy);
}

void TNimboBle::RunAsync(std::function<void()> Work, const TNbDoneEvent& Done)
{
    // Busy is taken before StartWorker, so the join there only ever meets a worker that has
    // already finished its work.
    AcquireBusy();
    StartWorker(std::move(Work), Done);
}

void TNimboBle::StartWorker(std::function<void()> Work, TNbDoneEvent Done)
{
    // The previous worker has released the busy flag; at most it is still
    // queueing its done event.
    if (FWorker.joinable())
        FWorker.join();
    try {
        // Any exception from Work becomes Done with Success false and the exception text. For
        // example, a cancelled job reports kMsgCancelled through OnPrintDone.
        FWorker = std::thread([this, Work = std::move(Work), Done = std::move(Done)] {
            bool ok = true;
            std::string msg = "OK";
            try {
                Work();
            } catch (const std::exception& e) {
                ok = false;
                msg = e.what();
            } catch (...) {
                ok = false;
                msg = kMsgUnknownError;
            }
            // Busy is released before the done event is posted, so an OnPrintDone handler can
            // start the next job. StartWorker then joins this thread, which has only the post left
            // to do.
            FBusy.exchange(0);
            // While the link is being destroyed, no new event is posted; the alive check inside
            // covers events that were already queued.
            if (Done && !FDestroying.load()) {
                try {
                    FPost([this, alive = FAlive, Done, ok, msg] {
                        if (*alive)
                            Done(this, ok, msg);
                    });
                } catch (...) {
                    // Out of memory at the very end: the event is lost, the thread must not be.
                }
            }
        });
    } catch (const std::system_error&) {
        // When the thread cannot be created, busy is given back so the link stays usable, and the
        // caller gets a runtime error.
        FBusy.exchange(0);
        throw std::runtime_error(kMsgNoThread);
    }
}

void TNimboBle::Sleep(uint32_t Ms)
{
    // Waits on FShutdown with a timeout, so destruction ends the sleep early; callers check the
    // link afterwards.
    FTime->Wait(FShutdown, Ms);
}

bool TNimboBle::IsCurrent(uint64_t Generation) const
{
    // This is checked without the lock, so a closing link counts as gone even while the generation
    // still matches.
    if (FDestroying.load())
        return false;
    std::lock_guard lock(FLock);
    return FGeneration == Generation;
}

void TNimboBle::CheckLink(uint64_t Generation) const
{
    // Work calls this after each wait. For example, a job started at generation 3 fails here once
    // FGeneration has moved on to 4.
    if (!IsCurrent(Generation))
        throw std::runtime_error(kMsgLinkGone);
}

void TNimboBle::WakeWaits()
{
    // Sets each event a worker can block on, so every pending wait returns at once and the
    // following checks end the work.
    FServicesDone.Set();
    FCanWrite.Set();
    FStartAck.Set();
}

// --- platform callbacks ------------------------------------------------------

void TNimboBle::TListener::DeviceDiscovered(TBleDevice* device, int rssi)
{
    // These forwarders run on backend threads. The listener holds a reference to the link, which
    // is why the destructor detaches it first.
    FLink.ManagerDiscoverDevice(device, rssi);
}

void TNimboBle::TListener::ServicesDiscovered(TBleDevice* device)
{
    FLink.DeviceServicesDiscovered(device);
}

void TNimboBle::TListener::CharacteristicChanged(TBleDevice* device, TBleCharacteristic* characteristic,
                                                 const std::vector<uint8_t>& value)
{
    FLink.DeviceCharacteristicRead(device, characteristic, value);
}
