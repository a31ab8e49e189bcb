// A 48-megapixel camera JPEG printed as a label across the paper: our
// `pellwerk-cli render photo.jpg` against Pillow with JPEG draft decoding,
// both as whole processes, side by side in one run. The time reported is
// the CPU time (user + system) of the child process per run.

#include "model_bench_main.h"
#include "photo_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct TRun {
    bool Ok = false;
    double CpuSeconds = 0;
};

// Runs Argv to its end; the CPU time is the child's own, from wait4.
TRun RunChild(const std::vector<std::string>& Argv)
{
    std::vector<char*> Args;
    for (const std::string& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t Pid = 0;
    const int Err = posix_spawn(&Pid, Args[0], &Actions, nullptr, Args.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (Err != 0)
        return {};
    int Status = 0;
    rusage Usage{};
    if (wait4(Pid, &Status, 0, &Usage) != Pid || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return {};
    const auto Seconds = [](const timeval& T) { return double(T.tv_sec) + double(T.tv_usec) / 1e6; };
    return {true, Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime)};
}

// The photo and a home of its own for the child programs, made once.
struct TPhotoSetup {
    QTemporaryDir Dir;
    QString Photo;
    bool Ok = false;

    TPhotoSetup()
    {
        Photo = QDir(Dir.path()).filePath(QStringLiteral("photo.jpg"));
        Ok = Dir.isValid() && WritePhoto(Photo, 8000, 6000);
        qputenv("HOME", Dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", QDir(Dir.path()).filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(Dir.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    }
    QString Out(const char* Name) const { return QDir(Dir.path()).filePath(QString::fromLatin1(Name)); }
};

TPhotoSetup& Setup()
{
    static TPhotoSetup S;
    return S;
}

void RunSideOfBenchmark(benchmark::State& State, const std::vector<std::string>& Argv, const QString& Out)
{
    if (!Setup().Ok) {
        State.SkipWithError("cannot write the photo");
        return;
    }
    for (auto _ : State) {
        const TRun R = RunChild(Argv);
        if (!R.Ok) {
            State.SkipWithError(("failed: " + Argv[0]).c_str());
            return;
        }
        State.SetIterationTime(R.CpuSeconds);
    }
    // Both must have made the same label: 384 dots across, as long as the
    // photo's aspect asks.
    const QImage Label(Out);
    if (Label.size() != QSize(384, 288))
        State.SkipWithError("the label has the wrong size");
}

void BM_PellwerkCliRenderPhoto48Mp(benchmark::State& State)
{
    const QString Out = Setup().Out("pellwerk.png");
    RunSideOfBenchmark(State,
                       {PELLWERK_CLI, "render", Setup().Photo.toStdString(), "-o", Out.toStdString()}, Out);
}
BENCHMARK(BM_PellwerkCliRenderPhoto48Mp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PillowDraftPhoto48Mp(benchmark::State& State)
{
    // Debian's interpreter, where python3-pil lives, before any other one.
    QString Python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (Python.isEmpty())
        Python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (Python.isEmpty()) {
        State.SkipWithError("python3 not found");
        return;
    }
    const QString Out = Setup().Out("pillow.png");
    RunSideOfBenchmark(State,
                       {Python.toStdString(), PILLOW_LABEL_SCRIPT, Setup().Photo.toStdString(), Out.toStdString()},
                       Out);
}
BENCHMARK(BM_PillowDraftPhoto48Mp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    return RunModelBenchmarks(argc, argv);
}
