// Messages that name what is really wrong: a pipe is no missing file, a
// broken templates folder does not hide a mistyped name, and a picture too
// large is called too large, before libpng has a word to say.

#include "cli_fixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <functional>
#include <sys/stat.h>
#include <zlib.h>

namespace {

// A PNG whose header announces Width x Height pixels of 16 bits per channel;
// nothing beyond the header is needed to refuse it.
QByteArray Png16Header(quint32 Width, quint32 Height)
{
    QByteArray ihdr("IHDR");
    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    ihdr += be32(Width) + be32(Height);
    ihdr += QByteArray("\x10\x02\x00\x00\x00", 5);  // 16 bits, RGB, deflate, no filter, no interlace
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + ihdr + be32(crc);
    // The reader learns the size at the first picture data; what it holds
    // is never read.
    const QByteArray idat("IDAT\x78\x9c\x03\x00\x00\x00\x00\x01", 12);
    png += be32(8) + idat + be32(crc32(0, reinterpret_cast<const Bytef*>(idat.constData()), uInt(idat.size())));
    const QByteArray iend("IEND");
    png += be32(0) + iend + be32(crc32(0, reinterpret_cast<const Bytef*>(iend.constData()), 4));
    return png;
}

class CliMessages : public TCliFixture {};

struct TCase {
    const char* Label;
    std::function<QStringList()> Prepare;  // the arguments
    const char* Want;
    const char* NotWanted;
};

TEST_F(CliMessages, EachFailureNamesItsRealCause)
{
    const TCase cases[] = {
        {"a pipe as label",
         [this] {
             EXPECT_EQ(mkfifo(QFile::encodeName(HomePath("rohr.pellwerk")).constData(), 0600), 0);
             return QStringList{"render", HomePath("rohr.pellwerk"), "-o", "r.png"};
         },
         "ist keine gewöhnliche Datei", "nicht gefunden"},
        {"a mistyped name beside a broken templates folder",
         [this] {
             QDir().mkpath(DataDir());
             QFile blocker(DataDir() + QStringLiteral("/Vorlagen"));
             EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
             return QStringList{"render", "Gibtsnichtvorlage", "-o", "r.png"};
         },
         "Gibtsnichtvorlage", ".pellwerk\" konnte nicht gespeichert"},
        {"a 16-bit picture too large for memory",
         [this] {
             QFile f(HomePath("riesig16.png"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(Png16Header(16000, 12000));
             return QStringList{"render", HomePath("riesig16.png"), "-o", "r.png"};
         },
         "ist zu groß (16000 × 12000 Pixel)", "Ungültige PNG-Bilddaten"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const QStringList args = c.Prepare();
        const TCliResult r = Run(args);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Want))) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains(QString::fromUtf8(c.NotWanted))) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains(QStringLiteral("libpng"))) << r.Err.toStdString();
        EXPECT_FALSE(QFile::exists(HomePath("r.png")));
        QDir(DataDir()).removeRecursively();
        QFile::remove(DataDir());
    }
    // The next render works.
    const TCliResult ok = Run({"render", "Nummerierung", "-o", "r.png"});
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
}

}  // namespace
