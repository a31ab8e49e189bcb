// The printer setup dialog, on its own and opened from the main window.
#include "print_fixture.h"

#include "ble/nimbo_ble.h"
#include "printing/printer_setup_form.h"
#include "settings/app_settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The address of the simulated printer used by the tests that connect or list one device.
const char* const kAddr = "C0:FF:EE:00:00:10";

// A dialog over a link of its own, for the checks that need no window.
struct TLoneDialog {
    TSimBleManager Ble;
    // The link hands its callbacks to a queued call on the application object, so they reach the
    // dialog only when the event loop runs.
    TNimboBle Link{&Ble, [](std::function<void()> c) {
        QMetaObject::invokeMethod(qApp, std::move(c), Qt::QueuedConnection);
    }};
    // Settings kept in memory. Tests change them before Open, and SaveToSettings writes into them.
    TAppSettings Settings;
    std::unique_ptr<TPrinterSetupForm> Dlg;

    // Each Open replaces the dialog, so a test can change Settings and open it again.
    void Open() { Dlg = std::make_unique<TPrinterSetupForm>(nullptr, &Link, &Settings); }
    // Registers a simulated printer and returns its device, to pass to DeviceFound.
    TBleDevice* Add(const char* Name, const char* Addr)
    {
        return Ble.AddPrinter(std::make_shared<TSimMxPrinter>(Name, Addr));
    }
    QStringList Items() const
    {
        QStringList out;
        for (int i = 0; i < Dlg->LbDevices->count(); ++i)
            out << Dlg->LbDevices->item(i)->text();
        return out;
    }
};

TEST(PrinterSetupForm, LoadsTheSettings)
{
    TLoneDialog t;
    t.Open();
    EXPECT_EQ(t.Dlg->windowTitle(), QStringLiteral("Drucker & Druckeinstellungen"));
    EXPECT_EQ(t.Dlg->size(), QSize(660, 500));
    // With no saved printer, the name filter starts as "MX".
    EXPECT_EQ(t.Dlg->EdFilter->text(), QStringLiteral("MX"));
    EXPECT_EQ(t.Dlg->LblSaved->text(),
              QStringLiteral("Noch kein Drucker gespeichert – nach dem ersten Verbinden wird er gemerkt."));
    EXPECT_TRUE(t.Dlg->ChkAuto->isChecked());
    EXPECT_EQ(t.Dlg->ProtocolIndex(), 0);
    EXPECT_EQ(t.Dlg->SeEnergy->value(), 30000);
    // The energy box steps by 1000.
    EXPECT_EQ(t.Dlg->SeEnergy->singleStep(), 1000);
    EXPECT_EQ(t.Dlg->SeV5X->value(), 93);

    t.Settings.PrinterName = QStringLiteral("MXW01");
    t.Settings.PrinterAddress = QStringLiteral("AA:BB");
    t.Settings.Protocol = 1;
    t.Settings.AutoConnect = false;
    t.Settings.AutoTemp = false;
    t.Open();
    // A saved printer puts its name in the filter, and the saved-printer line shows its name and
    // address.
    EXPECT_EQ(t.Dlg->EdFilter->text(), QStringLiteral("MXW01"));
    EXPECT_EQ(t.Dlg->LblSaved->text(), QStringLiteral("Gespeicherter Drucker: MXW01 (AA:BB)"));
    EXPECT_FALSE(t.Dlg->ChkAuto->isChecked());
    EXPECT_FALSE(t.Dlg->ChkAutoTemp->isChecked());
    EXPECT_EQ(t.Dlg->ProtocolIndex(), 1);
}

TEST(PrinterSetupForm, OutOfRangeValuesAreShownAndSavedWithinRange)
{
    // Each case stores a value outside the box's range. The box shows it clamped, and saving
    // writes the clamped value back. For example, PacketSize 9999 is shown and saved as 512.
    struct Case {
        // A pointer to a member, so one table covers several int fields.
        int32_t TAppSettings::*Field;
        int32_t Stored;
        int32_t Shown;
    };
    const std::vector<Case> cases = {
        {&TAppSettings::PacketSize, 10, 20},   {&TAppSettings::PacketSize, 9999, 512},
        {&TAppSettings::Energy, 70000, 65535}, {&TAppSettings::Energy, 0, 1000},
        {&TAppSettings::Density, -5, 0},       {&TAppSettings::Quality, 0, 1},
        {&TAppSettings::Speed, 300, 255},      {&TAppSettings::V5XDensity, 150, 100},
        {&TAppSettings::FeedMm, -3, 0},        {&TAppSettings::GapMm, 61, 60},
        {&TAppSettings::IntervalMs, 500, 200}, {&TAppSettings::Protocol, 5, 1},
        {&TAppSettings::Protocol, -2, 0},
    };
    for (const Case& c : cases) {
        // A new dialog per case keeps the other fields at their defaults.
        TLoneDialog t;
        t.Settings.*c.Field = c.Stored;
        t.Open();
        t.Dlg->SaveToSettings();
        EXPECT_EQ(t.Settings.*c.Field, c.Shown) << "stored " << c.Stored;
    }
}

TEST(PrinterSetupForm, DeviceListOneEntryPerDevice)
{
    TLoneDialog t;
    // The saved address in lower case still marks the MX06 entry with the saved sign, so the match
    // ignores case.
    t.Settings.PrinterAddress = QStringLiteral("c0:ff:ee:00:00:02");
    TBleDevice* a = t.Add("MX10", "C0:FF:EE:00:00:01");
    TBleDevice* b = t.Add("MX06", "C0:FF:EE:00:00:02");
    TBleDevice* nameless = t.Add("", "C0:FF:EE:00:00:03");
    // A name is shown as the device sends it, markers of Qt's text filling included.
    TBleDevice* odd = t.Add("Drucker %1 %3", "C0:FF:EE:00:00:04");
    t.Open();
    t.Dlg->UpdateState(false, false, QString());
    EXPECT_FALSE(t.Dlg->BtnConnect->isEnabled());  // nothing selected yet
    // Ten reports from one device give one entry, which keeps the first signal, -40 dBm, rather
    // than the last.
    for (int i = 0; i < 10; ++i)
        t.Dlg->DeviceFound(a, -40 - i);
    t.Dlg->DeviceFound(nameless, -50);
    t.Dlg->DeviceFound(b, -70);
    // A null device adds no entry, and neither does the nameless device reported above.
    t.Dlg->DeviceFound(nullptr, -70);
    t.Dlg->DeviceFound(odd, -80);
    // Entries take the form name, three spaces, then address and signal in parentheses, plus the
    // saved sign for the saved address.
    EXPECT_EQ(t.Items(), QStringList({QStringLiteral("MX10   (C0:FF:EE:00:00:01, -40 dBm)"),
                                      QStringLiteral("MX06   (C0:FF:EE:00:00:02, -70 dBm)  ★ gespeichert"),
                                      QStringLiteral("Drucker %1 %3   (C0:FF:EE:00:00:04, -80 dBm)")}));
    EXPECT_EQ(t.Dlg->ItemDevice(0), a);
    EXPECT_EQ(t.Dlg->ItemDevice(1), b);
    // The first entry is selected for the user, but "Verbinden" waits for a click.
    EXPECT_EQ(t.Dlg->LbDevices->currentRow(), 0);
    EXPECT_FALSE(t.Dlg->BtnConnect->isEnabled());
    t.Dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.Dlg.get()));
    // A real click on row 1 selects it and enables connecting, unlike the selection made
    // automatically.
    const QRect r = t.Dlg->LbDevices->visualItemRect(t.Dlg->LbDevices->item(1));
    QTest::mouseClick(t.Dlg->LbDevices->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(t.Dlg->LbDevices->currentRow(), 1);
    EXPECT_TRUE(t.Dlg->BtnConnect->isEnabled());
}

TEST(PrinterSetupForm, AScanThatCannotStartSaysWhy)
{
    const std::pair<TBleState, const char*> cases[] = {
        {TBleState::bsNoAdapter, "Kein Bluetooth-Adapter gefunden."},
        {TBleState::bsPoweredOff, "Bluetooth ist ausgeschaltet."},
        {TBleState::bsNoService, "Der Bluetooth-Dienst läuft nicht (sudo systemctl start bluetooth)."},
    };
    // Each state that prevents a scan gives its own text in the state line, and no scan starts.
    for (const auto& [state, text] : cases) {
        SCOPED_TRACE(text);
        TLoneDialog t;
        t.Ble.SetState(state);
        t.Open();
        t.Dlg->BtnScan->click();
        EXPECT_EQ(t.Dlg->LblState->text(), QString::fromUtf8(text));
        EXPECT_EQ(t.Ble.ScansStarted(), 0);
    }
}

TEST(PrinterSetupForm, SearchingWithBluetoothOffOffersToSwitchItOn)
{
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "eingeschaltet" : "ausgeschaltet gelassen");
        TLoneDialog t;
        TScriptedDialogs dialogs;
        dialogs.YesNo.push_back(agree);
        t.Ble.SetState(TBleState::bsPoweredOff);
        t.Open();
        // Boxes are attached after Open, before the scan that asks the question.
        t.Dlg->SetDialogs(&dialogs);
        t.Dlg->BtnScan->click();
        ASSERT_EQ(dialogs.Shown.size(), 1u);
        EXPECT_TRUE(dialogs.Shown[0].endsWith(QStringLiteral("Bluetooth ist ausgeschaltet. Jetzt einschalten?")));
        EXPECT_EQ(t.Dlg->LblState->text(),
                  agree ? QStringLiteral("Suche läuft …") : QStringLiteral("Bluetooth ist ausgeschaltet."));
        // On yes, one scan starts and the state line shows the search as running.
        EXPECT_EQ(t.Ble.ScansStarted(), agree ? 1 : 0);
    }
}

TEST(PrinterSetupForm, ScanListsWhatTheLinkReports)
{
    TLoneDialog t;
    t.Add("MX10", "C0:FF:EE:00:00:01");
    t.Add("GT01", "C0:FF:EE:00:00:02");
    t.Add("mx11", "C0:FF:EE:00:00:03");
    t.Open();
    t.Link.SetOnDeviceFound([&](TNimboBle*, TBleDevice* d, int32_t r) { t.Dlg->DeviceFound(d, r); });
    // The filter is trimmed and ignores case: "  mx " lists MX10 and mx11 but not GT01.
    t.Dlg->EdFilter->setText(QStringLiteral("  mx "));
    t.Dlg->BtnScan->click();
    EXPECT_EQ(t.Dlg->LblState->text(), QStringLiteral("Suche läuft …"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.Dlg->LbDevices->count() == 2; }));
    t.Ble.WaitIdle();
    QTest::qWait(20);
    // The simulated printers report -60 dBm.
    EXPECT_EQ(t.Items(), QStringList({QStringLiteral("MX10   (C0:FF:EE:00:00:01, -60 dBm)"),
                                      QStringLiteral("mx11   (C0:FF:EE:00:00:03, -60 dBm)")}));
    // A new search starts with an empty list.
    t.Dlg->BtnScan->click();
    EXPECT_EQ(t.Dlg->LbDevices->count(), 0);
    // Each click starts its own scan.
    EXPECT_EQ(t.Ble.ScansStarted(), 2);
}

TEST(PrinterSetupForm, UpdateStateTexts)
{
    TLoneDialog t;
    t.Open();
    t.Dlg->DeviceFound(t.Add("MX10", kAddr), -50);
    struct Case {
        bool Connected, Connecting;
        QString Info, State;
        bool Connect, Disconnect;
    };
    // Each case sets a connection state and lists the expected state line and which buttons are
    // enabled.
    const std::vector<Case> cases = {
        {false, true, QString(), QStringLiteral("Verbinde …"), false, false},
        {true, false, QStringLiteral("MX10"), QStringLiteral("Verbunden: MX10"), false, true},
        {false, false, QStringLiteral("Fehlgeschlagen: x"), QStringLiteral("Fehlgeschlagen: x"), true, false},
        {false, false, QString(), QStringLiteral("Nicht verbunden"), true, false},
    };
    for (const Case& c : cases) {
        t.Dlg->UpdateState(c.Connected, c.Connecting, c.Info);
        EXPECT_EQ(t.Dlg->LblState->text(), c.State);
        EXPECT_EQ(t.Dlg->BtnConnect->isEnabled(), c.Connect) << c.State.toStdString();
        EXPECT_EQ(t.Dlg->BtnDisconnect->isEnabled(), c.Disconnect) << c.State.toStdString();
        // The test-print button follows the disconnect button and is enabled only when connected.
        EXPECT_EQ(t.Dlg->BtnTest->isEnabled(), c.Disconnect) << c.State.toStdString();
    }
}

TEST(PrinterSetupForm, Mx10ValuesKeepFeedGapAndV5XDensity)
{
    TLoneDialog t;
    t.Settings.Protocol = 1;
    t.Settings.Energy = 5000;
    t.Settings.Density = 0;
    t.Settings.Quality = 2;
    t.Settings.Speed = 40;
    t.Settings.PacketSize = 300;
    t.Settings.IntervalMs = 0;
    t.Settings.AutoTemp = false;
    t.Settings.V5XDensity = 55;
    t.Settings.FeedMm = 12;
    t.Settings.GapMm = 7;
    t.Open();
    // The MX10 button sets its preset values, but V5X density, feed and gap keep what was stored.
    t.Dlg->BtnMX10->click();
    t.Dlg->SaveToSettings();
    const TAppSettings& s = t.Settings;
    EXPECT_EQ(s.Protocol, 0);
    EXPECT_EQ(s.Energy, 30000);
    EXPECT_EQ(s.Density, 200);
    EXPECT_EQ(s.Quality, 5);
    EXPECT_EQ(s.Speed, 10);
    EXPECT_EQ(s.PacketSize, 180);
    EXPECT_EQ(s.IntervalMs, 20);
    EXPECT_TRUE(s.AutoTemp);
    EXPECT_EQ(s.V5XDensity, 55);
    EXPECT_EQ(s.FeedMm, 12);
    EXPECT_EQ(s.GapMm, 7);
}

// Opened from the main window: the values on screen are kept however it closes.
TEST(PrinterSetupForm, EscapeAndCloseBothKeepTheValues)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Schließen");
        TPrintFixture f;
        TPrintFixture::PrepareSettings([](TAppSettings&) {});
        f.Create();
        f.WithPrinterDialog([&](TPrinterSetupForm& dlg) {
            // The values are changed on screen only; the test checks that both ways of closing
            // save them.
            dlg.SePacket->setValue(64);
            dlg.RbV5X->setChecked(true);
            dlg.ChkAuto->setChecked(false);
            if (escape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg.BtnClose, Qt::LeftButton);
        });
        TAppSettings saved;
        saved.Load();
        EXPECT_EQ(saved.PacketSize, 64);
        EXPECT_EQ(saved.Protocol, 1);
        EXPECT_FALSE(saved.AutoConnect);
        // Closing also applies the packet size to the link.
        EXPECT_EQ(f.Print().Printer()->PacketSize(), 64);  // applied to the link
    }
}

TEST(PrinterSetupForm, ConnectTestPrintAndDisconnectFromTheDialog)
{
    TPrintFixture f;
    auto printer = f.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    f.AddPrinter<TSimMxPrinter>("MX06", "C0:FF:EE:00:00:06");
    TPrintFixture::PrepareSettings([](TAppSettings&) {});
    f.Create();
    f.WithPrinterDialog([&](TPrinterSetupForm& dlg) {
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Nicht verbunden"));
        dlg.BtnScan->click();
        ASSERT_TRUE(f.WaitFor([&] { return dlg.LbDevices->count() == 2; }));
        // The list order is not fixed, so the row is picked by its device.
        int row = dlg.ItemDevice(0) == f.Ble.DeviceOf(printer.get()) ? 0 : 1;
        const QRect r = dlg.LbDevices->visualItemRect(dlg.LbDevices->item(row));
        // The energy set here goes along with the connect started by the double click.
        dlg.SeEnergy->setValue(20000);  // taken along by the double click
        // A double click as the system delivers it: press and release, then the double click.
        QTest::mouseClick(dlg.LbDevices->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(dlg.LbDevices->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Verbinde …"));
        ASSERT_TRUE(f.WaitConnected());
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Verbunden: MX10"));
        EXPECT_EQ(dlg.LblSaved->text(), QStringLiteral("Gespeicherter Drucker: MX10 (C0:FF:EE:00:00:10)"));
        EXPECT_TRUE(dlg.BtnTest->isEnabled());
        EXPECT_FALSE(dlg.BtnConnect->isEnabled());

        // The test print takes the values on screen.
        dlg.SeEnergy->setValue(12000);
        dlg.BtnTest->click();
        // The status text is set when the job is sent, before it finishes.
        EXPECT_EQ(f.Status(3), QStringLiteral("Sende Testdruck …"));
        ASSERT_TRUE(f.WaitJobDone());
        EXPECT_EQ(f.Status(3), QStringLiteral("Fertig gedruckt."));

        dlg.BtnDisconnect->click();
        EXPECT_EQ(dlg.LblState->text(), QStringLiteral("Nicht verbunden"));
        EXPECT_FALSE(dlg.BtnTest->isEnabled());
        dlg.BtnClose->click();
    });
    EXPECT_EQ(f.Status(0), QStringLiteral("Getrennt – hier klicken zum Verbinden"));
    const std::vector<TSimV5GPrint> prints = printer->Prints();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].Raster.Height, 20 * 8);
    // The print uses the energy on screen at the time of the test print, 12000, not the 20000 set
    // before connecting.
    EXPECT_EQ(prints[0].Energy, 12000);
    // The test label: a frame and a large bold line; some dots, not all.
    const auto& dots = prints[0].Raster.Dots;
    // Counts the inked dots. The label must have more than 2000 of them but cover less than half
    // the raster.
    const auto inked = std::count(dots.begin(), dots.end(), 1);
    EXPECT_GT(inked, 2000);
    EXPECT_LT(inked, static_cast<long>(dots.size()) / 2);
    TAppSettings saved;
    saved.Load();
    EXPECT_EQ(saved.PrinterName, QStringLiteral("MX10"));
    // Both the printer and the energy last on screen are saved.
    EXPECT_EQ(saved.Energy, 12000);
}

// Every control lies within the dialog as a person sees it.
TEST(PrinterSetupForm, ControlsLieInsideTheDialog)
{
    TLoneDialog t;
    t.Open();
    t.Dlg->DeviceFound(t.Add("MX10", kAddr), -52);
    t.Dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.Dlg.get()));
    // The grabbed image matches the dialog's fixed size.
    EXPECT_EQ(t.Dlg->grab().size(), QSize(660, 500));
    int checked = 0;
    // Checks each visible child that is not a window of its own, mapped into dialog coordinates.
    for (QWidget* w : t.Dlg->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        const QRect r(w->mapTo(t.Dlg.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(t.Dlg->rect().contains(r)) << w->metaObject()->className();
        ++checked;
    }
    // More than 30 checked controls, so a layout that hid most of them would fail.
    EXPECT_GT(checked, 30);
}

}  // namespace
