// The program against a BlueZ stand-in on a private bus (taken as the
// system bus): scanning lists the printers in range, and print reaches a
// printer by its address or as the remembered printer of the settings.

#include "cli_fixture.h"

#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "ble/sim/testing/sim_faults.h"
#include "fake_bluez.h"
#include "private_bus.h"

namespace {

// Each test gets its own private bus with a TFakeBluez on it and one adapter. The program reaches
// that bus through DBUS_SYSTEM_BUS_ADDRESS in Extra, which Prepare applies after removing the
// inherited value. Bus is declared before Fake, so it is built first and Fake can take its
// address.
class CliBluez : public TCliFixture {
protected:
    void SetUp() override
    {
        // The print tests name templates, so the built-in ones must be in the data directory.
        WriteBuiltins();
        Fake.AddAdapter(true);
        Extra.insert("DBUS_SYSTEM_BUS_ADDRESS", Bus.Address());
    }

    TPrivateBus Bus;
    TFakeBluez Fake{Bus.Address()};
};

TEST_F(CliBluez, ScanListsNameAddressAndSignalStrongestFirst)
{
    Fake.AddKnownPrinter(std::make_shared<TSimMxwPrinter>("MXW01", "C0:FF:EE:00:00:01"), -70);
    Fake.AddKnownPrinter(std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10"), -55);
    Fake.AddKnownPrinter(std::make_shared<TSimMxPrinter>("Kopfhörer", "C0:FF:EE:00:00:99"), -40);

    // The list is sorted by signal, strongest first: -40, -55, -70.
    const TCliResult all = Run({"scan", "--seconds", "1"});
    ASSERT_EQ(all.ExitCode, 0) << all.Err.toStdString();
    EXPECT_EQ(all.Out, "Kopfhörer\tC0:FF:EE:00:00:99\t-40 dBm\n"
                       "MX10\tC0:FF:EE:00:00:10\t-55 dBm\n"
                       "MXW01\tC0:FF:EE:00:00:01\t-70 dBm\n");

    // The filter "mx" matches MX10 and MXW01 in spite of the case and leaves out the third device.
    const TCliResult mx = Run({"scan", "--name", "mx", "--seconds", "1"});
    ASSERT_EQ(mx.ExitCode, 0) << mx.Err.toStdString();
    EXPECT_EQ(mx.Out, "MX10\tC0:FF:EE:00:00:10\t-55 dBm\n"
                      "MXW01\tC0:FF:EE:00:00:01\t-70 dBm\n");
}

TEST_F(CliBluez, PrintsToTheAddressGivenOrRemembered)
{
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    Fake.AddKnownPrinter(printer, -55);

    // Any case of the address finds the printer.
    const TCliResult r = Run({"print", "Nummerierung", "--copies", "2", "--printer", "c0:ff:ee:00:00:10",
                              "--pause-ms", "0", "--energy", "25000"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("Verbunden: MX10"));
    ASSERT_EQ(printer->Prints().size(), 1u);
    const TSimV5GPrint first = printer->Prints()[0];
    EXPECT_TRUE(SameRaster(first.Raster, ExpectedRaster(TemplateFile("Nummerierung"), 2, 32)));
    EXPECT_EQ(first.FeedLines, 64);
    EXPECT_EQ(first.Energy, 25000);

    // The printer and pause come from the settings, so print needs no options. Its feed of 2 mm
    // gives 16 feed lines, the same 8 dots per mm as the gap.
    WriteSettings("[Drucker]\nName=MX10\nAdresse=C0:FF:EE:00:00:10\n[Druck]\nPauseMs=0\nVorschubMm=2\n");
    const TCliResult remembered = Run({"print", "Preisschild"});
    ASSERT_EQ(remembered.ExitCode, 0) << remembered.Err.toStdString();
    ASSERT_EQ(printer->Prints().size(), 2u);
    EXPECT_TRUE(SameRaster(printer->Prints()[1].Raster, ExpectedRaster(TemplateFile("Preisschild"), 1, 0)));
    EXPECT_EQ(printer->Prints()[1].FeedLines, 16);
}

TEST_F(CliBluez, FailingPrinterExitsOneWithTheLinksMessage)
{
    auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10");
    TSimFaults faults;
    faults.RefuseWrites = true;
    SetFaults(*printer, faults);
    Fake.AddKnownPrinter(printer, -55);

    // With writes refused, the command exits 1 and prints the link's message behind its own
    // prefix, and the printer records no print.
    const TCliResult r = Run({"text", "Hallo", "--printer", "C0:FF:EE:00:00:10", "--pause-ms", "0"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains("pellwerk-cli: Druck fehlgeschlagen: WriteCharacteristic fehlgeschlagen"))
        << r.Err.toStdString();
    EXPECT_TRUE(printer->Prints().empty());
}

} // namespace
