/*
 * Builds a main window over simulated Bluetooth printers for the printing tests. PrepareSettings
 * writes the settings file, so it runs before Create, which builds the form from that file. Create
 * then wraps the link's progress, head, notification and done handlers: each wrapper first calls
 * the handler the form installed, then records status panel 3 into Status3. WithPrinterDialog
 * queues its script on a zero-delay timer before opening the modal dialog, so the script runs
 * inside the dialog's own event loop.
 */
#include "print_fixture.h"

#include "ble/nimbo_ble.h"
#include "editor/status_bar.h"
#include "printing/printer_setup_form.h"
#include "settings/app_settings.h"

#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// GoogleTest picks this overload for QString values, so failed comparisons print the text in
// quotes rather than raw bytes.
void PrintTo(const QString& S, std::ostream* Os)
{
    *Os << '"' << S.toStdString() << '"';
}

void TWatchedDialogs::ShowWarning(QWidget* parent, const QString& text)
{
    // OnBox runs before the scripted answer is taken, which lets a test inspect the window while
    // the box counts as open. An unset OnBox is skipped.
    if (OnBox)
        OnBox(text);
    TScriptedDialogs::ShowWarning(parent, text);
}

void TWatchedDialogs::ShowError(QWidget* parent, const QString& text)
{
    if (OnBox)
        OnBox(text);
    TScriptedDialogs::ShowError(parent, text);
}

TPrintFixture::TPrintFixture()
{
    // Lets the simulated clock ask the simulated manager whether it is idle. The lambda captures
    // this, so the clock reaches Ble through the fixture.
    Clock.SetIdleProbe([this] { return Ble.IsIdle(); });
}

TPrintFixture::~TPrintFixture()
{
    // Status3 is declared after Form and would otherwise be destroyed first. Resetting the form
    // here keeps Status3 alive while the form and its link tear down, in case a wrapped handler
    // still fires.
    Form.reset();
}

void TPrintFixture::PrepareSettings(const std::function<void(TAppSettings&)>& Edit)
{
    // Starts from an empty data folder, so the file holds defaults plus only what Edit changes.
    ResetDataFolder();
    TAppSettings s;
    Edit(s);
    s.Save();
}

void TPrintFixture::SetJobLengthMm(int Mm)
{
    QFile ini(TAppSettings::IniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    QByteArray text = ini.readAll();
    const qsizetype at = text.indexOf("[Druck]");
    ASSERT_GE(at, 0);
    // Inserts the key on the line right after the section header. For example, "[Druck]\nX=1" with
    // Mm 300 becomes "[Druck]\nAuftragMm=300\nX=1".
    text.insert(text.indexOf('\n', at) + 1, QByteArray("AuftragMm=") + QByteArray::number(Mm) + '\n');
    // Truncates the file, so the edited text replaces the old content instead of following it.
    ini.resize(0);
    ini.write(text);
}

TPrintController& TPrintFixture::Print() const
{
    // The cast holds because Create builds the printing side with PrintControllerMaker. Calling
    // this before Create dereferences an empty Form.
    return static_cast<TPrintController&>(*Form->Printing());
}

TLabelMainForm& TPrintFixture::Create()
{
    TMainFormDeps deps;
    deps.Dialogs = &Dialogs;
    deps.TickMs = [this] { return Now; };
    // ScanTimerMs is read only here, so a test must change it before Create.
    deps.Printing = PrintControllerMaker(&Ble, &Clock, ScanTimerMs);
    Form = std::make_unique<TLabelMainForm>(deps);
    TNimboBle* link = Print().Printer();
    auto record = [this] { RecordStatus3(); };
    link->SetOnProgress([old = link->OnProgress(), record](TNimboBle* s, int32_t a, int32_t b) {
        old(s, a, b);
        record();
    });
    link->SetOnHead([old = link->OnHead(), record](TNimboBle* s, const TNbHeadNote& n) {
        old(s, n);
        record();
    });
    link->SetOnNotify([old = link->OnNotify(), record](TNimboBle* s, const std::vector<uint8_t>& d) {
        old(s, d);
        record();
    });
    link->SetOnPrintDone([old = link->OnPrintDone(), record](TNimboBle* s, bool ok, const std::string& m) {
        old(s, ok, m);
        record();
    });
    return *Form;
}

void TPrintFixture::RecordStatus3()
{
    const QString text = Status(3);
    // Only changes are appended. Events that leave A, A, B, A behind record A, B, A.
    if (Status3.isEmpty() || Status3.back() != text)
        Status3 << text;
}

QString TPrintFixture::Status(int Index) const
{
    return Form->StatusBar()->Text(Index);
}

bool TPrintFixture::WaitFor(const std::function<bool()>& Pred, int LimitMs)
{
    return QTest::qWaitFor(Pred, LimitMs);
}

bool TPrintFixture::WaitConnected()
{
    return WaitFor([this] { return !Print().IsConnecting() && Print().IsConnected(); });
}

bool TPrintFixture::WaitJobDone()
{
    return WaitFor([this] { return !Form->IsPrinting(); });
}

void TPrintFixture::WithPrinterDialog(const std::function<void(TPrinterSetupForm&)>& Script)
{
    bool ran = false;
    // The timer fires inside the modal loop that ShowPrinterDialog starts below, so the script
    // runs while the dialog is open.
    QTimer::singleShot(0, Form.get(), [&] {
        // A QPointer goes null if the script deletes the dialog, which the check after the script
        // relies on.
        QPointer<TPrinterSetupForm> dlg = Print().PrinterDialog();
        if (!dlg) {
            ADD_FAILURE() << "no printer dialog is shown";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        ran = true;
        Script(*dlg);
        // A script that stopped early must not leave the test hanging in the dialog.
        if (dlg && dlg->isVisible()) {
            ADD_FAILURE() << "the script left the dialog open";
            // Rejecting ends the modal loop, so ShowPrinterDialog returns.
            dlg->reject();
        }
    });
    Print().ShowPrinterDialog();
    EXPECT_TRUE(ran) << "the dialog script did not run";
    // Once closed, the controller must no longer hold the dialog.
    EXPECT_EQ(Print().PrinterDialog(), nullptr);
}
