// Scanning, connecting and the choice of the printer's characteristics.
#include "link_fixture.h"

#include "ble/ble_central.h"
#include "ble/sim/testing/sim_faults.h"

#include <gtest/gtest.h>

namespace {

// Collects each distinct device name from the harness's Found reports and drops the repeats,
// because the simulated radio reports each device twice. The names are then sorted so the
// comparison does not depend on the order of reports.
std::vector<std::string> NamesFound(const TLinkHarness& H)
{
    std::vector<std::string> names;
    for (auto [device, rssi] : H.Found)
        if (std::find(names.begin(), names.end(), device->Name()) == names.end())
            names.push_back(device->Name());
    // Sorting is by byte value, so the empty name comes first and upper-case names come before
    // lower-case ones, giving {"", "GT01", "MX10", "MXW01", "mx06"} for the unfiltered scan.
    std::sort(names.begin(), names.end());
    return names;
}

// A filter matches names that start with it, whatever their case: "mx" finds "MX10", "MXW01" and
// "mx06". An empty filter finds every device, including the unnamed one, and "C17" finds none.
TEST(LinkScan, NameFilterIsAnUpperCasedPrefix)
{
    struct Case {
        std::string Filter;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"mx", {"MX10", "MXW01", "mx06"}},
        {"MXW", {"MXW01"}},
        {"", {"", "GT01", "MX10", "MXW01", "mx06"}},
        {"C17", {}},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        for (const char* name : {"MX10", "mx06", "MXW01", "GT01", ""})
            h.Manager.AddPrinter(std::make_shared<TSimMxPrinter>(name, std::string("AA:00:00:00:00:0") + name[0]),
                                 -50);
        h.Link->StartScan(c.Filter, 8000);
        h.Settle();
        EXPECT_EQ(NamesFound(h), c.Expected) << "filter " << c.Filter;
        // Every report passes on, repeats included; the simulated radio reports each device twice.
        EXPECT_EQ(h.Found.size(), 2 * c.Expected.size()) << "filter " << c.Filter;
        for (auto [device, rssi] : h.Found)
            EXPECT_EQ(rssi, -50);
    }
}

// Case is ignored for letters outside ASCII too, but accents still count: "küche" finds "KÜCHE-MX"
// while "kuche" finds nothing. "straße" finds "STRAßE 1" because "ß" has no one-letter capital and
// stays as it is.
TEST(LinkScan, NameFilterIgnoresCaseBeyondAscii)
{
    struct Case {
        std::string Filter;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases = {
        {"küche", {"KÜCHE-MX"}},
        {"KÜCHE", {"KÜCHE-MX"}},
        {"kuche", {}},
        {"öl", {"Öl-Drucker"}},
        {"принтер", {"ПРИНТЕР 2"}},
        {"straße", {"STRAßE 1"}},  // "ß" has no one-letter capital
        {"ÿ", {"Ÿ"}},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        // Each printer gets its own address, ending in A through E.
        char tag = 'A';
        for (const char* name : {"KÜCHE-MX", "Öl-Drucker", "ПРИНТЕР 2", "STRAßE 1", "Ÿ"})
            h.Manager.AddPrinter(std::make_shared<TSimMxPrinter>(name, std::string("AA:00:00:00:00:0") + tag++), -50);
        h.Link->StartScan(c.Filter, 8000);
        h.Settle();
        EXPECT_EQ(NamesFound(h), c.Expected) << "filter " << c.Filter;
    }
}

// A refused discovery leaves StartScan without an exception. Its only trace is the single log
// line, and no device is reported.
TEST(LinkScan, RefusedScanOnlyLogs)
{
    TLinkHarness h;
    h.Manager.SetDiscoveryRefused(true);
    EXPECT_NO_THROW(h.Link->StartScan("MX", 8000));
    h.Settle();
    EXPECT_EQ(h.Logs, std::vector<std::string>{"StartDiscovery fehlgeschlagen (Bluetooth aus oder keine Berechtigung?)"});
}

// Connecting cancels the running scan, subscribes to AE02 and logs each step in this exact order.
// The log lists the service and its characteristics with their property flags.
TEST(LinkConnect, ConnectsLogsEveryStepAndStopsTheScan)
{
    TLinkHarness h;
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    TBleDevice* device = h.Manager.AddPrinter(printer);
    // The count is taken just before connecting, so cancels made while the harness was set up do
    // not matter.
    const int cancelsBefore = h.Manager.ScansCancelled();

    const TDoneRecord r = h.ConnectAndWait(device);
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(r.Msg, "OK");
    EXPECT_GT(h.Manager.ScansCancelled(), cancelsBefore);
    EXPECT_TRUE(h.Link->IsReady());
    EXPECT_EQ(h.Link->Device(), device);
    EXPECT_TRUE(printer->IsSubscribed(kSimUuidAe02));
    const std::vector<std::string> expected = {
        "Dienstsuche, Versuch 1 …",
        "1 Service(s) gemeldet",
        "  Service {0000AE30-0000-1000-8000-00805F9B34FB}",
        "    Char {0000AE01-0000-1000-8000-00805F9B34FB}  [W WnR]",
        "    Char {0000AE02-0000-1000-8000-00805F9B34FB}  [N]",
        "Verbunden mit MX10, Daten über AE01",
    };
    EXPECT_EQ(h.Logs, expected);
}

// The data characteristic follows the device name. "MXW01" and "C17", in either case, send through
// AE03 when the printer offers it and fall back to AE01 without it. "C17A" uses AE01, so the name
// must match as a whole, not only as a prefix.
TEST(LinkConnect, DataCharacteristicByDeviceName)
{
    struct Case {
        std::string Name;
        bool HasAe03;
        const char* DataUuid;
    };
    const std::vector<Case> cases = {
        {"mxw01", true, kSimUuidAe03},  {"mxw01", false, kSimUuidAe01}, {"MXW01", true, kSimUuidAe03},
        {"C17", true, kSimUuidAe03},    {"c17", true, kSimUuidAe03},    {"C17A", true, kSimUuidAe01},
        {"MX10", true, kSimUuidAe01},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        auto printer = std::make_shared<TSimMxPrinter>(c.Name, "C0:FF:EE:00:00:17", c.HasAe03);
        ASSERT_TRUE(h.ConnectAndWait(h.Manager.AddPrinter(printer)).Success) << c.Name;
        // The comparison is of pointers. It holds because each case stores the kSimUuid constant
        // itself.
        const std::string via = std::string(", Daten über ") + (c.DataUuid == kSimUuidAe03 ? "AE03" : "AE01");
        EXPECT_TRUE(h.HasLog("Verbunden mit " + c.Name + via)) << c.Name;
        h.Link->SetIntervalMs(0);
        h.Link->PrintV5GRaw(std::vector<uint8_t>(50, 0x00));
        ASSERT_TRUE(h.WaitPrintDone().Success) << c.Name;
        // All 50 raw bytes must land on the chosen characteristic and nowhere else.
        EXPECT_EQ(printer->BytesWritten(c.DataUuid), 50) << c.Name;
    }
}

// A service is taken when its UUID starts with the field 0000ae30, whatever follows. When no such
// service exists, the service holding AE01 is taken. Both cases offer two services, hence the "2
// Service(s)" line.
TEST(LinkConnect, ServiceChosenByFirstFieldOrByItsCommandCharacteristic)
{
    struct Case {
        std::string Label;
        std::vector<TSimServiceSpec> Services;
    };
    const uint32_t w = cpWrite | cpWriteWithoutResponse;
    const std::vector<Case> cases = {
        // The rest of the service UUID does not matter.
        {"odd base", {{"0000180a-0000-1000-8000-00805f9b34fb", {}},
                      {"0000ae30-1234-5678-9abc-def012345678",
                       {{"0000ae01-1234-5678-9abc-def012345678", w},
                        {"0000ae02-1234-5678-9abc-def012345678", cpNotify}}}}},
        // No AE30 at all: the service holding AE01 is taken.
        {"via AE01", {{"0000180a-0000-1000-8000-00805f9b34fb", {}},
                      {"0000ff00-0000-1000-8000-00805f9b34fb",
                       {{kSimUuidAe01, w}, {kSimUuidAe02, cpNotify}}}}},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:30", c.Services);
        EXPECT_TRUE(h.ConnectAndWait(h.Manager.AddPrinter(printer)).Success) << c.Label;
        EXPECT_TRUE(h.HasLog("2 Service(s) gemeldet")) << c.Label;
        EXPECT_TRUE(h.Link->IsReady()) << c.Label;
    }
}

// Each of the three attempts ends with the case's verdict line, and all of them fail with the same
// message.
TEST(LinkConnect, MissingCharacteristicsFailAfterThreeAttempts)
{
    struct Case {
        std::string Label;
        std::vector<TSimServiceSpec> Services;
        std::string Verdict; // last log line of each attempt
    };
    const std::vector<Case> cases = {
        {"no AE02", {{kSimUuidAe30, {{kSimUuidAe01, cpWrite}}}}, "  -> AE01 True, AE02 False"},
        {"no AE01", {{kSimUuidAe30, {{kSimUuidAe02, cpNotify}}}}, "  -> AE01 False, AE02 True"},
        {"no service", {{"0000180a-0000-1000-8000-00805f9b34fb", {}}}, "  -> kein Service AE30 gefunden"},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:31", c.Services);
        // The clock is simulated, so elapsed time is exact and can be compared with ==.
        const uint64_t start = h.Clock.TickMs();
        const TDoneRecord r = h.ConnectAndWait(h.Manager.AddPrinter(printer));
        EXPECT_FALSE(r.Success) << c.Label;
        EXPECT_EQ(r.Msg, "Service AE30 / Characteristics AE01+AE02 nicht gefunden (Details im Log)") << c.Label;
        EXPECT_EQ(std::count(h.Logs.begin(), h.Logs.end(), c.Verdict), 3) << c.Label;
        EXPECT_TRUE(h.HasLog("Dienstsuche, Versuch 3 …")) << c.Label;
        // Three pauses of 1.5 s, the last one too.
        EXPECT_EQ(h.Clock.TickMs() - start, 3u * 1500u) << c.Label;
    }
}

// A printer that ignores discovery costs the 10 s wait plus the 1.5 s pause per attempt, 3 × 11500
// = 34500 ms. A refusal costs only the pauses, 4500 ms. Either way each attempt reports 0
// services.
TEST(LinkConnect, UnansweredOrRefusedDiscovery)
{
    struct Case {
        std::string Label;
        TSimFaults Faults;
        std::string AttemptLog;
        uint64_t Elapsed;
    };
    TSimFaults ignore;
    ignore.IgnoreDiscovery = true;
    TSimFaults refuse;
    refuse.RefuseDiscovery = true;
    const std::vector<Case> cases = {
        {"silent", ignore, "OnServicesDiscovered kam nicht innerhalb von 10 s", 3u * (10000u + 1500u)},
        {"refused", refuse, "DiscoverServices liefert False", 3u * 1500u},
    };
    for (const Case& c : cases) {
        TLinkHarness h;
        auto printer = std::make_shared<TSimMxPrinter>();
        SetFaults(*printer, c.Faults);
        const uint64_t start = h.Clock.TickMs();
        const TDoneRecord r = h.ConnectAndWait(h.Manager.AddPrinter(printer));
        EXPECT_FALSE(r.Success) << c.Label;
        EXPECT_EQ(r.Msg, "Service AE30 / Characteristics AE01+AE02 nicht gefunden (Details im Log)") << c.Label;
        EXPECT_EQ(std::count(h.Logs.begin(), h.Logs.end(), c.AttemptLog), 3) << c.Label;
        EXPECT_EQ(std::count(h.Logs.begin(), h.Logs.end(), "0 Service(s) gemeldet"), 3) << c.Label;
        EXPECT_EQ(h.Clock.TickMs() - start, c.Elapsed) << c.Label;
        EXPECT_FALSE(h.Link->IsReady()) << c.Label;
        // A failed connect keeps the device until the next connect or a disconnect.
        EXPECT_NE(h.Link->Device(), nullptr) << c.Label;
    }
}

// A printer that refuses notifications on AE02 still connects; the refusal only adds a warning to
// the log.
TEST(LinkConnect, RefusedNotificationsOnlyWarn)
{
    TLinkHarness h;
    auto printer = std::make_shared<TSimMxPrinter>();
    TSimFaults f;
    f.RefuseNotify = true;
    SetFaults(*printer, f);
    EXPECT_TRUE(h.ConnectAndWait(h.Manager.AddPrinter(printer)).Success);
    EXPECT_TRUE(h.HasLog("Warnung: Notifications auf AE02 konnten nicht aktiviert werden"));
}

// Disconnect leaves the link not ready, with no device, and the printer disconnected. A second
// Disconnect does nothing. Sending afterwards throws std::runtime_error, since there is no
// connection to send on.
TEST(LinkConnect, DisconnectClearsEverythingAndIsHarmlessTwice)
{
    TLinkHarness h;
    auto printer = std::make_shared<TSimMxPrinter>();
    ASSERT_TRUE(h.ConnectAndWait(h.Manager.AddPrinter(printer)).Success);
    h.Link->Disconnect();
    EXPECT_FALSE(h.Link->IsReady());
    EXPECT_EQ(h.Link->Device(), nullptr);
    EXPECT_FALSE(printer->IsConnected());
    EXPECT_NO_THROW(h.Link->Disconnect());
    EXPECT_THROW(h.Link->SendCommand({0x01}), std::runtime_error);
}

// The same device object connects again after a disconnect, with no new scan in between.
TEST(LinkConnect, ReconnectAfterDisconnectWorks)
{
    TLinkHarness h;
    auto printer = std::make_shared<TSimMxPrinter>();
    TBleDevice* device = h.Manager.AddPrinter(printer);
    ASSERT_TRUE(h.ConnectAndWait(device).Success);
    h.Link->Disconnect();
    ASSERT_TRUE(h.ConnectAndWait(device).Success);
    EXPECT_TRUE(h.Link->IsReady());
}

} // namespace
