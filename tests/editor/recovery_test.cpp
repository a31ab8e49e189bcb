// No lost work after a crash: an editor killed outright (SIGKILL, as the
// kernel's out-of-memory killer or a power cut ends it) leaves a recovery
// copy in the state folder; the next start offers it back, equal to what a
// save would have written, for several crashed runs, a label never saved
// and a copy that is itself damaged.

#include "editor_fixture.h"

#include "editor/recovery_copy.h"
#include "model/label_doc.h"
#include "settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const char* const kChildEnv = "PELLWERK_RECOVERY_CHILD";  // "<mode>|<shared folder>"

QByteArray FileBytes(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The bytes SaveToFile writes for Doc at its own place, without touching
// the user's file: a clone is saved beside it under another name.
QByteArray WhatASaveWrites(const TLabelDoc& Doc, const QString& Scratch)
{
    TLabelDoc Clone;
    Clone.FromJSONString(Doc.ToJSONString());
    Clone.FileName = Doc.FileName;
    Clone.SaveToFile(Scratch);
    return FileBytes(Scratch);
}

// Run by the crash test as a process of its own: edits a label, waits for
// its recovery copy, writes what a save would have written and then waits
// to be killed.
TEST(RecoveryChild, EditsAndWaitsToBeKilled)
{
    const QString ChildArgs = qEnvironmentVariable(kChildEnv);
    if (ChildArgs.isEmpty())
        GTEST_SKIP() << "only runs as a child process of the crash test";
    const QString Mode = ChildArgs.section(QLatin1Char('|'), 0, 0);
    const QString Shared = ChildArgs.section(QLatin1Char('|'), 1);
    TEditorFixture F;
    F.RecoveryDir = Shared + QStringLiteral("/zustand");
    F.RecoveryDelayMs = 50;
    // The copy an earlier child left is not this child's business.
    F.Dialogs.Restore = {std::nullopt};
    TLabelMainForm& W = F.Create();
    TLabelDoc& Doc = W.Doc();
    if (Mode == QStringLiteral("gespeichert")) {
        W.OpenTemplate(Shared + QStringLiteral("/Lager.pellwerk"));
        W.InsertTextElement(QStringLiteral("Regal 7 – ungespeichert"));
        Doc.Elements[0]->X = 77;
        W.DocChanged();
    } else {
        W.NewLabel();
        W.InsertTextElement(QStringLiteral("Nie gespeichert"));
        W.InsertRect();
    }
    const QString Expected = Shared + QStringLiteral("/erwartet-") + Mode + QStringLiteral(".pellwerk");
    QFile::remove(Expected);
    // The copy is there once the delay has passed; the expected bytes follow.
    QTest::qWait(400);
    const QByteArray Save = WhatASaveWrites(Doc, Shared + QStringLiteral("/scratch-") + Mode + QStringLiteral(".pellwerk"));
    QFile Out(Expected);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Save);
    Out.close();
    std::printf("BEREIT\n");
    std::fflush(stdout);
    for (;;)
        QTest::qWait(1000);
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override { ResetDataFolder(); }

    // Starts an editor process in Mode, waits until it is ready, kills it.
    void CrashAnEditor(const QString& Mode)
    {
        QProcess Child;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QString::fromLatin1(kChildEnv), Mode + QLatin1Char('|') + Shared.path());
        Child.setProcessEnvironment(Env);
        Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RecoveryChild.*")});
        ASSERT_TRUE(Child.waitForStarted());
        QByteArray Out;
        while (!Out.contains("BEREIT") && Child.state() == QProcess::Running && Child.waitForReadyRead(120000))
            Out += Child.readAllStandardOutput();
        ASSERT_TRUE(Out.contains("BEREIT")) << Out.constData() << Child.readAllStandardError().constData();
        ::kill(static_cast<pid_t>(Child.processId()), SIGKILL);
        ASSERT_TRUE(Child.waitForFinished(30000));
        EXPECT_EQ(Child.exitStatus(), QProcess::CrashExit);
    }

    QString RecoveryDir() const { return Shared.path() + QStringLiteral("/zustand"); }

    QTemporaryDir Shared;
};

TEST_F(Recovery, AKilledEditorsWorkIsOfferedBackAtTheNextStart)
{
    TLabelDoc Lager;
    Lager.Name = QStringLiteral("Lager");
    Lager.LengthMm = 40;
    const QString LagerFile = Shared.filePath(QStringLiteral("Lager.pellwerk"));
    Lager.SaveToFile(LagerFile);
    const QByteArray LagerBefore = FileBytes(LagerFile);

    CrashAnEditor(QStringLiteral("gespeichert"));
    CrashAnEditor(QStringLiteral("neu"));
    // The user's own file is as it was saved: copies go to the state folder only.
    EXPECT_EQ(FileBytes(LagerFile), LagerBefore);
    EXPECT_EQ(QDir(RecoveryDir()).entryList({QStringLiteral("*.pellwerk")}, QDir::Files).size(), 2);

    // A third run's copy was cut short: damaged.
    QFile Damaged(RecoveryDir() + QStringLiteral("/abgebrochen.pellwerk"));
    ASSERT_TRUE(Damaged.open(QIODevice::WriteOnly));
    Damaged.write("\xEF\xBB\xBF{\"format\":\"MirvoPellwerk\",\"elements\":[{\"kind\":");
    Damaged.close();

    // First start: the newest copy (the label never saved) is restored, the
    // damaged one reported and removed, the other kept for later.
    {
        TEditorFixture F;
        F.RecoveryDir = RecoveryDir();
        F.Dialogs.Restore = {true};
        TLabelMainForm& W = F.Create();
        QTest::qWait(100);
        ASSERT_TRUE(F.Dialogs.Restore.empty()) << F.Dialogs.Shown.join('\n').toStdString();
        const QStringList Shown = F.Dialogs.Shown;
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_TRUE(Shown.filter(QStringLiteral("beschädigt")).size() == 1) << Shown.join('\n').toStdString();
        const QString Asked = Shown.filter(QStringLiteral("restore: ")).value(0);
        EXPECT_TRUE(Asked.contains(QStringLiteral("\"Neues Etikett\""))) << Asked.toStdString();
        EXPECT_TRUE(Asked.contains(QStringLiteral("noch nie gespeichert"))) << Asked.toStdString();
        EXPECT_TRUE(Asked.contains(QStringLiteral(" Uhr"))) << Asked.toStdString();
        EXPECT_TRUE(W.Doc().Modified);
        EXPECT_TRUE(W.Doc().FileName.isEmpty());
        EXPECT_EQ(W.Doc().Elements.Count(), 2);
        EXPECT_EQ(WhatASaveWrites(W.Doc(), Shared.filePath(QStringLiteral("a.pellwerk"))),
                  FileBytes(Shared.filePath(QStringLiteral("erwartet-neu.pellwerk"))));
        EXPECT_TRUE(W.windowTitle().startsWith(QStringLiteral("Neues Etikett *")));
        // Answered No: the restored work is not wanted after all.
        F.Dialogs.YesNoCancel.push_back(TDialogs::TAnswer::No);
        ASSERT_TRUE(W.close());
    }
    EXPECT_FALSE(QFileInfo::exists(RecoveryDir() + QStringLiteral("/abgebrochen.pellwerk")));

    // Second start: the saved label's copy, with its file; Verwerfen would
    // delete it, Wiederherstellen brings it back where it was saved.
    {
        TEditorFixture F;
        F.RecoveryDir = RecoveryDir();
        F.Dialogs.Restore = {true};
        TLabelMainForm& W = F.Create();
        QTest::qWait(100);
        ASSERT_TRUE(F.Dialogs.Restore.empty());
        const QString Asked = F.Dialogs.Shown.filter(QStringLiteral("restore: ")).value(0);
        EXPECT_TRUE(Asked.contains(QStringLiteral("\"Lager\""))) << Asked.toStdString();
        EXPECT_TRUE(Asked.contains(QDir::toNativeSeparators(LagerFile))) << Asked.toStdString();
        EXPECT_EQ(W.Doc().FileName, LagerFile);
        EXPECT_TRUE(W.Doc().Modified);
        EXPECT_EQ(W.Doc().Elements[0]->X, 77);
        EXPECT_EQ(WhatASaveWrites(W.Doc(), Shared.filePath(QStringLiteral("b.pellwerk"))),
                  FileBytes(Shared.filePath(QStringLiteral("erwartet-gespeichert.pellwerk"))));
        // Saving removes the copy: what is on disk needs none.
        W.SaveLabel();
        EXPECT_EQ(FileBytes(LagerFile), FileBytes(Shared.filePath(QStringLiteral("erwartet-gespeichert.pellwerk"))));
        EXPECT_TRUE(QDir(RecoveryDir()).entryList({QStringLiteral("*.pellwerk")}, QDir::Files).isEmpty());
    }

    // Third start: nothing left to offer.
    TEditorFixture F;
    F.RecoveryDir = RecoveryDir();
    F.Create();
    QTest::qWait(100);
    EXPECT_TRUE(F.Dialogs.Shown.isEmpty()) << F.Dialogs.Shown.join('\n').toStdString();
}

TEST_F(Recovery, ACopyFollowsTheChangesAndGoesWithACleanClose)
{
    TEditorFixture F;
    F.RecoveryDir = RecoveryDir();
    F.RecoveryDelayMs = 30;
    TLabelMainForm& W = F.Create();
    const QString Dir = RecoveryDir();
    const auto Copies = [&] { return QDir(Dir).entryList({QStringLiteral("*.pellwerk")}, QDir::Files); };
    EXPECT_TRUE(Copies().isEmpty());
    W.InsertRect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Copies().size() == 1; }, 5000));
    // A second editor running beside it offers nothing: the copy's run is alive.
    {
        TEditorFixture Other;
        Other.RecoveryDir = Dir;
        Other.Create();
        QTest::qWait(100);
        EXPECT_TRUE(Other.Dialogs.Shown.isEmpty());
    }
    // Discarding the label (a new one) removes the copy; a clean close too.
    F.Dialogs.YesNoCancel.push_back(TDialogs::TAnswer::No);
    W.NewLabel();
    EXPECT_TRUE(Copies().isEmpty());
    W.InsertRect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Copies().size() == 1; }, 5000));
    F.Dialogs.YesNoCancel.push_back(TDialogs::TAnswer::No);
    ASSERT_TRUE(W.close());
    F.Form.reset();
    EXPECT_TRUE(Copies().isEmpty());
    EXPECT_TRUE(QDir(Dir).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
}

}  // namespace
