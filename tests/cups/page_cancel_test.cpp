// The queue cancels a job with SIGTERM: the backend stops at once, also
// while a page of the document is still being drawn, and writes nothing.

#include "cups_fixture.h"

#include "document_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The backend as the queue runs it, on a job of one PDF of nested forms, printing
// to a virtual printer whose folder "aus" sits in Dir.
void StartOnNestedForms(QProcess& Backend, const QTemporaryDir& Dir, const char* JobId, const QByteArray& Document)
{
    const QString Pdf = Dir.filePath(QStringLiteral("formen.pdf"));
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Document);
    F.close();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DEVICE_URI"),
               QStringLiteral("pellwerk://virtual?model=MX10&folder=%1&pause=0").arg(Dir.filePath(QStringLiteral("aus"))));
    Backend.setProcessEnvironment(Env);
    Backend.start(QStringLiteral(PELLWERK_CUPS_BACKEND_PATH),
                  {QString::fromLatin1(JobId), "anna", "Formen", "1", "", Pdf});
    ASSERT_TRUE(Backend.waitForStarted());
}

TEST(CupsPageCancel, SigtermStopsAJobWhileItsPageIsDrawn)
{
    QTemporaryDir Dir;
    QProcess Backend;
    ASSERT_NO_FATAL_FAILURE(StartOnNestedForms(Backend, Dir, "31", NestedFormsPdf(10, 8)));
    // Well into drawing the page (8^9 fills take hours).
    QByteArray Err;
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < 60000 && !Err.contains("Bereite das Dokument vor")) {
        Backend.waitForReadyRead(200);
        Err += Backend.readAllStandardError();
    }
    ASSERT_TRUE(Err.contains("Bereite das Dokument vor")) << Err.constData();
    QTest::qWait(1500);
    ASSERT_EQ(Backend.state(), QProcess::Running) << Err.constData();
    Clock.restart();
    ::kill(static_cast<pid_t>(Backend.processId()), SIGTERM);
    ASSERT_TRUE(Backend.waitForFinished(15000)) << "still drawing after SIGTERM";
    EXPECT_LT(Clock.elapsed(), 15000);
    Err += Backend.readAllStandardError();
    EXPECT_EQ(Backend.exitStatus(), QProcess::NormalExit) << Err.constData();
    EXPECT_NE(Backend.exitCode(), 0) << Err.constData();
    EXPECT_TRUE(QDir(Dir.filePath(QStringLiteral("aus"))).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

// Without a cancel, the page's time limit ends the job with the reason, and
// the queue goes on with the next one.
TEST(CupsPageCancel, APageBeyondItsTimeVoidsItsJob)
{
    QTemporaryDir Dir;
    QProcess Backend;
    ASSERT_NO_FATAL_FAILURE(StartOnNestedForms(Backend, Dir, "32", NestedFormsPdf(11, 7)));
    // The limit is 20 s of drawing; the page's fills would take hours.
    ASSERT_TRUE(Backend.waitForFinished(120000));
    const QByteArray Err = Backend.readAllStandardError();
    EXPECT_EQ(Backend.exitCode(), 5) << Err.constData();
    EXPECT_TRUE(Err.contains("ERROR: Die Seite 1 der PDF-Datei") && Err.contains("braucht zu lange zum Zeichnen"))
        << Err.constData();
    EXPECT_TRUE(QDir(Dir.filePath(QStringLiteral("aus"))).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

}  // namespace
