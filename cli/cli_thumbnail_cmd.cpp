// thumbnail: the picture a file manager shows for a label file. The label's
// on-screen rendering, scaled so that its longer side is SIZE pixels.
//
// File managers run this on every label they list, including files from
// anywhere, often in a sandbox without the user's data folder: it reads the
// one file it is given and writes the one picture, nothing else.
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_error.h"
#include "printjob/output_files.h"
#include "cli/cli_thumbnail.h"
#include "model/label_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <stdexcept>

#ifdef __unix__
#include <sys/resource.h>
#include <unistd.h>
#endif

QSize ThumbnailSize(const QSize& Picture, int Size)
{
    if (Picture.isEmpty() || Size < 1)
        return {};
    const double s = static_cast<double>(Size) / std::max(Picture.width(), Picture.height());
    // The shorter side of a long strip still gets one pixel.
    const auto scaled = [s](int v) { return std::max(1, static_cast<int>(std::nearbyint(v * s))); };
    return Picture.width() >= Picture.height() ? QSize(Size, scaled(Picture.height()))
                                               : QSize(scaled(Picture.width()), Size);
}

namespace {

[[noreturn]] void NotLoaded(const QString& Path, const QString& Reason)
{
    throw std::runtime_error(
        QStringLiteral("Etikett \"%1\" konnte nicht geladen werden: %2").arg(Path, Reason).toStdString());
}

}  // namespace

QImage LabelThumbnail(const QByteArray& Bytes, const QString& Name, int Size)
{
    TLabelDoc doc;
    try {
        doc.LoadFromBytes(Bytes, Name);
        CheckRenderBudget(doc, kThumbnailRenderBudget);
    } catch (const std::exception& e) {
        NotLoaded(Name, QString::fromUtf8(e.what()));
    }
    const QImage picture = doc.RenderBitmap(false, 1);
    const QSize target = ThumbnailSize(picture.size(), Size);
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// Whatever the weighing misses ends at the budget's time and memory: the
// process stops itself with a message after its CPU seconds, and asks for
// no more address space than allowed. AddressSanitizer reserves terabytes
// of address space for itself, so that limit stays off under it.
class TThumbnailLimits {
public:
    TThumbnailLimits()
    {
#ifdef __unix__
        if (getrlimit(RLIMIT_CPU, &FOldCpu) == 0) {
            // The limit counts the process's whole CPU time: the budget
            // starts from what was used so far.
            rusage used{};
            getrusage(RUSAGE_SELF, &used);
            const rlim_t spent = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1;
            rlimit cpu = FOldCpu;
            cpu.rlim_cur = std::min<rlim_t>(FOldCpu.rlim_max, spent + kThumbnailCpuSeconds);
            FCpu = setrlimit(RLIMIT_CPU, &cpu) == 0;
            std::signal(SIGXCPU, OutOfTime);
        }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        rlimit as{};
        if (getrlimit(RLIMIT_AS, &as) == 0 && (as.rlim_cur == RLIM_INFINITY || as.rlim_cur > rlim_t(kThumbnailMaxAddressBytes))) {
            as.rlim_cur = static_cast<rlim_t>(kThumbnailMaxAddressBytes);
            setrlimit(RLIMIT_AS, &as);
        }
#endif
#endif
    }
    // Writing the finished picture is not cut short.
    ~TThumbnailLimits()
    {
#ifdef __unix__
        if (FCpu)
            setrlimit(RLIMIT_CPU, &FOldCpu);
#endif
    }
    TThumbnailLimits(const TThumbnailLimits&) = delete;
    TThumbnailLimits& operator=(const TThumbnailLimits&) = delete;

private:
#ifdef __unix__
    static void OutOfTime(int)
    {
        static const char kMsg[] = "pellwerk-cli: Das Vorschaubild braucht mehr Rechenzeit, als ihm zusteht – abgebrochen\n";
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kMsg, sizeof kMsg - 1);
        _exit(1);
    }
    rlimit FOldCpu{};
    bool FCpu = false;
#endif
};

QByteArray ReadLabelForThumbnail(const QString& Path)
{
    const QFileInfo info(Path);
    if (!info.exists())
        NotLoaded(Path, QStringLiteral("Die Datei wurde nicht gefunden"));
    if (!info.isFile())
        NotLoaded(Path, QStringLiteral("Das ist keine gewöhnliche Datei"));
    if (info.size() > kThumbnailMaxFileBytes)
        NotLoaded(Path, QStringLiteral("Die Datei ist für ein Vorschaubild zu groß (höchstens %1 MB)")
                            .arg(kThumbnailMaxFileBytes / (1024 * 1024)));
    QFile f(Path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.read(kThumbnailMaxFileBytes + 1);
    if (!f.isOpen() || f.error() != QFileDevice::NoError || bytes.size() > kThumbnailMaxFileBytes)
        NotLoaded(Path, QStringLiteral("Die Datei kann nicht gelesen werden"));
    return bytes;
}

}  // namespace

void CmdThumbnail(const TCliArgs& A, TCliStreams&)
{
    RequirePlainCount(A, 3, 3, QStringLiteral("EINGABE, AUSGABE und GRÖSSE"));
    bool ok = false;
    const int size = A.Plain[2].trimmed().toInt(&ok, 10);
    if (!ok || size < 1 || size > kMaxThumbnailSize)
        throw ECliUsage(QStringLiteral("GRÖSSE erwartet eine ganze Zahl von 1 bis %1, nicht \"%2\"")
                            .arg(kMaxThumbnailSize)
                            .arg(A.Plain[2])
                            .toStdString(),
                        "thumbnail");

    QImage thumbnail;
    {
        const TThumbnailLimits limits;
        thumbnail = LabelThumbnail(ReadLabelForThumbnail(A.Plain[0]), A.Plain[0], size);
    }
    SavePng(thumbnail, A.Plain[1]);
}
