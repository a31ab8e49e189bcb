// How the fake answers the central's method calls, and the radio that carries
// queued writes to the printers.
#include "fake_bluez_object.h"

#include "ble/ble_central.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace {
const QString kErrFailed = QStringLiteral("org.bluez.Error.Failed");
const QString kErrInProgress = QStringLiteral("org.bluez.Error.InProgress");
const QString kErrUnknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
const QString kErrUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
} // namespace

// Every call is logged in Calls as "member path" before it is answered, so a test can count even
// calls that get no reply. Answers is keyed by member name alone, so Never or Error applies to
// that method on every path and interface. Never sends no reply and leaves the caller to its own
// timeout. Error fails with the name from ErrorNames, or org.bluez.Error.Failed when the member
// has none. Returning true in every branch tells Qt the message was handled.
bool TFakeBluezObject::handleMessage(const QDBusMessage& msg, const QDBusConnection&)
{
    const QString member = msg.member();
    Calls << member + QLatin1Char(' ') + msg.path();
    const auto answer = Answers.find(member);
    if (answer != Answers.end() && answer->second == TFakeAnswer::Never)
        return true;
    if (answer != Answers.end() && answer->second == TFakeAnswer::Error) {
        const auto name = ErrorNames.find(member);
        Fail(msg, name == ErrorNames.end() ? kErrFailed : name->second, QStringLiteral("Operation failed"));
        return true;
    }
    const QString iface = msg.interface();
    // The object tree is served only from the root path; GetManagedObjects on any other path falls
    // through to the unknown-method failure.
    if (iface == bluez::ObjectManager && member == QLatin1String("GetManagedObjects") && msg.path() == QLatin1String("/"))
        Reply(msg, {QVariant::fromValue(ManagedObjects())});
    else if (iface == bluez::Properties)
        HandleProperties(msg);
    else if (iface == bluez::Adapter)
        HandleAdapter(msg);
    else if (iface == bluez::Device)
        HandleDevice(msg);
    else if (iface == bluez::GattCharacteristic)
        HandleChar(msg);
    else
        Fail(msg, kErrUnknownMethod, member);
    return true;
}

void TFakeBluezObject::HandleProperties(const QDBusMessage& msg)
{
    // Only what a central sets: the adapter's power.
    const QVariantList args = msg.arguments();
    // Only Set of the adapter's Powered with exactly three arguments is accepted. Get, GetAll and
    // any other property fail as an unknown method.
    if (msg.member() != QLatin1String("Set") || args.size() != 3 || msg.path() != kFakeAdapterPath || !FHasAdapter
        || args.at(0).toString() != bluez::Adapter || args.at(1).toString() != QLatin1String("Powered")) {
        Fail(msg, kErrUnknownMethod, msg.member());
        return;
    }
    // The new value arrives wrapped in a D-Bus variant and is unwrapped before toBool.
    FPowered = args.at(2).value<QDBusVariant>().variant().toBool();
    Reply(msg);
    // The reply is sent before the signal, so the caller's Set has returned by the time the change
    // is announced.
    PropertiesChanged(kFakeAdapterPath, bluez::Adapter, {{QStringLiteral("Powered"), FPowered}});
}

void TFakeBluezObject::HandleAdapter(const QDBusMessage& msg)
{
    // Without an added adapter, or on any path other than kFakeAdapterPath, every adapter call
    // fails as an unknown object.
    if (!FHasAdapter || msg.path() != kFakeAdapterPath) {
        Fail(msg, kErrUnknownObject, msg.path());
        return;
    }
    const QString member = msg.member();
    // The signature check makes sure arguments().at(0) exists and is a dictionary; any other form
    // ends as an unknown method.
    if (member == QLatin1String("SetDiscoveryFilter") && msg.signature() == QLatin1String("a{sv}")) {
        Filter = qdbus_cast<QVariantMap>(msg.arguments().at(0));
        Reply(msg);
    } else if (member == QLatin1String("StartDiscovery")) {
        StartDiscovery(msg);
    } else if (member == QLatin1String("StopDiscovery")) {
        if (!Discovering) {
            Fail(msg, kErrFailed, QStringLiteral("No discovery started"));
        } else {
            Discovering = false;
            // FStopped and FSinceStop open the window in which StartDiscovery answers InProgress.
            FStopped = true;
            FSinceStop.start();
            Reply(msg);
            PropertiesChanged(kFakeAdapterPath, bluez::Adapter, {{QStringLiteral("Discovering"), false}});
        }
    } else {
        Fail(msg, kErrUnknownMethod, member);
    }
}

// The checks run in order: NotReady while unpowered, then InProgress while a scan runs or within
// DiscoveryRestartMs of the last stop. For example, with DiscoveryRestartMs 500 and a stop at t, a
// start at t+200 fails and a start at t+600 succeeds. A value of 0 or less turns the window off.
void TFakeBluezObject::StartDiscovery(const QDBusMessage& msg)
{
    if (!FPowered) {
        Fail(msg, QStringLiteral("org.bluez.Error.NotReady"), QStringLiteral("Resource Not Ready"));
    } else if (Discovering
               || (FStopped && Behaviour.DiscoveryRestartMs > 0 && FSinceStop.elapsed() < Behaviour.DiscoveryRestartMs)) {
        // The controller is still winding the last scan down.
        Fail(msg, kErrInProgress, QStringLiteral("Operation already in progress"));
    } else {
        Discovering = true;
        Reply(msg);
        PropertiesChanged(kFakeAdapterPath, bluez::Adapter, {{QStringLiteral("Discovering"), true}});
    }
}

void TFakeBluezObject::HandleDevice(const QDBusMessage& msg)
{
    TDevice* d = DeviceAt(msg.path());
    if (!d) {
        Fail(msg, kErrUnknownObject, msg.path());
        return;
    }
    const QString member = msg.member();
    if (member == QLatin1String("Connect"))
        Connect(*d, msg);
    else if (member == QLatin1String("Disconnect"))
        Disconnect(*d, msg);
    else
        Fail(msg, kErrUnknownMethod, member);
}

void TFakeBluezObject::Connect(TDevice& d, const QDBusMessage& msg)
{
    const std::shared_ptr<const TSimConduct> conduct = d.Model->Conduct();
    if (conduct->RefusesDiscovery()) {
        Fail(msg, kErrFailed, QStringLiteral("Software caused connection abort"));
        return;
    }
    // A Connect during a pending Disconnect either fails with InProgress or reports success. The
    // link still goes down when SettleDone runs.
    if (d.Settling) {
        if (!Behaviour.ConnectWhileSettlingDrops) {
            Fail(msg, kErrInProgress, QStringLiteral("In Progress"));
            return;
        }
        // Looks connected, and the old disconnect takes the link down after all.
        d.DropAfterSettle = true;
        Reply(msg);
        return;
    }
    if (d.Connected && Behaviour.AlreadyConnectedError) {
        Fail(msg, QStringLiteral("org.bluez.Error.AlreadyConnected"), QStringLiteral("Already Connected"));
        return;
    }
    // A device that is already connected, when AlreadyConnectedError is off, only gets the reply,
    // with no signals and no new GATT objects.
    if (!d.Connected) {
        d.Model->Connect();
        d.Connected = true;
        PropertiesChanged(d.Path, bluez::Device, {{QStringLiteral("Connected"), true}});
        // When discovery is ignored, the device shows as connected but gets no GATT objects and no
        // ServicesResolved, so a central waiting for resolution never completes.
        if (!conduct->IgnoresDiscovery()) {
            // Each service is added before its characteristics, so a characteristic's parent
            // already exists. ServicesResolved is signalled only after all objects are added, and
            // the reply to Connect follows last.
            for (const TService& s : d.Gatt) {
                InterfacesAdded(s.Path, {{bluez::GattService, ServiceProps(d, s)}});
                for (const TChar& c : s.Chars)
                    InterfacesAdded(c.Path, {{bluez::GattCharacteristic, CharProps(s, c)}});
            }
            d.Resolved = true;
            PropertiesChanged(d.Path, bluez::Device, {{QStringLiteral("ServicesResolved"), true}});
        }
    }
    Reply(msg);
}

void TFakeBluezObject::Disconnect(TDevice& d, const QDBusMessage& msg)
{
    // The link goes down at once when settling is off, or when the device is not connected.
    if (Behaviour.DisconnectSettleMs <= 0 || !d.Connected) {
        d.Model->Disconnect();
        LinkDown(d);
        Reply(msg);
        return;
    }
    d.Settling = true;
    Reply(msg);
    // The path is captured instead of a reference to d, because FDevices is a vector whose
    // elements can move before the timer fires. SettleDone looks the device up again, and the this
    // context drops the timer if the object is destroyed first.
    const QString path = d.Path;
    QTimer::singleShot(Behaviour.DisconnectSettleMs, this, [this, path] { SettleDone(path); });
}

void TFakeBluezObject::SettleDone(const QString& path)
{
    // Only a device still marked Settling is taken down, so a timer that finds none does nothing.
    for (TDevice& d : FDevices) {
        if (d.Path != path || !d.Settling)
            continue;
        d.Settling = false;
        d.DropAfterSettle = false;
        d.Model->Disconnect();
        LinkDown(d);
    }
}

void TFakeBluezObject::HandleChar(const QDBusMessage& msg)
{
    auto [d, c] = CharAt(msg.path());
    if (!d) {
        Fail(msg, kErrUnknownObject, msg.path());
        return;
    }
    const QString member = msg.member();
    const std::string uuid = c->Uuid.toStdString();
    if (member == QLatin1String("WriteValue") && msg.signature() == QLatin1String("aya{sv}")) {
        Write(*d, *c, msg);
    } else if (member == QLatin1String("ReadValue") && msg.signature() == QLatin1String("a{sv}")) {
        // Reads are logged in WriteTypes as "uuid read", next to the write types.
        WriteTypes << c->Uuid + QStringLiteral(" read");
        const bool readable = (c->Props & cpRead) != 0;
        // With a radio interval the read is queued behind the device's pending packets, and
        // SendOnAir answers it in turn.
        if (Behaviour.RadioIntervalMs > 0) {
            // A request waits behind the commands BlueZ has queued before it.
            d->Air.push_back({uuid, {}, true, msg, true, readable});
            // The radio is restarted only when it is idle or its interval has changed, so a
            // running radio keeps its pace.
            if (!FRadio.isActive() || FRadio.interval() != Behaviour.RadioIntervalMs)
                FRadio.start(Behaviour.RadioIntervalMs);
        } else {
            AnswerRead(msg, readable);
        }
    } else if (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) {
        const bool enable = member == QLatin1String("StartNotify");
        const bool was = c->Notifying;
        // Subscribed before the printer hears of it: it may greet at once.
        c->Notifying = enable;
        // A characteristic without a notify or indicate flag is refused without asking the model.
        // On any refusal, Notifying goes back to its previous value.
        if (!(c->Props & (cpNotify | cpIndicate)) || !d->Model->SetNotify(uuid, enable)) {
            c->Notifying = was;
            Fail(msg, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Notify refused"));
            return;
        }
        Reply(msg);
    } else {
        Fail(msg, kErrUnknownMethod, member);
    }
}

void TFakeBluezObject::Write(TDevice& d, TChar& c, const QDBusMessage& msg)
{
    const QByteArray bytes = msg.arguments().at(0).toByteArray();
    const QVariantMap options = qdbus_cast<QVariantMap>(msg.arguments().at(1));
    // Only type "command" counts as a write without response; a missing type or "request" is
    // treated as a write with response.
    const QString type = options.value(QStringLiteral("type")).toString();
    WriteTypes << c.Uuid + QLatin1Char(' ') + type;
    const bool command = type == QLatin1String("command");
    // A write without response must fit one ATT packet; only requests may be split.
    if (command && bytes.size() > Behaviour.Mtu - 3) {
        Fail(msg, kErrFailed, QStringLiteral("Failed to initiate write"));
        return;
    }
    std::vector<uint8_t> value(bytes.begin(), bytes.end());
    if (Behaviour.RadioIntervalMs > 0) {
        // The queued packet is a request unless it is a command. A command is answered as soon as
        // it is queued, a request only when SendOnAir delivers it.
        d.Air.push_back({c.Uuid.toStdString(), std::move(value), !command, msg});
        if (command)
            Reply(msg);
        if (!FRadio.isActive() || FRadio.interval() != Behaviour.RadioIntervalMs)
            FRadio.start(Behaviour.RadioIntervalMs);
        return;
    }
    // The printer may answer (or drop the link) before BlueZ answers the write.
    if (d.Model->Write(c.Uuid.toStdString(), value))
        Reply(msg);
    else
        Fail(msg, kErrFailed, QStringLiteral("Write failed"));
}

void TFakeBluezObject::AnswerRead(const QDBusMessage& call, bool readable)
{
    // A permitted read always answers with an empty byte array.
    if (readable)
        Reply(call, {QByteArray()});
    else
        Fail(call, QStringLiteral("org.bluez.Error.NotPermitted"), QStringLiteral("Read not permitted"));
}

// Each tick delivers at most one packet per device, taking turns across devices, and stops the
// timer when all queues are empty. For example, with three packets for A and one for B, tick 1
// sends A1 and B1, tick 2 sends A2, and tick 3 sends A3 and stops the radio.
void TFakeBluezObject::SendOnAir()
{
    bool more = false;
    for (TDevice& d : FDevices) {
        if (d.Air.empty())
            continue;
        TAirPacket p = std::move(d.Air.front());
        d.Air.pop_front();
        if (p.Read) {
            AnswerRead(p.Call, p.Readable);
            more = more || !d.Air.empty();
            continue;
        }
        // For a command, the result of the write is dropped.
        const bool ok = d.Model->Write(p.Uuid, p.Bytes);
        // A command that the printer did not take is lost without a word, as on the air.
        if (p.Request) {
            if (ok)
                Reply(p.Call);
            else
                Fail(p.Call, kErrFailed, QStringLiteral("Write failed"));
        }
        more = more || !d.Air.empty();
    }
    if (!more)
        FRadio.stop();
}
