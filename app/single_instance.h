#pragma once
// One editor per user. The first start listens on a local socket in the
// user's runtime folder; a later start hands its file (or, without one, only
// the wish to see the window) to it and ends instead of opening a second
// window on the same settings and templates.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QString ASocketPath, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when an editor runs: it took FileName (empty: it only shows its
    // window), or it is busy and finds the request when it gets to it
    // (EditorBusy); this process should end either way, and never opens a
    // second editor. False when no editor runs: this process holds the
    // editor's lock from now on and listens for later starts. Waits at most
    // about TimeoutMs.
    bool HandOverOrListen(const QString& FileName, int TimeoutMs);
    bool IsListening() const;
    // The running editor did not answer in time.
    bool EditorBusy() const;

signals:
    // A later start asked for FileName (empty: only show the window).
    void OpenRequested(const QString& FileName);

private:
    enum class THandOver { Accepted, NoEditor, NoAnswer };
    THandOver HandOver(const QString& FileName, int TimeoutMs);
    void Listen(bool MayClearStale);
    void Receive(QLocalSocket* Socket);

    QString FSocketPath;
    std::unique_ptr<QLockFile> FLock;  // held while this process is the editor
    std::unique_ptr<QLocalServer> FServer;
    bool FBusy = false;
};

// The socket of this user: in XDG_RUNTIME_DIR when there is one (a folder
// only the user can enter), otherwise in the temporary folder, named after
// the user.
QString DefaultInstanceSocketPath();
