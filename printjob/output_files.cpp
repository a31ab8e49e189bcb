#include "printjob/output_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include <stdexcept>

namespace {

[[noreturn]] void WriteFailed(const QString& FileName, const QString& Reason)
{
    throw std::runtime_error(
        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden (%2).").arg(FileName, Reason).toStdString());
}

void Open(QSaveFile& File)
{
    if (!File.open(QIODevice::WriteOnly))
        WriteFailed(File.fileName(), File.errorString());
}

void Commit(QSaveFile& File)
{
    if (!File.commit())
        WriteFailed(File.fileName(), File.errorString());
}

} // namespace

QImage MonoToImage(const TNbMonoImage& Mono)
{
    NbCheckMono(Mono);
    QImage img(Mono.Width, Mono.Height, QImage::Format_Mono);
    if (img.isNull())
        throw std::runtime_error("Das Bild ist zu groß für den Speicher");
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    for (int32_t y = 0; y < Mono.Height; ++y) {
        const uint8_t* row = Mono.Dots.data() + static_cast<size_t>(y) * static_cast<size_t>(Mono.Width);
        uchar* line = img.scanLine(y);
        for (int32_t x = 0; x < Mono.Width; ++x)
            if (row[x])
                line[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));  // Format_Mono: leftmost pixel in the high bit
    }
    return img;
}

void CheckPngRows(int64_t Rows, const QString& FileName)
{
    if (Rows > kMaxPngRows)
        throw std::runtime_error(QStringLiteral("Der Druck ist zu lang für ein Bild: \"%1\" hätte %2 Punktzeilen "
                                                "(höchstens %3)")
                                     .arg(FileName)
                                     .arg(Rows)
                                     .arg(kMaxPngRows)
                                     .toStdString());
}

void SavePng(const QImage& Image, const QString& FileName)
{
    if (Image.isNull())
        WriteFailed(FileName, QStringLiteral("leeres Bild"));
    CheckPngRows(Image.height(), FileName);
    // Encoded in memory first: libpng reports a failed write on standard
    // error in its own words, and the file's own error says it better.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(Image))
        WriteFailed(FileName, writer.errorString());
    QSaveFile file(FileName);
    Open(file);
    if (file.write(png) != png.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        WriteFailed(FileName, reason);
    }
    Commit(file);
}

void SaveBytes(const std::vector<uint8_t>& Bytes, const QString& FileName)
{
    QSaveFile file(FileName);
    Open(file);
    const auto size = static_cast<qint64>(Bytes.size());
    if (file.write(reinterpret_cast<const char*>(Bytes.data()), size) != size) {
        file.cancelWriting();
        WriteFailed(FileName, file.errorString());
    }
    Commit(file);
}
