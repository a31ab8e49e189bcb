/*
 * Builds and drives the printer setup dialog. BuildControls places every widget at a fixed
 * position and wires each button to its handler, then LoadFromSettings copies the settings object
 * into the controls. The link reports found devices through DeviceFound, which lists each named
 * device once and stores its pointer in the list item. It reports connection state through
 * UpdateState, which sets the status text and decides which buttons are enabled. Connecting,
 * disconnecting and the test print go to the caller's callbacks; connecting and the test print
 * first write the controls back with SaveToSettings. FFilling is set around each list change the
 * code makes itself, so currentRowChanged does not count it as a user click.
 */
#include "printing/printer_setup_form.h"

#include "ble/ble_central.h"
#include "ble/nimbo_ble.h"
#include "controls/ui_font.h"
#include "printing/bluetooth_power.h"
#include "settings/app_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {
// The item data role that holds the TBleDevice pointer as void*; DeviceFound stores it and
// ItemDevice reads it back with the same role.
constexpr int DeviceRole = Qt::UserRole;
}

// BuildControls must run before LoadFromSettings, because loading writes into the widgets that
// building creates.
TPrinterSetupForm::TPrinterSetupForm(QWidget* AOwner, TNimboBle* APrinter, TAppSettings* ASettings)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , FPrinter(APrinter)
    , FSettings(ASettings)
{
    setWindowTitle(QStringLiteral("Drucker & Druckeinstellungen"));
    setFont(UiFont(9));
    // 660 by 500 fits the two 315-wide group boxes at x 10 and x 335 (ending at 650, leaving a
    // 10-pixel margin) and the button row at y 458, which ends at 486 with its 28-pixel height.
    setFixedSize(660, 500);
    BuildControls();
    LoadFromSettings();
}

QLabel* TPrinterSetupForm::MakeLabel(QWidget* Parent, const QString& Caption, int Left, int Top)
{
    // Plain text shows a caption literally even if it looks like markup; adjustSize fits the label
    // to its text, since only a position is given.
    auto* l = new QLabel(Caption, Parent);
    l->setTextFormat(Qt::PlainText);
    l->move(Left, Top);
    l->adjustSize();
    return l;
}

QSpinBox* TPrinterSetupForm::MakeSpin(QWidget* Parent, const QString& Caption, int Top, int MinValue, int MaxValue,
                                      int Step)
{
    // The label sits three pixels lower than the 24-high spin box so that the texts line up; every
    // spin box shares column 190 and width 100, and the range clamps both typed and programmatic
    // values.
    MakeLabel(Parent, Caption, 12, Top + 3);
    auto* s = new QSpinBox(Parent);
    s->setGeometry(190, Top, 100, 24);
    s->setRange(MinValue, MaxValue);
    s->setSingleStep(Step);
    return s;
}

QPushButton* TPrinterSetupForm::MakeButton(QWidget* Parent, const QString& Caption, int Left, int Top, int Width,
                                           std::function<void()> OnClick)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setGeometry(Left, Top, Width, 28);
    // Without auto-default, a focused button does not become the dialog's default, so Enter goes
    // to BtnClose, which the code makes the default.
    b->setAutoDefault(false);
    // A null OnClick leaves the button unconnected; the moved function lives in the connection,
    // with the dialog as its context object.
    if (OnClick)
        connect(b, &QPushButton::clicked, this, [OnClick = std::move(OnClick)] { OnClick(); });
    return b;
}

void TPrinterSetupForm::BuildControls()
{
    auto* gbPrinter = new QGroupBox(QStringLiteral(" Drucker "), this);
    gbPrinter->setGeometry(10, 8, 315, 440);

    MakeLabel(gbPrinter, QStringLiteral("Name beginnt mit:"), 12, 27);
    EdFilter = new QLineEdit(gbPrinter);
    EdFilter->setGeometry(120, 24, 80, 24);
    BtnScan = MakeButton(gbPrinter, QStringLiteral("Suchen"), 208, 22, 94, [this] { BtnScanClick(); });

    LbDevices = new QListWidget(gbPrinter);
    LbDevices->setGeometry(12, 58, 290, 170);
    connect(LbDevices, &QListWidget::itemClicked, this, [this] { LbDevicesClick(); });
    // currentRowChanged also catches keyboard moves; the FFilling check keeps selection changes
    // made by DeviceFound, SelectRow or the scan's clear from running the click handler.
    connect(LbDevices, &QListWidget::currentRowChanged, this, [this] {
        if (!FFilling)
            LbDevicesClick();
    });
    // A double click connects at once, through the same path as "Verbinden".
    connect(LbDevices, &QListWidget::itemDoubleClicked, this, [this] { BtnConnectClick(); });

    BtnConnect = MakeButton(gbPrinter, QStringLiteral("Verbinden"), 12, 236, 140, [this] { BtnConnectClick(); });
    BtnDisconnect =
        MakeButton(gbPrinter, QStringLiteral("Trennen"), 162, 236, 140, [this] { BtnDisconnectClick(); });

    LblState = new QLabel(gbPrinter);
    LblState->setTextFormat(Qt::PlainText);
    LblState->setFont(UiFont(9, TUiWeight::Bold));
    LblState->setGeometry(12, 277, 290, 17);

    LblSaved = new QLabel(gbPrinter);
    LblSaved->setTextFormat(Qt::PlainText);
    LblSaved->setWordWrap(true);
    LblSaved->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblSaved->setGeometry(12, 301, 290, 36);

    ChkAuto = new QCheckBox(QStringLiteral("Beim Programmstart automatisch verbinden"), gbPrinter);
    ChkAuto->setGeometry(12, 340, 290, 20);

    QLabel* tip = MakeLabel(gbPrinter,
                            QStringLiteral("Tipp: Drucker einschalten und die Handy-App\r\n"
                                           "schließen – BLE erlaubt nur eine Verbindung."),
                            12, 375);
    // The tip takes the palette's disabled text colour so that it reads as a hint, not as a value.
    QPalette tipPalette = tip->palette();
    tipPalette.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::WindowText));
    tip->setPalette(tipPalette);

    auto* gbPrint = new QGroupBox(QStringLiteral(" Druckeinstellungen "), this);
    gbPrint->setGeometry(335, 8, 315, 440);

    RgProto = new QGroupBox(QStringLiteral(" Protokoll "), gbPrint);
    RgProto->setGeometry(12, 20, 290, 44);
    RbV5G = new QRadioButton(QStringLiteral("V5G (MX-Serie)"), RgProto);
    RbV5X = new QRadioButton(QStringLiteral("V5X (MXW01 neu)"), RgProto);
    // Two columns of equal width inside the frame.
    RbV5G->setGeometry(8, 18, 137, 20);
    RbV5X->setGeometry(145, 18, 137, 20);
    // The ids 0 and 1 are the same numbers that ProtocolIndex returns and SetProtocolIndex takes.
    auto* protoGroup = new QButtonGroup(RgProto);
    protoGroup->addButton(RbV5G, 0);
    protoGroup->addButton(RbV5X, 1);

    // Energy runs from 1000 to 65535 in steps of 1000; the other spin boxes use MakeSpin's default
    // step of 1.
    SeEnergy = MakeSpin(gbPrint, QStringLiteral("Energie (Schwärzung):"), 74, 1000, 65535, 1000);
    SeDensity = MakeSpin(gbPrint, QStringLiteral("Dichte F2 (0 = aus):"), 104, 0, 200);
    SeQuality = MakeSpin(gbPrint, QStringLiteral("Qualität (1-5):"), 134, 1, 5);
    SeSpeed = MakeSpin(gbPrint, QStringLiteral("Geschwindigkeit:"), 164, 1, 255);
    SeV5X = MakeSpin(gbPrint, QStringLiteral("V5X-Dichte (%):"), 194, 0, 100);
    SeFeed = MakeSpin(gbPrint, QStringLiteral("Vorschub nach Druck (mm):"), 224, 0, 60);
    SeGap = MakeSpin(gbPrint, QStringLiteral("Abstand zw. Kopien (mm):"), 254, 0, 60);
    SePacket = MakeSpin(gbPrint, QStringLiteral("Paketgröße (Byte):"), 284, 20, 512);
    SeInterval = MakeSpin(gbPrint, QStringLiteral("Pause je Paket (ms):"), 314, 0, 200);

    ChkAutoTemp = new QCheckBox(QStringLiteral("Energie an Kopftemperatur anpassen"), gbPrint);
    ChkAutoTemp->setGeometry(12, 346, 290, 20);
    BtnMX10 = MakeButton(gbPrint, QStringLiteral("Werte für MX10"), 12, 374, 140, [this] { BtnMX10Click(); });

    BtnTest = MakeButton(this, QStringLiteral("Testdruck"), 10, 458, 120, [this] { BtnTestClick(); });
    // Closing uses accept, and being the default button lets Enter close the dialog too.
    BtnClose = MakeButton(this, QStringLiteral("Schließen"), 530, 458, 120, [this] { accept(); });
    BtnClose->setDefault(true);
}

void TPrinterSetupForm::keyPressEvent(QKeyEvent* e)
{
    // Only a bare Escape is redirected; Escape with a modifier, and every other key, goes to
    // QDialog's own handling.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BtnClose->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Callers check that PrinterAddress is non-empty first; the text shows the saved name and address
// side by side.
void TPrinterSetupForm::ShowSavedPrinter()
{
    LblSaved->setText(QStringLiteral("Gespeicherter Drucker: %1 (%2)")
                          .arg(FSettings->PrinterName, FSettings->PrinterAddress));
}

void TPrinterSetupForm::LoadFromSettings()
{
    const TAppSettings& s = *FSettings;
    // With no saved name the filter starts as "MX", otherwise as the saved printer's name.
    EdFilter->setText(s.PrinterName.isEmpty() ? QStringLiteral("MX") : s.PrinterName);
    if (!s.PrinterAddress.isEmpty())
        ShowSavedPrinter();
    else
        LblSaved->setText(
            QStringLiteral("Noch kein Drucker gespeichert – nach dem ersten Verbinden wird er gemerkt."));
    ChkAuto->setChecked(s.AutoConnect);
    // A stored protocol outside 0..1 is pulled to the nearest end, for example 5 to V5X and -3 to
    // V5G.
    SetProtocolIndex(std::clamp(s.Protocol, 0, 1));
    // The spin boxes bring values from the file into their ranges; saving
    // writes those back.
    SeEnergy->setValue(s.Energy);
    SeDensity->setValue(s.Density);
    SeQuality->setValue(s.Quality);
    SeSpeed->setValue(s.Speed);
    SeV5X->setValue(s.V5XDensity);
    SeFeed->setValue(s.FeedMm);
    SeGap->setValue(s.GapMm);
    SePacket->setValue(s.PacketSize);
    SeInterval->setValue(s.IntervalMs);
    ChkAutoTemp->setChecked(s.AutoTemp);
}

void TPrinterSetupForm::SaveToSettings()
{
    // Text still being typed counts when it makes a valid number.
    for (QSpinBox* s : {SeEnergy, SeDensity, SeQuality, SeSpeed, SeV5X, SeFeed, SeGap, SePacket, SeInterval})
        s->interpretText();
    // Only the print values, the protocol and auto-connect are written; the saved printer's name
    // and address are left untouched.
    TAppSettings& s = *FSettings;
    s.AutoConnect = ChkAuto->isChecked();
    s.Protocol = ProtocolIndex();
    s.Energy = SeEnergy->value();
    s.Density = SeDensity->value();
    s.Quality = SeQuality->value();
    s.Speed = SeSpeed->value();
    s.V5XDensity = SeV5X->value();
    s.FeedMm = SeFeed->value();
    s.GapMm = SeGap->value();
    s.PacketSize = SePacket->value();
    s.IntervalMs = SeInterval->value();
    s.AutoTemp = ChkAutoTemp->isChecked();
}

// Only RbV5X is read, so a state with neither button checked counts as 0.
int TPrinterSetupForm::ProtocolIndex() const
{
    return RbV5X->isChecked() ? 1 : 0;
}

// Any index other than 1 checks V5G; the radio buttons' exclusivity clears the other one.
void TPrinterSetupForm::SetProtocolIndex(int Index)
{
    (Index == 1 ? RbV5X : RbV5G)->setChecked(true);
}

// A row outside the list, including -1 from currentRow when nothing is current, gives nullptr
// because item() returns null; the pointer is the one DeviceFound stored and is not owned here.
TBleDevice* TPrinterSetupForm::ItemDevice(int Row) const
{
    const QListWidgetItem* item = LbDevices->item(Row);
    return item ? static_cast<TBleDevice*>(item->data(DeviceRole).value<void*>()) : nullptr;
}

void TPrinterSetupForm::SelectRow(int Row)
{
    // The flag keeps this selection change from reaching LbDevicesClick through currentRowChanged.
    FFilling = true;
    LbDevices->setCurrentRow(Row);
    FFilling = false;
}

void TPrinterSetupForm::DeviceFound(TBleDevice* Device, int32_t Rssi)
{
    // Null devices and devices without a name are never listed.
    if (!Device)
        return;
    const QString name = QString::fromStdString(Device->Name());
    if (name.isEmpty())
        return;
    // Duplicates are found by comparing pointers, so a device object already in the list is
    // skipped.
    for (int i = 0; i < LbDevices->count(); ++i)
        if (ItemDevice(i) == Device)
            return;
    const QString address = QString::fromStdString(Device->Address());
    // For example, a device named MX10 at -52 dBm gives "MX10   (<address>, -52 dBm)".
    QString text = QStringLiteral("%1   (%2, %3 dBm)").arg(name, address, QString::number(Rssi));
    // The comparison ignores letter case, so a saved address written in a different case still
    // marks the entry.
    if (!FSettings->PrinterAddress.isEmpty() && address.compare(FSettings->PrinterAddress, Qt::CaseInsensitive) == 0)
        text += QStringLiteral("  ★ gespeichert");
    auto* item = new QListWidgetItem(text);
    item->setData(DeviceRole, QVariant::fromValue(static_cast<void*>(Device)));
    FFilling = true;
    LbDevices->addItem(item);
    FFilling = false;
    // The first entry found is selected when nothing is, so a double click or "Verbinden" has a
    // target right away.
    if (LbDevices->selectedItems().isEmpty())
        SelectRow(0);
}

void TPrinterSetupForm::UpdateState(bool Connected, bool Connecting, const QString& Info)
{
    // Connecting takes precedence over Connected; a non-empty Info while disconnected, such as a
    // failure message, is shown as it stands.
    if (Connecting)
        LblState->setText(QStringLiteral("Verbinde …"));
    else if (Connected)
        LblState->setText(QStringLiteral("Verbunden: ") + Info + MtuNote());
    else if (!Info.isEmpty())
        LblState->setText(Info);
    else
        LblState->setText(QStringLiteral("Nicht verbunden"));
    // "Verbinden" needs an idle link and a selected row; "Trennen" and the test print need a live
    // connection.
    BtnConnect->setEnabled(!Connected && !Connecting && !LbDevices->selectedItems().isEmpty());
    BtnDisconnect->setEnabled(Connected);
    BtnTest->setEnabled(Connected);
    // Refreshed on every state change, since connecting may have stored a new saved printer.
    if (!FSettings->PrinterAddress.isEmpty())
        ShowSavedPrinter();
}

void TPrinterSetupForm::BtnScanClick()
{
    // The clear is guarded like every other change the code makes to the list.
    FFilling = true;
    LbDevices->clear();
    FFilling = false;
    LblState->setText(QStringLiteral("Suche läuft …"));
    // The filter is trimmed, so spaces around the prefix do not change the search.
    FPrinter->StartScan(EdFilter->text().trimmed().toStdString(), 8000);
    // Only with dialogs set can Bluetooth be offered; when OfferBluetoothOn returns true the scan
    // is started a second time with the same filter.
    if (FDialogs && OfferBluetoothOn(*FPrinter, *FDialogs, this))
        FPrinter->StartScan(EdFilter->text().trimmed().toStdString(), 8000);
    // Bluetooth off, no adapter, no service: the reason instead of an endless search.
    const std::string problem = FPrinter->ScanProblem();
    if (!problem.empty())
        LblState->setText(QString::fromStdString(problem));
}

QString TPrinterSetupForm::MtuNote() const
{
    // A connection with a small MTU cuts every packet, whatever the packet size says.
    const int32_t mtu = FPrinter->Mtu();
    // A non-positive MTU counts as not reported: the note is empty and the tooltip keeps its
    // previous text.
    if (mtu <= 0)
        return QString();
    // The method is const, but it still sets the tooltip on the packet-size spin box through the
    // pointer member; an MTU of 185 yields " (MTU 185)".
    SePacket->setToolTip(QStringLiteral("Die Verbindung trägt höchstens %1 Byte je Paket (MTU %2)")
                             .arg(FPrinter->PacketLimit())
                             .arg(mtu));
    return QStringLiteral(" (MTU %1)").arg(mtu);
}

void TPrinterSetupForm::LbDevicesClick()
{
    // Only the selection is checked here; UpdateState also weighs the connection state.
    BtnConnect->setEnabled(!LbDevices->selectedItems().isEmpty());
}

void TPrinterSetupForm::BtnConnectClick()
{
    TBleDevice* device = ItemDevice(LbDevices->currentRow());
    // Nothing happens without a current device, a selection, and a connect callback.
    if (!device || LbDevices->selectedItems().isEmpty() || !FOnConnectDevice)
        return;
    // Saving first means the connect sees the values currently on screen.
    SaveToSettings();
    // A copy: the callback may change the dialog's handlers while it runs.
    const TDeviceProc proc = FOnConnectDevice;
    proc(device);
}

void TPrinterSetupForm::BtnDisconnectClick()
{
    // A copy of the callback, as with connecting; an empty callback does nothing.
    if (const TNotifyProc proc = FOnDisconnect)
        proc(this);
}

void TPrinterSetupForm::BtnTestClick()
{
    // The test print works from the values on screen, not from the last saved ones.
    SaveToSettings();
    if (const TNotifyProc proc = FOnTestPrint)
        proc(this);
}

void TPrinterSetupForm::BtnMX10Click()
{
    // V5G plus fixed values; the V5X density, feed and gap boxes are left as they are, and nothing
    // reaches the settings until SaveToSettings.
    SetProtocolIndex(0);
    SeEnergy->setValue(30000);
    SeDensity->setValue(200);
    SeQuality->setValue(5);
    SeSpeed->setValue(10);
    SePacket->setValue(180);
    SeInterval->setValue(20);
    ChkAutoTemp->setChecked(true);
}
