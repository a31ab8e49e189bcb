#pragma once
// Recovery copies of the open label, so that a crash or a power cut loses
// no unsaved work. Each run of the editor keeps one copy in the user's state
// folder (never beside or over the user's own file), written atomically,
// together with a lock that says the run is alive. A copy whose lock is no
// longer held belongs to a run that ended without closing: that copy is
// offered back at the next start.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;
class TLabelDoc;

// A copy left behind by a run that did not end cleanly.
struct TRecoveryCopy {
    QString Id;          // the run's name in the folder
    QString LabelName;   // the label's own name, as the title showed it
    QString FileName;    // where the label was saved before; empty: never saved
    QDateTime Written;   // when the copy was made
    QByteArray Bytes;    // the label file as a save would have written it
    bool Damaged = false;  // the copy cannot be read back as a label
};

class TRecoveryStore {
public:
    // Folder empty: "MIRVO Pellwerk/Wiederherstellung" in the user's state
    // folder ($XDG_STATE_HOME, by default ~/.local/state).
    explicit TRecoveryStore(const QString& Folder = QString());
    ~TRecoveryStore();
    TRecoveryStore(const TRecoveryStore&) = delete;
    TRecoveryStore& operator=(const TRecoveryStore&) = delete;

    static QString DefaultFolder();
    const QString& Folder() const { return FFolder; }

    // Copies of runs that ended without closing, newest first. Their locks
    // are taken, so a second editor starting now does not offer them too.
    std::vector<TRecoveryCopy> Orphans();
    // Removes the copy of a run that ended without closing.
    void Discard(const TRecoveryCopy& Copy);

    // This run's copy of Doc; raises EModelError when it cannot be written
    // (the previous copy then stays).
    void Write(const TLabelDoc& Doc);
    // Removes this run's copy: the label was saved, closed or replaced.
    void Remove();
    bool HasCopy() const;

private:
    QString Path(const QString& Id, const char* Suffix) const;
    bool EnsureOwnLock();

    QString FFolder;
    QString FId;
    std::unique_ptr<QLockFile> FLock;
    std::vector<std::unique_ptr<QLockFile>> FTaken;
};
