#pragma once
// The picture a file manager shows for a label file, and the budget it is
// made within: the thumbnailer runs unasked on every file a folder holds,
// so a label beyond the budget fails fast and writes nothing, and the file
// manager shows its own icon instead. The man page states the same figures.

#include "model/render_budget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// File managers ask for 128 to 1024 pixels; more would only cost memory.
inline constexpr int kMaxThumbnailSize = 4096;

// The budget of one thumbnail.
inline constexpr qint64 kThumbnailMaxFileBytes = 16 * 1024 * 1024;
inline constexpr int kThumbnailCpuSeconds = 10;
inline constexpr qint64 kThumbnailMaxAddressBytes = 2LL * 1024 * 1024 * 1024;
inline constexpr TRenderBudget kThumbnailRenderBudget{1000, 100000, 100000000, 40000000};

// Picture scaled so that its longer side is Size pixels, keeping its aspect
// ratio (rounded to the nearest pixel, at least 1). Empty for an empty picture.
QSize ThumbnailSize(const QSize& Picture, int Size);

// The thumbnail of the label file's bytes (Name for messages), Size pixels
// on its longer side. Raises a German message for a file that is no label
// or goes beyond the render budget, before anything is drawn.
QImage LabelThumbnail(const QByteArray& Bytes, const QString& Name, int Size);
