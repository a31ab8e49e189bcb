// The label printer as a queue of a real cupsd: installed by pellwerk-cli
// cups-install, printed to with lp, each job run by the built backend.
#include "cli_fixture.h"
#include "cups_fixture.h"
#include "cupsd_server.h"

#include "model/mono_convert.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr int kJobMs = 120000;

class TCupsQueueTest : public TCliFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Cupsd.Started()) << Cupsd.Problem().toStdString();
        Extra.insert("CUPS_SERVER", Cupsd.Socket());
        // The queue's defaults come from the editor's settings.
        WriteSettings("[Druck]\nAbstandMm=3\nVorschubMm=5\nPauseMs=0\n");
    }

    // lp's job number, after the job has ended in State.
    int Print(const QString& Queue, const QString& File, ipp_jstate_t State, const QStringList& Options = {})
    {
        QStringList args = {"-d", Queue};
        for (const QString& o : Options)
            args << "-o" << o;
        const TToolRun lp = Cupsd.Tool("lp", args << File);
        const int id = TCupsdServer::JobId(lp.Out);
        EXPECT_GT(id, 0) << lp.Out.toStdString() << lp.Err.toStdString();
        EXPECT_EQ(Cupsd.WaitForJob(id, kJobMs), State) << Cupsd.ErrorLog().toStdString();
        return id;
    }

    QString Picture(int Job) const { return QDir(Cupsd.OutDir()).filePath(QStringLiteral("auftrag-%1.png").arg(Job)); }

    TCupsdServer Cupsd{PELLWERK_CUPS_BACKEND_PATH};
};

TEST_F(TCupsQueueTest, PdfPagesPrintDotForDotAndABrokenJobLeavesTheQueueWorking)
{
    const TCliResult install =
        Run({"cups-install", "virtual", "--name", "Etiketten", "--virtual-folder", Cupsd.OutDir()});
    ASSERT_EQ(install.ExitCode, 0) << install.Err.toStdString();
    EXPECT_TRUE(install.Out.contains("Etiketten")) << install.Out.toStdString();

    const QString pdf = HomePath("zwei-seiten.pdf");
    WriteTestPdf(pdf, {QSizeF(48, 30), QSizeF(48, 55)});
    // Gap and feed as the settings had them when the queue was set up.
    const TNbMonoImage expected = AppendBlankRows(PagesAsLabels(pdf, 2, false, std::nullopt, 3 * 8), 5 * 8);

    const int first = Print("Etiketten", pdf, IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(SameRaster(ReadMonoPng(Picture(first)), expected));
    // Written by the scheduler's user, readable by whoever set the queue up.
    EXPECT_TRUE(QFile::permissions(Picture(first)) & QFileDevice::ReadOther);

    const QString broken = HomePath("kaputt.pdf");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >> endobj\nkein PDF mehr\n");
    }
    const int bad = Print("Etiketten", broken, IPP_JSTATE_CANCELED);
    EXPECT_FALSE(QFile::exists(Picture(bad)));
    EXPECT_TRUE(Cupsd.ErrorLog().contains(QStringLiteral("[Job %1] Das Dokument kann nicht gedruckt werden").arg(bad)))
        << Cupsd.ErrorLog().toStdString();

    const int next = Print("Etiketten", pdf, IPP_JSTATE_COMPLETED);
    EXPECT_TRUE(SameRaster(ReadMonoPng(Picture(next)), expected));
    EXPECT_NE(Cupsd.PrinterState("Etiketten"), IPP_PSTATE_STOPPED);
}

TEST_F(TCupsQueueTest, JobOptionsChooseLengthAndGap)
{
    ASSERT_EQ(Run({"cups-install", "virtual", "--name", "Etiketten", "--virtual-folder", Cupsd.OutDir()}).ExitCode, 0);
    const QString pdf = HomePath("seiten.pdf");
    WriteTestPdf(pdf, {QSizeF(48, 30), QSizeF(48, 30)});
    const int id = Print("Etiketten", pdf, IPP_JSTATE_COMPLETED, {"PageSize=48x40mm", "PellwerkGap=10"});
    EXPECT_TRUE(SameRaster(ReadMonoPng(Picture(id)), AppendBlankRows(PagesAsLabels(pdf, 2, false, 40, 80), 5 * 8)));
}

TEST_F(TCupsQueueTest, APrinterThatIsOffFailsItsJobWithoutStoppingTheQueue)
{
    const TCliResult install = Run({"cups-install", "C0:FF:EE:00:00:99", "--protocol", "v5g", "--name", "Aus"});
    ASSERT_EQ(install.ExitCode, 0) << install.Err.toStdString();
    const QString pdf = HomePath("eine-seite.pdf");
    WriteTestPdf(pdf, {QSizeF(48, 20)});
    const int id = Print("Aus", pdf, IPP_JSTATE_ABORTED);
    // The backend's own sentence for why (no Bluetooth here, or no such printer in range).
    const QRegularExpression reason(
        QStringLiteral("\\nE \\[[^]]*\\] \\[Job %1\\] [^\\n]*(Bluetooth|Systembus|Drucker)").arg(id));
    EXPECT_TRUE(reason.match(Cupsd.ErrorLog()).hasMatch()) << Cupsd.ErrorLog().toStdString();
    EXPECT_NE(Cupsd.PrinterState("Aus"), IPP_PSTATE_STOPPED);
}

} // namespace
