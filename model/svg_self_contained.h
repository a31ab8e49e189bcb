#pragma once
// An SVG drawing made self-contained before it is drawn: Qt SVG would load a
// picture that an <image> names by path, so a document could draw any file
// its reader may open (in the print queue, the scheduler's user) into the
// output. Only references inside the document (#id) and data: URIs stay.

#include <QByteArray>
#include <QString>

// Far beyond any drawing a label holds; a small SVGZ must not unpack into
// gigabytes.
constexpr qsizetype kMaxSvgBytes = 32 * 1024 * 1024;

// The drawing's XML with every external reference removed. SVGZ is
// unpacked first, within a size limit. Raises EModelError naming AName for
// a file that is no readable XML or unpacks beyond the limit.
QByteArray SelfContainedSvg(const QByteArray& Bytes, const QString& AName);
