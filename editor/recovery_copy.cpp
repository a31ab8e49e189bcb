/*
 * Keeps this run's recovery copy as two files named after a random id: the label bytes and a small
 * JSON description. It finds other runs' copies through their lock files. The first Write creates
 * the folder and takes this run's lock, and the store then holds that lock for its lifetime;
 * Remove deletes the copy files but keeps the lock. Orphans takes the free lock of each other run,
 * reads and test-loads that run's copy, and keeps the lock in FTaken until Discard deletes the
 * copy and releases it.
 */
#include "editor/recovery_copy.h"

#include "model/label_doc.h"
#include "model/model_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace {

const char* const kCopySuffix = ".pellwerk";
const char* const kInfoSuffix = ".info";
const char* const kLockSuffix = ".lock";
// Anything larger is no copy of ours.
constexpr qint64 kMaxCopyBytes = 512LL * 1024 * 1024;

// QSaveFile writes to a temporary file and replaces the target only on commit, so a reader never
// sees half a copy; a short write cancels and leaves the old file in place.
bool WriteAtomically(const QString& FileName, const QByteArray& Bytes)
{
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (F.write(Bytes) != Bytes.size()) {
        F.cancelWriting();
        return false;
    }
    return F.commit();
}

QByteArray ReadSmallFile(const QString& FileName, qint64 Limit)
{
    const QFileInfo Info(FileName);
    // A path that is not a regular file, or is larger than Limit, gives an empty array, as does a
    // file that cannot be opened.
    if (!Info.isFile() || Info.size() > Limit)
        return {};
    QFile F(FileName);
    // read(Limit) also caps a file that grew after the size check.
    return F.open(QIODevice::ReadOnly) ? F.read(Limit) : QByteArray();
}

}  // namespace

TRecoveryStore::TRecoveryStore(const QString& Folder) : FFolder(Folder.isEmpty() ? DefaultFolder() : Folder)
{
    // A fresh id per store gives each run its own file names, so two runs never write over each
    // other's copy.
    FId = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::DefaultFolder()
{
    QString State = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require, and the usual
    // default is used.
    if (State.isEmpty() || QDir::isRelativePath(State))
        State = QDir::homePath() + QStringLiteral("/.local/state");
    return State + QStringLiteral("/MIRVO Pellwerk/Wiederherstellung");
}

QString TRecoveryStore::Path(const QString& Id, const char* Suffix) const
{
    return QDir(FFolder).filePath(Id + QLatin1String(Suffix));
}

bool TRecoveryStore::EnsureOwnLock()
{
    if (FLock)
        return true;
    if (!QDir().mkpath(FFolder))
        return false;
    QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto Lock = std::make_unique<QLockFile>(Path(FId, kLockSuffix));
    // A stale time of zero turns off age-based takeover, so a live run's lock is never taken just
    // for being old.
    Lock->setStaleLockTime(0);
    // tryLock(0) does not wait: if the lock is held, Write fails at once instead of blocking the
    // editor.
    if (!Lock->tryLock(0))
        return false;
    FLock = std::move(Lock);
    return true;
}

void TRecoveryStore::Write(const TLabelDoc& Doc)
{
    const QString Fail = QStringLiteral("Die Wiederherstellungskopie kann nicht geschrieben werden");
    if (!EnsureOwnLock())
        throw EModelError(Fail);
    // The copy first, then what it is: a crash between the two leaves a
    // copy whose description is one step behind, never one without a copy.
    QByteArray Label("\xEF\xBB\xBF");
    Label += Doc.ToJSONUtf8();
    // Every Write replaces the same path, so a run has one copy at most.
    if (!WriteAtomically(Path(FId, kCopySuffix), Label))
        throw EModelError(Fail);
    QJsonObject Info;
    Info.insert(QStringLiteral("name"), Doc.Name);
    Info.insert(QStringLiteral("file"), Doc.FileName);
    // Stored with milliseconds and parsed with the same format in Orphans.
    Info.insert(QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    if (!WriteAtomically(Path(FId, kInfoSuffix), QJsonDocument(Info).toJson(QJsonDocument::Compact)))
        throw EModelError(Fail);
}

bool TRecoveryStore::HasCopy() const
{
    return QFileInfo::exists(Path(FId, kCopySuffix));
}

void TRecoveryStore::Remove()
{
    // The lock stays, so the next Write reuses it and other runs still see this run as alive.
    QFile::remove(Path(FId, kCopySuffix));
    QFile::remove(Path(FId, kInfoSuffix));
}

std::vector<TRecoveryCopy> TRecoveryStore::Orphans()
{
    std::vector<TRecoveryCopy> Found;
    const QDir Dir(FFolder);
    // Only copy files are listed, so an info or lock file without a copy is never offered.
    for (const QFileInfo& F : Dir.entryInfoList({QStringLiteral("*") + QLatin1String(kCopySuffix)}, QDir::Files)) {
        const QString Id = F.completeBaseName();
        if (Id == FId)
            continue;
        // A lock still held is a running editor's; one that can be taken
        // belongs to a run that is gone. Taken, it stays ours until this
        // store goes, so no other editor offers the same copy.
        auto Lock = std::make_unique<QLockFile>(Path(Id, kLockSuffix));
        Lock->setStaleLockTime(0);
        if (!Lock->tryLock(0))
            continue;
        TRecoveryCopy C;
        C.Id = Id;
        C.Bytes = ReadSmallFile(F.filePath(), kMaxCopyBytes);
        // A missing or unparsable description gives an empty object: name and file are then empty
        // and the time is invalid.
        const QJsonObject Info = QJsonDocument::fromJson(ReadSmallFile(Path(Id, kInfoSuffix), 64 * 1024)).object();
        C.LabelName = Info.value(QStringLiteral("name")).toString();
        C.FileName = Info.value(QStringLiteral("file")).toString();
        C.Written = QDateTime::fromString(Info.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        if (!C.Written.isValid())
            C.Written = F.lastModified();
        try {
            TLabelDoc Probe;
            // Loading into a throwaway document only tests the bytes. On any exception the copy is
            // marked Damaged but still returned, so the caller can discard it.
            Probe.LoadFromBytes(C.Bytes, C.FileName);
            if (C.LabelName.isEmpty())
                C.LabelName = Probe.Name;
        } catch (const std::exception&) {
            C.Damaged = true;
        }
        // The lock is kept even for a damaged copy, so no other editor offers or discards it
        // meanwhile.
        FTaken.push_back(std::move(Lock));
        Found.push_back(std::move(C));
    }
    std::sort(Found.begin(), Found.end(), [](const TRecoveryCopy& A, const TRecoveryCopy& B) { return A.Written > B.Written; });
    return Found;
}

void TRecoveryStore::Discard(const TRecoveryCopy& Copy)
{
    QFile::remove(Path(Copy.Id, kCopySuffix));
    QFile::remove(Path(Copy.Id, kInfoSuffix));
    for (auto It = FTaken.begin(); It != FTaken.end(); ++It) {
        // The lock is found by its file name, which Path builds the same way as when the lock was
        // taken.
        if ((*It)->fileName() == Path(Copy.Id, kLockSuffix)) {
            (*It)->unlock();  // removes the lock file
            FTaken.erase(It);
            break;
        }
    }
}
