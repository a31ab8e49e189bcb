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

TEST(CupsPageCancel, SigtermStopsAJobWhileItsPageIsDrawn)
{
    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("formen.pdf"));
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(NestedFormsPdf(10, 8));
    F.close();

    QProcess Backend;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DEVICE_URI"),
               QStringLiteral("pellwerk://virtual?model=MX10&folder=%1&pause=0").arg(Dir.filePath(QStringLiteral("aus"))));
    Backend.setProcessEnvironment(Env);
    Backend.start(QStringLiteral(PELLWERK_CUPS_BACKEND_PATH), {"31", "anna", "Formen", "1", "", Pdf});
    ASSERT_TRUE(Backend.waitForStarted());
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
    const QString Pdf = Dir.filePath(QStringLiteral("formen.pdf"));
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(NestedFormsPdf(11, 7));
    F.close();
    QProcess Backend;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DEVICE_URI"),
               QStringLiteral("pellwerk://virtual?model=MX10&folder=%1&pause=0").arg(Dir.filePath(QStringLiteral("aus"))));
    Backend.setProcessEnvironment(Env);
    Backend.start(QStringLiteral(PELLWERK_CUPS_BACKEND_PATH), {"32", "anna", "Formen", "1", "", Pdf});
    ASSERT_TRUE(Backend.waitForStarted());
    // The limit is 20 s of drawing; the page's fills would take hours.
    ASSERT_TRUE(Backend.waitForFinished(120000));
    const QByteArray Err = Backend.readAllStandardError();
    EXPECT_EQ(Backend.exitCode(), 5) << Err.constData();
    EXPECT_TRUE(Err.contains("ERROR: Die Seite 1 der PDF-Datei") && Err.contains("braucht zu lange zum Zeichnen"))
        << Err.constData();
    EXPECT_TRUE(QDir(Dir.filePath(QStringLiteral("aus"))).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

}  // namespace
