#include "app/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// First word of every request; anything else on the socket is not ours.
constexpr quint32 kRequestMagic = 0x50574b31;  // "PWK1"
constexpr char kAccepted = 'A';
// A path is short; a client that sends more is not a Pellwerk start.
constexpr qint64 kMaxRequestBytes = 64 * 1024;

} // namespace

TSingleInstance::TSingleInstance(QString ASocketPath, QObject* parent)
    : QObject(parent), FSocketPath(std::move(ASocketPath))
{
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::IsListening() const
{
    return FServer && FServer->isListening();
}

bool TSingleInstance::HandOverOrListen(const QString& FileName, int TimeoutMs)
{
    // The running editor holds the lock for its whole life: whoever gets it
    // knows that no editor runs (the lock of one that crashed is taken over,
    // its process being gone), and only then may a socket left on the name
    // be cleared away. Two starts at the same moment cannot both get it.
    FBusy = false;
    auto lock = std::make_unique<QLockFile>(FSocketPath + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        FLock = std::move(lock);
        Listen(true);
        return false;
    }
    // An editor runs, or is starting and not yet listening: the file goes
    // to it, and this start never opens a second editor nor takes its name.
    QDeadlineTimer deadline(TimeoutMs);
    for (;;) {
        switch (HandOver(FileName, std::max<int>(1, static_cast<int>(deadline.remainingTime())))) {
        case THandOver::Accepted:
            return true;
        case THandOver::NoAnswer:
            // Busy: the request waits in its socket and is opened once the
            // editor gets to it.
            FBusy = true;
            return true;
        case THandOver::NoEditor:
            break;
        }
        if (deadline.hasExpired()) {
            FBusy = true;
            return true;
        }
        // The holder of the lock may have ended meanwhile.
        if (lock->tryLock(0)) {
            FLock = std::move(lock);
            Listen(true);
            return false;
        }
        QThread::msleep(50);
    }
}

bool TSingleInstance::EditorBusy() const
{
    return FBusy;
}

TSingleInstance::THandOver TSingleInstance::HandOver(const QString& FileName, int TimeoutMs)
{
#ifdef Q_OS_UNIX
    // In the shared temporary folder another user could have put a socket
    // of his own under our name; he must get neither our files nor the
    // power to keep the editor from starting.
    const QFileInfo info(FSocketPath);
    if (info.exists() && info.ownerId() != getuid())
        return THandOver::NoAnswer;
#endif
    QLocalSocket socket;
    socket.connectToServer(FSocketPath);
    if (!socket.waitForConnected(TimeoutMs)) {
        // Nobody listens there (yet); a full backlog or a timeout means an
        // editor that is busy.
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? THandOver::NoEditor
                   : THandOver::NoAnswer;
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out << kRequestMagic << FileName;
    socket.write(request);
    if (!socket.waitForBytesWritten(TimeoutMs))
        return THandOver::NoAnswer;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(TimeoutMs))
            return THandOver::NoAnswer;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted ? THandOver::Accepted : THandOver::NoAnswer;
}

void TSingleInstance::Listen(bool MayClearStale)
{
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(FSocketPath)) {
        if (!MayClearStale)
            return;
        QLocalServer::removeServer(FSocketPath);
        if (!server->listen(FSocketPath))
            return;  // the editor still works, only without the hand-over
    }
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = FServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
            Receive(socket);
        }
    });
    FServer = std::move(server);
}

void TSingleInstance::Receive(QLocalSocket* Socket)
{
    if (Socket->bytesAvailable() > kMaxRequestBytes) {
        Socket->abort();
        return;
    }
    QDataStream in(Socket);
    in.startTransaction();
    quint32 magic = 0;
    in >> magic;
    if (in.status() == QDataStream::Ok && magic != kRequestMagic) {
        Socket->abort();  // not a Pellwerk start
        return;
    }
    QString fileName;
    in >> fileName;
    if (!in.commitTransaction())
        return;  // not complete yet; readyRead comes again
    // Answer first: the new start can end while this editor opens the file
    // (which may ask about unsaved changes and take as long as the user).
    Socket->write(&kAccepted, 1);
    Socket->flush();
    Socket->disconnectFromServer();
    emit OpenRequested(fileName);
}

QString DefaultInstanceSocketPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
#ifdef Q_OS_UNIX
    const QString user = QString::number(getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    return QDir(dir).filePath(QStringLiteral("pellwerk-%1.socket").arg(user));
}
