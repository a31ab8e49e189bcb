// One editor per user: a later start hands its file to the running one over
// the local socket, and nothing left behind by a crashed editor or sent by a
// stranger on the socket gets in the way.
#include "app/single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs Work on a thread of its own while this thread's event loop goes on.
void RunInThread(const std::function<void()>& Work)
{
    std::unique_ptr<QThread> thread(QThread::create(Work));
    thread->start();
    while (!thread->isFinished())
        QTest::qWait(5);
    thread->wait();
}

class SingleInstance : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Socket() const { return Dir.filePath("pellwerk.socket"); }

    // A second start runs in its own thread, as it would in its own process:
    // the running editor answers from this thread's event loop meanwhile.
    bool SecondStart(const QString& File, int TimeoutMs = 5000)
    {
        std::atomic<int> result{-1};
        RunInThread([&] {
            TSingleInstance second(Socket());
            result = second.HandOverOrListen(File, TimeoutMs) ? 1 : 0;
        });
        return result == 1;
    }
};

TEST_F(SingleInstance, ALaterStartHandsItsFileToTheRunningEditor)
{
    TSingleInstance first(Socket());
    ASSERT_FALSE(first.HandOverOrListen({}, 1000));
    ASSERT_TRUE(first.IsListening());
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);

    const QString file = QString::fromUtf8("/tmp/Ä b/Preis\nschild.pellwerk");  // any byte a path may hold
    EXPECT_TRUE(SecondStart(file));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), file);

    // A start without a file only asks for the window.
    EXPECT_TRUE(SecondStart({}));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), QString());
}

TEST_F(SingleInstance, WhatACrashedEditorLeftIsTakenOver)
{
    // The socket file of an editor that died: nobody listens there any more.
    QFile stale(Socket());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_FALSE(QLocalServer().listen(Socket()));

    TSingleInstance next(Socket());
    EXPECT_FALSE(next.HandOverOrListen("/tmp/a.pellwerk", 1000));
    EXPECT_TRUE(next.IsListening());
}

// A running editor that cannot answer now: busy for longer than the start
// waits, its socket's backlog full, or still starting and not listening
// yet. The start ends without a second editor, and the running editor's
// socket stays its own.
TEST_F(SingleInstance, ABusyEditorKeepsItsNameAndGetsTheFileOnce)
{
    enum class TBusy { NoAnswer, BacklogFull, NotListeningYet };
    const std::pair<const char*, TBusy> cases[] = {
        {"accepts but does not answer", TBusy::NoAnswer},
        {"backlog full", TBusy::BacklogFull},
        {"holds the lock, not listening yet", TBusy::NotListeningYet},
    };
    for (const auto& [label, busy] : cases) {
        SCOPED_TRACE(label);
        // The running editor: its lock, and (unless still starting) its socket.
        QLockFile editorLock(Socket() + QStringLiteral(".lock"));
        ASSERT_TRUE(editorLock.tryLock(0));
        QLocalServer editor;
        std::vector<std::unique_ptr<QLocalSocket>> filling;
        if (busy != TBusy::NotListeningYet) {
            if (busy == TBusy::BacklogFull)
                editor.setListenBacklogSize(1);
            ASSERT_TRUE(editor.listen(Socket()));
        }
        if (busy == TBusy::BacklogFull) {
            // Connections the busy editor has not taken fill its queue.
            for (int i = 0; i < 8; ++i) {
                filling.push_back(std::make_unique<QLocalSocket>());
                filling.back()->connectToServer(Socket());
            }
        }
        bool ended = false, listening = true, noted = false;
        const auto second = [&] {
            TSingleInstance start(Socket());
            ended = start.HandOverOrListen("/tmp/a.pellwerk", 300);
            listening = start.IsListening();
            noted = start.EditorBusy();
        };
        if (busy == TBusy::NoAnswer) {
            RunInThread(second);  // the editor's loop runs, accepts and never answers
        } else {
            // The editor's thread is busy: it takes nothing from its queue.
            std::thread t(second);
            t.join();
        }
        EXPECT_TRUE(ended);
        EXPECT_FALSE(listening);
        EXPECT_TRUE(noted);
        filling.clear();
        QTest::qWait(50);
        if (busy != TBusy::NotListeningYet) {
            // The name is still the editor's: a later client reaches it.
            EXPECT_TRUE(editor.isListening());
            QLocalSocket later;
            later.connectToServer(Socket());
            for (int i = 0; i < 100 && later.state() != QLocalSocket::ConnectedState; ++i)
                QTest::qWait(10);
            EXPECT_EQ(later.state(), QLocalSocket::ConnectedState);
        }
        editor.close();
        editorLock.unlock();
    }
    // With the editor gone, the next start becomes the editor.
    TSingleInstance next(Socket());
    EXPECT_FALSE(next.HandOverOrListen("/tmp/b.pellwerk", 300));
    EXPECT_TRUE(next.IsListening());
}

TEST_F(SingleInstance, StrangersOnTheSocketAreIgnored)
{
    TSingleInstance first(Socket());
    ASSERT_FALSE(first.HandOverOrListen({}, 1000));
    QSignalSpy spy(&first, &TSingleInstance::OpenRequested);

    for (const QByteArray& junk : {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray(70 * 1024, 'x')}) {
        SCOPED_TRACE(junk.left(8).toStdString());
        QLocalSocket s;
        s.connectToServer(Socket());
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write(junk);
        s.waitForBytesWritten(1000);
        // The editor drops the connection without an answer.
        for (int i = 0; i < 500 && s.state() != QLocalSocket::UnconnectedState; ++i)
            QTest::qWait(10);
        EXPECT_EQ(s.state(), QLocalSocket::UnconnectedState);
        EXPECT_EQ(s.bytesAvailable(), 0);
    }
    EXPECT_EQ(spy.count(), 0);
    // And still serves a real start afterwards.
    EXPECT_TRUE(SecondStart("/tmp/b.pellwerk"));
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
