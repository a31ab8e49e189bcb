// The report for a bug report, against the BlueZ stand-in: adapter, device,
// every GATT object with flags and MTU, the answer to a state query, timings
// and versions; paper only with --test-print. And a scan that cannot start
// says why.

#include "cli_fixture.h"

#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "protocol/v5x_job.h"
#include "fake_bluez.h"
#include "private_bus.h"

#include <QFile>

namespace {

// Runs the command line's diagnose and scan against a private D-Bus system bus served by
// TFakeBluez, then checks the report text, the exit codes and what the simulated printer received.
// Each test first adds an adapter, powered or not, and usually one known printer. A failed
// connection still yields a full report but exit code 1, and the printer only prints when
// --test-print is given.
class CliDiagnose : public TCliFixture {
protected:
    // Extra is the environment handed to each Run; this entry points the command at Bus instead of
    // the machine's own system bus.
    void SetUp() override { Extra.insert("DBUS_SYSTEM_BUS_ADDRESS", Bus.Address()); }

    TPrivateBus Bus;
    // Members are built in declaration order, so Bus must stay above Fake, whose constructor reads
    // Bus.Address().
    TFakeBluez Fake{Bus.Address()};
};

TEST_F(CliDiagnose, ReportsAdapterDeviceGattObjectsStateAnswerAndTimingsWithoutPrinting)
{
    Fake.AddAdapter(true);
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    Fake.AddKnownPrinter(printer, -55);

    const TCliResult r = Run({"diagnose", "--printer", "C0:FF:EE:00:00:10", "--seconds", "3"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Each fragment is checked on its own so a failure names the missing piece: versions, adapter
    // properties, the device, service and characteristic UUIDs with flags and MTU, the state query
    // with the notification it drew, and the connection log.
    for (const char* part : {"Pellwerk-Diagnosebericht vom ", "Programm: MIRVO Pellwerk ", "Qt: 6.", "bluetoothd: ",
                             "Bluetooth: bereit", "[/org/bluez/hci0] org.bluez.Adapter1", "  Address = 00:1A:7D:DA:71:13",
                             "  Powered = ja", "== Drucker C0:FF:EE:00:00:10 ==", "Verbindung: hergestellt nach ",
                             "MTU: 247", "[/org/bluez/hci0/dev_C0_FF_EE_00_00_10] org.bluez.Device1", "  Name = MX10",
                             "org.bluez.GattService1", "  UUID = 0000ae30-0000-1000-8000-00805f9b34fb",
                             "  UUID = 0000ae01-0000-1000-8000-00805f9b34fb", "  Flags = write-without-response, write",
                             "  MTU = 247", "Zustandsabfrage (V5G A3) gesendet", "== Benachrichtigungen des Druckers ==",
                             "  51 78 a3 00 01", "== Protokoll der Verbindung ==", "Dienstsuche, Versuch 1 …"})
        EXPECT_TRUE(r.Out.contains(QString::fromUtf8(part))) << part << "\n" << r.Out.toStdString();
    // One state query and no print, since --test-print is absent.
    EXPECT_EQ(printer->StateRequests(), 1);
    EXPECT_TRUE(printer->Prints().empty());
}

TEST_F(CliDiagnose, AV5XPrinterIsProbedWithTheDensityCommandWhichStartsNothing)
{
    Fake.AddAdapter(true);
    auto printer = std::make_shared<TSimMxwPrinter>("MXW01", "C0:FF:EE:00:00:01");
    Fake.AddKnownPrinter(printer, -60);
    WriteSettings("[Druck]\nProtokoll=1\nV5XDichte=70\n");

    const TCliResult r = Run({"diagnose", "--printer", "C0:FF:EE:00:00:01", "--seconds", "3"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("Dichtebefehl (V5X A2, startet keinen Druck) gesendet")) << r.Out.toStdString();
    // The bytes on AE01 equal the size of NbV5XDensity(70), so the density command was the only
    // write there.
    EXPECT_EQ(printer->BytesWritten(kSimUuidAe01), static_cast<int64_t>(NbV5XDensity(70).size()));
    EXPECT_EQ(printer->StartCommands(), 0);
    EXPECT_TRUE(printer->Prints().empty());
}

TEST_F(CliDiagnose, WritesTheReportToAFileAndPrintsOnlyWhenAsked)
{
    Fake.AddAdapter(true);
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    Fake.AddKnownPrinter(printer, -55);
    WriteSettings("[Drucker]\nName=MX10\nAdresse=C0:FF:EE:00:00:10\n[Druck]\nPauseMs=0\n");

    // Without --printer the address comes from the [Drucker] settings; -o sends the whole report
    // to bericht.txt, leaving standard output empty.
    const TCliResult r = Run({"diagnose", "-o", "bericht.txt", "--test-print"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    const QString report = QString::fromUtf8(ReadFile(HomePath("bericht.txt")));
    EXPECT_TRUE(report.contains("Verbindung: hergestellt")) << report.toStdString();
    EXPECT_EQ(printer->Prints().size(), 1u);
}

TEST_F(CliDiagnose, APrinterOutOfReachStillGivesTheReportAndFails)
{
    Fake.AddAdapter(true);
    // This address was never added to Fake, so connecting fails, yet the adapter section is still
    // reported.
    const TCliResult r = Run({"diagnose", "--printer", "C0:FF:EE:00:00:77", "--seconds", "1"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Out.contains("Verbindung: fehlgeschlagen: Drucker C0:FF:EE:00:00:77 nicht gefunden"))
        << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains("[/org/bluez/hci0] org.bluez.Adapter1"));
}

TEST_F(CliDiagnose, BluetoothSwitchedOffIsNamedInDiagnoseAndScan)
{
    Fake.AddAdapter(false);
    // With the adapter off, diagnose still exits 0 and names the cause, while scan fails and
    // prints it on standard error.
    const TCliResult d = Run({"diagnose"});
    EXPECT_EQ(d.ExitCode, 0) << d.Err.toStdString();
    EXPECT_TRUE(d.Out.contains("Bluetooth: Bluetooth ist ausgeschaltet.")) << d.Out.toStdString();

    const TCliResult s = Run({"scan", "--seconds", "1"});
    EXPECT_EQ(s.ExitCode, 1);
    EXPECT_TRUE(s.Err.contains("pellwerk-cli: Bluetooth ist ausgeschaltet.")) << s.Err.toStdString();
}

} // namespace
