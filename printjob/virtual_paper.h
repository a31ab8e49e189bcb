#pragma once
// What a virtual printer put on paper, written as PNG files while the run
// goes on. The jobs are joined into one picture as long as that stays
// short; a longer run becomes one picture per job, so a run of any length
// holds little more than one job in memory and never asks libpng for a
// picture beyond its row limit.

#include "protocol/raster.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TVirtualPaper {
public:
    // Beyond this many rows the jobs go to pictures of their own.
    static constexpr int64_t kMaxJoinedRows = 80000;

    // Raises a German message at once when the folder of Out is missing or
    // cannot be written: nothing is printed then.
    TVirtualPaper(const QString& Out, size_t Jobs);

    // The paper of the next job, in printing order.
    void Add(TNbMonoImage Paper);
    // Writes what is still held and returns every file written, in order.
    QStringList Finish();

    int64_t Rows() const { return FRows; }

private:
    QString JobFile(size_t Job) const;
    void WriteHeld();

    QString FOut;
    size_t FJobs;
    size_t FAdded = 0;
    std::vector<TNbMonoImage> FHeld;
    int64_t FHeldRows = 0;
    int64_t FRows = 0;
    bool FSplit = false;
    QStringList FWritten;
};
