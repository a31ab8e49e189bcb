// The printer session of the command line, called directly against
// simulated printers: the printer's warnings, head temperature and energy
// lines as they arrive, and the link's messages and log when a job fails.

#include "cli_fixture.h"

#include "ble/sim/sim_ble_manager.h"
#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "ble/sim/testing/sim_faults.h"
#include "cli/cli_output.h"
#include "printjob/printer_session.h"
#include "protocol/notifications.h"
#include "protocol/v5x_job.h"
#include "settings/app_settings.h"

#include <sstream>
#include <stdexcept>

namespace {

// Drives TPrinterSession directly with a TSimBleManager and simulated printers, catching the
// command line's output in two string streams. PrintV5G builds a fresh session on the shared
// Events and Manager, connects, queries the state, prints SmallRaster and turns any std::exception
// into its message, so tests compare plain strings, an empty one meaning success. TRecording logs
// each printer state code it is handed before passing it on to the normal output. Out and Err are
// declared before Streams and Events, which are built from them.
TNbMonoImage SmallRaster()
{
    TNbMonoImage m;
    m.Init(384, 40, 0);
    // One dot per row at x = 9·y, so the last row, y = 39, sets x = 351, still inside the 384 dots
    // of width.
    for (int y = 0; y < 40; ++y)
        m.SetDot(y * 9, y, 1);
    return m;
}

class CliPrinterSession : public ::testing::Test {
protected:
    std::ostringstream Out;
    std::ostringstream Err;
    TCliStreams Streams{Out, Err, false};
    TSimBleManager Manager;
    TAppSettings Settings;
    // The print queue takes the states from the session's events, once per change.
    struct TRecording : TCliPrintEvents {
        using TCliPrintEvents::TCliPrintEvents;
        // Every code in arrival order; the warnings test expects exactly one per printer although
        // the state is answered more than once.
        std::vector<uint8_t> Codes;
        void PrinterState(uint8_t Code) override
        {
            Codes.push_back(Code);
            // Forwarding keeps the base behaviour, so the warning text still reaches Err.
            TCliPrintEvents::PrinterState(Code);
        }
    } Events{Streams};

    void SetUp() override { Settings.IntervalMs = 0; }

    // Connects and prints Raster as a V5G job; returns the failure message, empty on success.
    std::string PrintV5G(TSimMxPrinter& Printer, const std::function<void(TNimboBle&)>& Tune = {})
    {
        // A new session on each call, sharing Events and Manager, so it finds the printers already
        // added to Manager.
        TPrinterSession session(Events, &Manager);
        session.ApplySettings(Settings);
        // Tune runs after the settings and before Connect; the energy test uses it to drop the
        // cool-down wait.
        if (Tune)
            Tune(session.Link());
        try {
            session.Connect(QString::fromStdString(Printer.Address()), QString(), 2000);
            session.RequestState(1500);
            session.Print([&](TNimboBle& Link) { Link.PrintV5G(SmallRaster(), Settings.Params()); });
        } catch (const std::exception& e) {
            // A failure in connect, state query or print all end here as text; the return below
            // gives the empty string for success.
            return e.what();
        }
        return {};
    }
};

TEST_F(CliPrinterSession, PrinterWarningsAppearOnceEach)
{
    struct TCase {
        uint8_t State;
        const char* Warning;
        uint8_t Code;
    };
    const TCase cases[] = {
        {0x01, "Kein Papier!", NbStateNoPaper},
        {0x04, "Druckkopf überhitzt – kurz abkühlen lassen", NbStateOverheated},
        {0x08, "Akku schwach – bitte laden", NbStateBatteryLow},
    };
    TRecording& sink = Events;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Warning);
        // Err and Events live across the loop, so both are emptied to judge each case alone.
        Err.str({});
        sink.Codes.clear();
        // The address ends in 1 plus the state in decimal: 0x01 gives ...:11, 0x04 ...:14, 0x08
        // ...:18, so each case adds a distinct printer to the shared Manager.
        auto printer = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:1" + std::to_string(c.State));
        printer->SetState(c.State);
        Manager.AddPrinter(printer);
        EXPECT_EQ(PrintV5G(*printer), "");
        const std::string err = Err.str();
        const size_t first = err.find(c.Warning);
        ASSERT_NE(first, std::string::npos) << err;
        // Answered at every state request, said once.
        EXPECT_EQ(err.find(c.Warning, first + 1), std::string::npos) << err;
        EXPECT_NE(err.find("Fertig gedruckt."), std::string::npos);
        EXPECT_EQ(sink.Codes, std::vector<uint8_t>{c.Code});
    }
}

TEST_F(CliPrinterSession, BluetoothSwitchedOffIsSwitchedOnWhenThePersonAtTheTerminalAgrees)
{
    struct TCase {
        const char* Answer;  // nullptr: nobody to ask
        bool Printed;
    };
    // "j" agrees and the job prints; "nein" refuses; nullptr leaves Ask unset, so there is no
    // prompt, only the bluetoothctl hint.
    for (const TCase& c : {TCase{"j\n", true}, TCase{"nein\n", false}, TCase{nullptr, false}}) {
        SCOPED_TRACE(c.Answer ? c.Answer : "(Skript)");
        // A manager per case, so Bluetooth switched on in the first case is off again for the
        // next.
        TSimBleManager manager;
        manager.SetState(TBleState::bsPoweredOff);
        auto printer = std::make_shared<TSimMxPrinter>();
        manager.AddPrinter(printer);
        std::ostringstream err;
        std::istringstream in(c.Answer ? c.Answer : "");
        TCliStreams streams{Out, err, false};
        if (c.Answer)
            streams.Ask = &in;
        std::string failure;
        {
            TCliPrintEvents events(streams);
            TPrinterSession session(events, &manager);
            session.ApplySettings(Settings);
            try {
                session.Connect(QString::fromStdString(printer->Address()), QString(), 2000);
                session.Print([&](TNimboBle& Link) { Link.PrintV5G(SmallRaster(), Settings.Params()); });
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        EXPECT_EQ(printer->Prints().size(), c.Printed ? 1u : 0u);
        EXPECT_EQ(failure, c.Printed ? "" : "Bluetooth ist ausgeschaltet.");
        EXPECT_EQ(err.str().find("Jetzt einschalten? [j/N]") != std::string::npos, c.Answer != nullptr) << err.str();
        EXPECT_EQ(err.str().find("bluetoothctl power on") != std::string::npos, c.Answer == nullptr) << err.str();
    }
}

TEST_F(CliPrinterSession, HotHeadLowersTheEnergyAndSaysSo)
{
    auto printer = std::make_shared<TSimMxPrinter>();
    // At 70 °C the energy is halved, 30000 to 15000, and the recorded print carries the lowered
    // value.
    printer->SetHeadTemperature(70);
    Manager.AddPrinter(printer);
    // No 30 s cool-down wait in a test; the energy line is the point here.
    EXPECT_EQ(PrintV5G(*printer, [](TNimboBle& Link) { Link.SetCoolDownMs(0); }), "");
    const std::string err = Err.str();
    EXPECT_NE(err.find("Kopf: 70 °C"), std::string::npos) << err;
    EXPECT_NE(err.find("Kopftemperatur 70 °C: Energie 30000 → 15000"), std::string::npos) << err;
    ASSERT_EQ(printer->Prints().size(), 1u);
    EXPECT_EQ(printer->Prints()[0].Energy, 15000);
}

TEST_F(CliPrinterSession, FailuresCarryTheLinksMessageAndLog)
{
    auto refusing = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:20");
    TSimFaults faults;
    // Writes fail, so the print fails with the link's own message and the connection log is
    // written to Err.
    faults.RefuseWrites = true;
    SetFaults(*refusing, faults);
    Manager.AddPrinter(refusing);
    EXPECT_EQ(PrintV5G(*refusing), "Druck fehlgeschlagen: WriteCharacteristic fehlgeschlagen");
    EXPECT_NE(Err.str().find("Protokoll der Verbindung:\n  Dienstsuche, Versuch 1 …"), std::string::npos)
        << Err.str();

    // Never added to Manager, so the connect fails with the not-found hint.
    auto absent = std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:21");
    EXPECT_EQ(PrintV5G(*absent), "Drucker C0:FF:EE:00:00:21 nicht gefunden – eingeschaltet und in Reichweite?");

    // A V5X printer refusing the start gets no image data.
    auto mxw = std::make_shared<TSimMxwPrinter>();
    mxw->SetAcceptStart(false);
    Manager.AddPrinter(mxw);
    TPrinterSession session(Events, &Manager);
    session.ApplySettings(Settings);
    // Connect stays outside the try: only the print is expected to throw here.
    session.Connect(QString::fromStdString(mxw->Address()), QString(), 2000);
    try {
        session.Print([](TNimboBle& Link) { Link.PrintV5X(NbV5XBuildJob(SmallRaster(), 93, 0)); });
        // Reached only if Print returned normally despite the refused start.
        ADD_FAILURE() << "the refused job reported success";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Druck fehlgeschlagen: Drucker lehnt Druck ab (Papier, Akku oder Temperatur prüfen)");
    }
    EXPECT_TRUE(mxw->Prints().empty());
}

} // namespace
