/*
 * Collects each job's monochrome paper and writes it as PNG files. Add holds jobs until their rows
 * together pass kMaxJoinedRows. From then on FSplit stays set, and every held job, including the
 * earlier ones, goes to a numbered file of its own. If the limit is never passed, Finish writes
 * the held jobs joined into one file at Out, and it returns every name written.
 */
#include "printjob/virtual_paper.h"

#include "printjob/output_files.h"
#include "model/mono_convert.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

TVirtualPaper::TVirtualPaper(const QString& Out, size_t Jobs) : FOut(Out), FJobs(Jobs)
{
    // Checked before the first packet: a simulated print of an hour must not
    // end in "cannot be written".
    const QFileInfo folder(QFileInfo(Out).absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        throw std::runtime_error(QStringLiteral("Der Ordner \"%1\" für den virtuellen Druck fehlt oder ist nicht "
                                                "beschreibbar")
                                     .arg(QDir::toNativeSeparators(folder.filePath()))
                                     .toStdString());
}

QString TVirtualPaper::JobFile(size_t Job) const
{
    // "druck.png" -> "druck-007.png", the number as wide as the largest one.
    const QFileInfo info(FOut);
    const QString stem = QDir(info.path()).filePath(info.completeBaseName());
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("png") : info.suffix();
    // Example: 120 jobs give a width of 3, so job index 6 becomes druck-007.png.
    const int width = static_cast<int>(QString::number(FJobs).size());
    return QStringLiteral("%1-%2.%3").arg(stem).arg(Job + 1, width, 10, QLatin1Char('0')).arg(suffix);
}

void TVirtualPaper::WriteHeld()
{
    // Job index of the first held picture, so file numbers follow printing order: with 3 added and
    // 3 held, numbering starts at job 0.
    const size_t first = FAdded - FHeld.size();
    for (size_t i = 0; i < FHeld.size(); ++i) {
        // A run of one job writes straight to Out, without a number.
        const QString name = FJobs == 1 ? FOut : JobFile(first + i);
        SavePng(MonoToImage(FHeld[i]), name);
        FWritten << name;
    }
    FHeld.clear();
    FHeldRows = 0;
}

void TVirtualPaper::Add(TNbMonoImage Paper)
{
    FRows += Paper.Height;
    FHeldRows += Paper.Height;
    FHeld.push_back(std::move(Paper));
    ++FAdded;
    if (!FSplit && FHeldRows > kMaxJoinedRows)
        FSplit = true;
    if (FSplit)
        WriteHeld();
}

QStringList TVirtualPaper::Finish()
{
    // Finishing with no job added throws instead of writing an empty file.
    if (FAdded == 0)
        throw std::runtime_error("Der virtuelle Drucker hat keinen vollständigen Druck erhalten");
    if (!FSplit && !FHeld.empty()) {
        // A single job is moved out as it is; several are stacked into one picture.
        const TNbMonoImage joined = FHeld.size() == 1 ? std::move(FHeld.front()) : StackMonoImages(FHeld, 0);
        FHeld.clear();
        SavePng(MonoToImage(joined), FOut);
        FWritten << FOut;
    }
    return FWritten;
}
