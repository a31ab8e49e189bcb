// The backend run in this process: a job on the virtual printer, the
// failures a queue must tell apart, and the device list for lpinfo.
#include "cli_fixture.h"
#include "cups_fixture.h"
#include "cups/cups_backend.h"
#include "cups/cups_messages.h"
#include "protocol/notifications.h"

#include "ble/sim/sim_ble_manager.h"
#include "ble/sim/sim_mx_printer.h"
#include "ble/sim/sim_mxw_printer.h"
#include "model/mono_convert.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

// Runs RunCupsBackend in this process. Each test gets a fresh temporary folder, where the virtual
// printer writes its output and which QTemporaryDir removes afterwards.
class TCupsBackendTest : public ::testing::Test {
protected:
    // Runs a job of File with Options; the backend's messages land in Messages.
    int Job(const QString& Uri, const QString& Copies, const QString& Options, const QString& File)
    {
        // The backend's stream output is discarded. Its queue messages go to stderr, which is
        // captured for Messages.
        std::ostringstream out;
        ::testing::internal::CaptureStderr();
        // The arguments follow the CUPS backend order: job id, user, title, copies, options and
        // file. The second list starts with the device URI.
        const int code = RunCupsBackend({"12", "anna", "Titel", Copies, Options, File}, {Uri, QString()}, out);
        Messages = QString::fromStdString(::testing::internal::GetCapturedStderr());
        return code;
    }
    QString VirtualUri(const QString& Model) const
    {
        // folder points the virtual printer at Dir, so its image ends up inside this test's
        // folder.
        return QStringLiteral("pellwerk://virtual?model=%1&folder=%2&pause=0").arg(Model, Dir.path());
    }
    // The 12 in the file name is the job id that Job passes as the first argument.
    QString Printed() const { return Dir.filePath(QStringLiteral("auftrag-12.png")); }

    QTemporaryDir Dir;
    QString Messages;
};

TEST_F(TCupsBackendTest, CopiesOfEveryPageInOrderWithTheGap)
{
    const QString pdf = Dir.filePath(QStringLiteral("zwei.pdf"));
    WriteTestPdf(pdf, {QSizeF(48, 25), QSizeF(48, 35)});
    // Two copies of two pages, with a 48 × 40 mm page size, a 2 mm gap and feed 0.
    ASSERT_EQ(Job(VirtualUri("MX10"), "2", "PageSize=48x40mm PellwerkGap=2 PellwerkFeed=0", pdf), kCupsBackendOk)
        << Messages.toStdString();
    // Each page is built at a 40 mm length and stacked with 16 blank rows, which is 2 mm at 8 dots
    // per millimetre. The output must be that stack twice, in page order for each copy.
    const TNbMonoImage pages = PagesAsLabels(pdf, 2, false, 40, 16);
    EXPECT_TRUE(SameRaster(ReadMonoPng(Printed()), StackMonoImages({pages, pages}, 16)));
    // A PAGE line for page 4 shows all 2 × 2 pages were reported. The media-empty reason is
    // cleared during the job.
    EXPECT_TRUE(Messages.contains("PAGE: 4 1")) << Messages.toStdString();
    EXPECT_TRUE(Messages.contains("STATE: -media-empty-error")) << Messages.toStdString();
}

TEST_F(TCupsBackendTest, ADocumentOnStandardInputPrintsLikeAFile)
{
    const QString pdf = Dir.filePath(QStringLiteral("eins.pdf"));
    WriteTestPdf(pdf, {QSizeF(48, 25)});
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::istringstream in(f.readAll().toStdString());
    // Without a file argument the backend reads the document from std::cin. cin's buffer is
    // swapped for the PDF's bytes and put back afterwards.
    std::streambuf* const saved = std::cin.rdbuf(in.rdbuf());
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    const int code = RunCupsBackend({"12", "anna", "Titel", "1", "PellwerkFeed=0"}, {VirtualUri("MX10"), QString()}, out);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // cin is restored before the assertion, because a failing ASSERT returns early and would leave
    // it redirected.
    std::cin.rdbuf(saved);
    ASSERT_EQ(code, kCupsBackendOk) << err;
    // With no length and a gap of 0, the single page is printed at its own length.
    EXPECT_TRUE(SameRaster(ReadMonoPng(Printed()), PagesAsLabels(pdf, 1, false, std::nullopt, 0)));
    // 10000 copies is refused as a job-level error, which cancels the job.
    EXPECT_EQ(Job(VirtualUri("MX10"), "10000", "", pdf), kCupsBackendCancel);
}

TEST_F(TCupsBackendTest, ALongDocumentGoesToAV5XPrinterInJobs)
{
    // Nine metre-long pages: 72,000 rows, more than one V5X job can announce.
    const QString pdf = Dir.filePath(QStringLiteral("lang.pdf"));
    // The virtual MXW01 must split the rows into several jobs yet still produce exactly the nine
    // pages stacked without gaps.
    WriteTestPdf(pdf, std::vector<QSizeF>(9, QSizeF(48, 1000)));
    ASSERT_EQ(Job(VirtualUri("MXW01"), "1", "PellwerkGap=0", pdf), kCupsBackendOk) << Messages.toStdString();
    EXPECT_TRUE(SameRaster(ReadMonoPng(Printed()), PagesAsLabels(pdf, 9, false, std::nullopt, 0)));
}

TEST_F(TCupsBackendTest, FailuresTellTheQueueWhatToDo)
{
    const QString broken = Dir.filePath(QStringLiteral("kaputt.pdf"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A PDF header followed by junk gives a document that cannot be opened.
    f.write("%PDF-1.4\nnichts");
    f.close();
    // A document that cannot be printed voids its job alone.
    EXPECT_EQ(Job(VirtualUri("MX10"), "1", "", broken), kCupsBackendCancel);
    // The ERROR line reaches the queue, and no output image is written.
    EXPECT_TRUE(Messages.contains("ERROR: Das Dokument kann nicht gedruckt werden")) << Messages.toStdString();
    EXPECT_FALSE(QFile::exists(Printed()));

    const QString pdf = Dir.filePath(QStringLiteral("gut.pdf"));
    WriteTestPdf(pdf, {QSizeF(48, 20)});
    // An option value the backend rejects also cancels the job, and the message names the option.
    EXPECT_EQ(Job(VirtualUri("MX10"), "1", "PellwerkEnergy=7", pdf), kCupsBackendCancel);
    EXPECT_TRUE(Messages.contains("PellwerkEnergy")) << Messages.toStdString();
    // A queue that names no printer is the queue's fault: its error policy decides.
    EXPECT_EQ(Job("pellwerk://Drucker", "1", "", pdf), kCupsBackendFailed);
    EXPECT_TRUE(Messages.contains("ERROR: Ungültige Geräteadresse")) << Messages.toStdString();

    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    // Two arguments is a wrong invocation, and the first message line starts with the call error.
    EXPECT_EQ(RunCupsBackend({"1", "2"}, {VirtualUri("MX10"), QString()}, out), kCupsBackendFailed);
    EXPECT_TRUE(QString::fromStdString(::testing::internal::GetCapturedStderr()).startsWith("ERROR: Aufruf"));
}

TEST(CupsStatusTest, PrinterStatesBecomeTheQueuesStateReasons)
{
    // Each printer state maps to one queue state reason. Overheating and low battery use reasons
    // with a vendor prefix.
    const std::pair<uint8_t, const char*> cases[] = {{NbStateNoPaper, "STATE: +media-empty-error"},
                                                     {NbStateOverheated, "STATE: +com.mirvo-overheated-warning"},
                                                     {NbStateBatteryLow, "STATE: +com.mirvo-battery-low-warning"}};
    // One status object is reused, so each call follows the state set by the call before.
    TCupsPrintEvents status;
    for (const auto& [code, line] : cases) {
        ::testing::internal::CaptureStderr();
        status.PrinterState(code);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The earlier reason goes before the new one comes.
        EXPECT_EQ(err.find("STATE: -media-empty-error,"), 0u) << err;
        EXPECT_NE(err.find(line), std::string::npos) << err;
    }
    ::testing::internal::CaptureStderr();
    status.PrinterState(NbStateReady);
    // Ready must add no reason at all.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("STATE: +"), std::string::npos);
}

TEST(CupsDevicesTest, PrintersInRangeAndTheVirtualOneAreListed)
{
    // The simulated manager holds two printers, at signal strengths −50 and −60.
    TSimBleManager manager;
    manager.AddPrinter(std::make_shared<TSimMxPrinter>("MX10", "C0:FF:EE:00:00:10"), -50);
    manager.AddPrinter(std::make_shared<TSimMxwPrinter>("MXW01 \"Lager\"", "C0:FF:EE:00:00:01"), -60);
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    // Device lines go to out. stderr is captured only to keep it out of the test log.
    CupsListDevices(manager, 300, out);
    ::testing::internal::GetCapturedStderr();
    const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    // Two printers in range plus the virtual one make three lines.
    ASSERT_EQ(lines.size(), 3) << out.str();
    // Colons in the address become dashes, the protocol follows the model (v5g for MX10, v5x for
    // MXW01), and the name is percent-encoded.
    EXPECT_TRUE(lines.filter("direct pellwerk://C0-FF-EE-00-00-10?protocol=v5g&name=MX10 ").size() == 1) << out.str();
    // A quote in a printer's name cannot end the quoted text early.
    EXPECT_TRUE(lines.filter("pellwerk://C0-FF-EE-00-00-01?protocol=v5x&name=MXW01%20%22Lager%22 \"MIRVO Pellwerk MXW01 _Lager_\"")
                    .size() == 1)
        << out.str();
    // The virtual printer is listed last, as a direct device.
    EXPECT_TRUE(lines.last().startsWith("direct pellwerk://virtual?model=MX10 ")) << out.str();
}

} // namespace
