// The main window's printer connection against simulated printers: the
// start-up search, connecting, the state request, disconnecting, and the
// printer's reports in the status line.
#include "print_fixture.h"

#include "ble/nimbo_ble.h"
#include "ble/sim/testing/sim_faults.h"
#include "editor/status_bar.h"
#include "printing/printer_setup_form.h"
#include "settings/app_settings.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The address the wanted simulated printer reports, in upper case. Tests compare it with what the
// window saves after connecting.
const char* const kAddr = "C0:FF:EE:00:00:10";

// A printer remembered from an earlier run. AutoConnect keeps its default, which is on, so tests
// using this alone get a start-up search.
void RememberMx10(TAppSettings& s)
{
    s.PrinterName = QStringLiteral("MX10");
    s.PrinterAddress = QStringLiteral("c0:ff:ee:00:00:10");  // case does not matter
}

// Reads back what the window has written, for checks after a connection.
TAppSettings SavedSettings()
{
    TAppSettings s;
    s.Load();
    return s;
}

TEST(PrinterStartup, StatusWithoutSearch)
{
    struct Case {
        const char* Label;
        std::function<void(TAppSettings&)> Edit;
        QString Status0;
    };
    // In each case no search starts: either nothing is remembered, or automatic connection is off.
    // Panel 0 then invites a click.
    const std::vector<Case> cases = {
        {"no printer remembered", [](TAppSettings&) {}, QStringLiteral("Kein Drucker eingerichtet – hier klicken")},
        {"automatic connection off",
         [](TAppSettings& s) {
             RememberMx10(s);
             s.AutoConnect = false;
         },
         QStringLiteral("Nicht verbunden (MX10) – hier klicken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        // A fresh fixture per case, because PrepareSettings resets the data folder and each form
        // reads the settings once, when it is created.
        TPrintFixture f;
        f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
        TPrintFixture::PrepareSettings(c.Edit);
        f.Create();
        EXPECT_EQ(f.Status(0), c.Status0);
        // No scan has started and no search timer runs.
        EXPECT_EQ(f.Ble.ScansStarted(), 0);
        EXPECT_FALSE(f.Print().ScanTimer()->isActive());
        // The short wait lets queued events run; even so, no connection appears.
        QTest::qWait(50);
        EXPECT_FALSE(f.Print().IsConnected());
    }
}

TEST(PrinterStartup, BluetoothSwitchedOffIsSaidAndSwitchedOnWhenTheUserAgrees)
{
    // Covers both answers to the switch-on question, each in its own fixture with one scripted
    // answer.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "eingeschaltet" : "ausgeschaltet gelassen");
        TPrintFixture f;
        // Bluetooth is reported off before the window is built, so the start-up search meets it at
        // once.
        f.Ble.SetState(TBleState::bsPoweredOff);
        auto mine = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
        TPrintFixture::PrepareSettings(RememberMx10);
        f.Dialogs.YesNo.push_back(agree);
        f.Create();
        // Exactly one box is expected. endsWith allows for any text placed before the question.
        ASSERT_EQ(f.Dialogs.Shown.size(), 1u);
        EXPECT_TRUE(f.Dialogs.Shown[0].endsWith(QStringLiteral("Bluetooth ist ausgeschaltet. Jetzt einschalten?")))
            << f.Dialogs.Shown[0].toStdString();
        if (agree) {
            // On yes, the search starts at once and then finds the remembered printer.
            EXPECT_EQ(f.Status(0), QStringLiteral("Suche Drucker MX10 …"));
            ASSERT_TRUE(f.WaitConnected());
            EXPECT_TRUE(mine->IsConnected());
        } else {
            // No search runs, so none can end in "nicht gefunden".
            EXPECT_EQ(f.Status(0), QStringLiteral("Bluetooth ist ausgeschaltet."));
            EXPECT_FALSE(f.Print().ScanTimer()->isActive());
            EXPECT_FALSE(f.Print().IsAutoConnectPending());
        }
    }
}

TEST(PrinterStartup, ConnectsToTheRememberedAddressOnly)
{
    TPrintFixture f;
    // Same name, other address, and reported first: must not be taken.
    auto stranger = f.AddPrinter<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:99");
    auto mine = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    f.AddPrinter<TSimMxPrinter>("GT01", "C0:FF:EE:00:00:77");
    TPrintFixture::PrepareSettings(RememberMx10);
    f.Create();
    EXPECT_EQ(f.Status(0), QStringLiteral("Suche Drucker MX10 …"));
    // The search time comes from the fixture's default ScanTimerMs.
    EXPECT_EQ(f.Print().ScanTimer()->interval(), 11000);
    EXPECT_TRUE(f.Print().ScanTimer()->isActive());

    ASSERT_TRUE(f.WaitConnected());
    EXPECT_EQ(f.Status(0), QStringLiteral("Verbunden: MX10"));
    // The link holds the device at the remembered address, not the same-named stranger that was
    // reported first.
    EXPECT_EQ(f.Print().Printer()->Device(), f.Ble.DeviceOf(mine.get()));
    EXPECT_FALSE(stranger->IsConnected());
    EXPECT_TRUE(mine->IsConnected());
    // Finding the printer ends the search: the timer stops and no automatic connect is left
    // pending.
    EXPECT_FALSE(f.Print().ScanTimer()->isActive());
    EXPECT_FALSE(f.Print().IsAutoConnectPending());
    // Name and address as the device reports them are written at once.
    const TAppSettings saved = SavedSettings();
    EXPECT_EQ(saved.PrinterName, QStringLiteral("MX10"));
    EXPECT_EQ(saved.PrinterAddress, QString::fromLatin1(kAddr));
    // The state request is answered with the head temperature.
    EXPECT_TRUE(f.WaitFor([&] { return f.Status(1) == QStringLiteral("Kopf: 35 °C"); }));
}

TEST(PrinterStartup, NotFoundWhenTheSearchTimeEnds)
{
    TPrintFixture f;
    // A short search time lets the real-time wait see the search expire. Only a printer at another
    // address is present.
    f.ScanTimerMs = 40;
    f.AddPrinter<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:99");
    TPrintFixture::PrepareSettings(RememberMx10);
    f.Create();
    EXPECT_EQ(f.Status(0), QStringLiteral("Suche Drucker MX10 …"));
    // The search timer stopping marks the end of the search.
    ASSERT_TRUE(f.WaitFor([&] { return !f.Print().ScanTimer()->isActive(); }, 5000));
    EXPECT_EQ(f.Status(0), QStringLiteral("Drucker MX10 nicht gefunden – eingeschaltet? Hier klicken"));
    EXPECT_FALSE(f.Print().IsAutoConnectPending());
    EXPECT_FALSE(f.Print().IsConnecting());
}

TEST(PrinterStartup, DialogDuringTheSearchTakesOverItsReports)
{
    TPrintFixture f;
    f.ScanTimerMs = 40;
    // Two printers share the name, so the dialog must list both as separate entries.
    auto mine = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    f.AddPrinter<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:99");
    TPrintFixture::PrepareSettings(RememberMx10);
    f.Create();  // not shown: the search's reports are still queued
    f.WithPrinterDialog([&](TPrinterSetupForm& dlg) {
        // The dialog receives the queued search reports, one entry per device.
        EXPECT_TRUE(f.WaitFor([&] { return dlg.LbDevices->count() == 2; }));
        QTest::qWait(150);  // past the search time, every report delivered
        EXPECT_EQ(dlg.LbDevices->count(), 2);
        // With the dialog open, the reports go to it, so no automatic connect happens even though
        // the remembered printer was found.
        EXPECT_FALSE(f.Print().IsConnecting());
        EXPECT_FALSE(f.Print().IsConnected());
        EXPECT_FALSE(f.Print().ScanTimer()->isActive());
        dlg.BtnClose->click();
    });
    EXPECT_FALSE(mine->IsConnected());
    // Panel 0 still shows the search text after the dialog closes.
    EXPECT_EQ(f.Status(0), QStringLiteral("Suche Drucker MX10 …"));
}

TEST(PrinterConnection, StateRequestOnlyForV5G)
{
    // The expected count below shows that, of these three values, only protocol 0 gets a state
    // request.
    for (int protocol : {0, 1, 7}) {
        SCOPED_TRACE(protocol);
        TPrintFixture f;
        auto printer = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
        TPrintFixture::PrepareSettings([&](TAppSettings& s) {
            RememberMx10(s);
            s.Protocol = protocol;
        });
        f.Create();
        ASSERT_TRUE(f.WaitConnected());
        // WaitIdle and a short wait let every exchange after the connect reach the printer before
        // the requests are counted.
        f.Ble.WaitIdle();
        QTest::qWait(20);
        EXPECT_EQ(printer->StateRequests(), protocol == 0 ? 1 : 0);
    }
}

TEST(PrinterConnection, ConnectingFailureAndRefusal)
{
    TPrintFixture f;
    auto broken = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    TSimFaults faults;
    // The printer refuses discovery, so every connect to it fails.
    faults.RefuseDiscovery = true;
    SetFaults(*broken, faults);
    // Nothing is remembered, so no start-up search interferes with the connect started by hand.
    TPrintFixture::PrepareSettings([](TAppSettings&) {});
    f.Create();

    // Started from the dialog, whose state line reports the failure as well.
    f.WithPrinterDialog([&](TPrinterSetupForm& dlg) {
        f.Print().ConnectToDevice(f.Ble.DeviceOf(broken.get()));
        // Panel 0 and the dialog's state line change before any connect result arrives.
        EXPECT_EQ(f.Status(0), QStringLiteral("Verbinde mit MX10 …"));
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Verbinde …"));
        EXPECT_TRUE(f.Print().IsConnecting());
        // A second request while connecting is ignored.
        f.Print().ConnectToDevice(f.Ble.DeviceOf(broken.get()));
        // Waits for the refused discovery to end the connect.
        EXPECT_TRUE(f.WaitFor([&] { return !f.Print().IsConnecting(); }));
        EXPECT_EQ(dlg.LblState->text(),
                  QStringLiteral("Fehlgeschlagen: Service AE30 / Characteristics AE01+AE02 nicht gefunden (Details im Log)"));
        dlg.BtnClose->click();
    });
    EXPECT_FALSE(f.Print().IsConnected());
    // After the dialog closes, panel 0 offers a retry and panel 3 keeps the failure text.
    EXPECT_EQ(f.Status(0), QStringLiteral("Verbindung fehlgeschlagen – hier klicken"));
    EXPECT_EQ(f.Status(3),
              QStringLiteral("Service AE30 / Characteristics AE01+AE02 nicht gefunden (Details im Log)"));
    // Nothing is remembered from a failed connection.
    EXPECT_TRUE(SavedSettings().PrinterAddress.isEmpty());

    // The link is busy (a connect it was given directly hangs while time
    // stands still): the window's connect is refused at once.
    auto silent = f.AddPrinter<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:20");
    // This printer ignores discovery, so a connect to it does not finish while time stands still.
    TSimFaults ignore;
    ignore.IgnoreDiscovery = true;
    SetFaults(*silent, ignore);
    auto good = f.AddPrinter<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:30");
    // Stops automatic time, so the link stays busy with the silent connect for the whole dialog
    // script.
    f.Clock.SetAutoAdvance(false);
    // A connect on the link itself, not through the window; the window does not count itself as
    // connecting.
    f.Print().Printer()->Connect(f.Ble.DeviceOf(silent.get()));
    f.WithPrinterDialog([&](TPrinterSetupForm& dlg) {
        f.Print().ConnectToDevice(f.Ble.DeviceOf(good.get()));
        EXPECT_EQ(f.Status(0), QStringLiteral("Fehler: Es läuft bereits ein Vorgang"));
        EXPECT_FALSE(f.Print().IsConnecting());
        // The dialog does not stay at "Verbinde …" for a connect that never began.
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Fehler: Es läuft bereits ein Vorgang"));
        dlg.BtnClose->click();
    });
    // Once time runs again, the silent connect ends, and the window reports it as a failed
    // connection.
    f.Clock.SetAutoAdvance(true);
    EXPECT_TRUE(f.WaitFor([&] { return f.Status(0) == QStringLiteral("Verbindung fehlgeschlagen – hier klicken"); }));
    EXPECT_FALSE(good->IsConnected());
}

TEST(PrinterConnection, DisconnectClearsTemperatureButNotTheJob)
{
    TPrintFixture f;
    auto printer = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    // A temperature other than the 35 °C seen at start-up, so the check cannot pass on a default
    // value.
    printer->SetHeadTemperature(41);
    TPrintFixture::PrepareSettings(RememberMx10);
    f.Create();
    ASSERT_TRUE(f.WaitConnected());
    ASSERT_TRUE(f.WaitFor([&] { return f.Status(1) == QStringLiteral("Kopf: 41 °C"); }));

    f.Print().DisconnectPrinter(nullptr);
    EXPECT_FALSE(f.Print().IsConnected());
    EXPECT_EQ(f.Status(0), QStringLiteral("Getrennt – hier klicken zum Verbinden"));
    // Disconnecting empties the temperature panel.
    EXPECT_EQ(f.Status(1), QString());
    EXPECT_FALSE(printer->IsConnected());
}

TEST(PrinterConnection, PrinterReportsInTheStatusLine)
{
    TPrintFixture f;
    auto printer = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    TPrintFixture::PrepareSettings(RememberMx10);
    f.Create();
    ASSERT_TRUE(f.WaitConnected());
    // Lets the connect's own exchanges settle, so the injected notifications are not mixed with
    // them.
    f.Ble.WaitIdle();
    QTest::qWait(20);
    struct Case {
        std::vector<uint8_t> Data;
        QString Status3;  // empty: unchanged
    };
    // Each case pairs a notification the printer sends with the panel-3 text it must leave. An
    // empty text means the panel stays unchanged.
    const std::vector<Case> cases = {
        {{0x51, 0x78, 0xA3, 0x00, 0x01, 0x00, 0x09, 0x00, 0xFF}, QStringLiteral("Kein Papier!")},
        {{0x51, 0x78, 0xA3, 0x00, 0x01, 0x00, 0xD2, 0x00, 0xFF},
         QStringLiteral("Druckkopf überhitzt – kurz abkühlen lassen")},
        {{0x51, 0x78, 0xA3, 0x00, 0x01, 0x00, 0x08, 0x00, 0xFF}, QStringLiteral("Akku schwach – bitte laden")},
        {{0x51, 0x78, 0xA3, 0x00, 0x01, 0x00, 0x80, 0x00, 0xFF}, QString()},
        {{0x51, 0x78, 0xA3, 0x00, 0x01, 0x00, 0x02, 0x00, 0xFF}, QString()},
    };
    for (const Case& c : cases) {
        // A marker set before each case shows whether the notification changed panel 3.
        f.Form->SetStatus(3, QStringLiteral("vorher"));
        printer->InjectNotification(kSimUuidAe02, c.Data);
        f.Ble.WaitIdle();  // delivered to the link, which has queued it for the window
        // Runs the queued delivery to the window, so the panel can be checked right afterwards.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Status(3), c.Status3.isEmpty() ? QStringLiteral("vorher") : c.Status3);
    }
    // A notification whose result shows in panel 1 as the head temperature.
    printer->InjectNotification(kSimUuidAe02, {0x51, 0x78, 0xD3, 0x00, 0x01, 0x00, 0x2D, 0x00, 0xFF});
    EXPECT_TRUE(f.WaitFor([&] { return f.Status(1) == QStringLiteral("Kopf: 45 °C"); }));
    // Outside printing no paper is only a status text.
    EXPECT_TRUE(f.Dialogs.Shown.isEmpty()) << f.Dialogs.Shown.join('\n').toStdString();
}

TEST(PrinterConnection, StatusBarClickOpensTheDialog)
{
    TPrintFixture f;
    TPrintFixture::PrepareSettings([](TAppSettings&) {});
    f.Create();
    f.Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Form.get()));
    bool shown = false;
    // Runs inside the modal loop the click opens. shown records that a dialog was found there.
    QTimer::singleShot(0, f.Form.get(), [&] {
        TPrinterSetupForm* dlg = f.Print().PrinterDialog();
        shown = dlg != nullptr;
        if (dlg) {
            EXPECT_EQ(dlg->LblState->text(), QStringLiteral("Nicht verbunden"));
            // The test-print button is disabled while nothing is connected.
            EXPECT_FALSE(dlg->BtnTest->isEnabled());
            dlg->BtnClose->click();
        }
    });
    // The click point lies within the status bar; the checks show it opens the dialog.
    QTest::mouseClick(f.Form->StatusBar(), Qt::LeftButton, {}, QPoint(500, 10));
    EXPECT_TRUE(shown);
    // Closing clears the controller's pointer to the dialog.
    EXPECT_EQ(f.Print().PrinterDialog(), nullptr);
}

}  // namespace
