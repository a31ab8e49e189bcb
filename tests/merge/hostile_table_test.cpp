// Tables and record choices as a stranger's file or a careless script may
// hand them over: each is read in time linear in its size or refused at once
// with a German message, and the next table reads as usual.

#include "merge/record_range.h"
#include "merge_fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

// Far above what a linear reading needs even under the sanitizers, far
// below what the quadratic one took (minutes for a header this wide).
constexpr qint64 kBudgetMs = 20000;

// One header of Columns generated names followed by Last, and a single row of x's ending in y, so
// the table has Columns + 1 columns and exactly one record; Columns = 2 and "Ende" give
// "Spalte0;Spalte1;Ende\nx;x;y\n".
QByteArray WideHeader(int Columns, const QByteArray& Last)
{
    QByteArray header, row;
    for (int i = 0; i < Columns; ++i) {
        header += "Spalte" + QByteArray::number(i) + ';';
        row += "x;";
    }
    return header + Last + '\n' + row + "y\n";
}

// Writes each UTF-16 code unit as two bytes with no byte-order mark, low byte first when Little is
// set: 'K' (0x004B) becomes 4B 00, or 00 4B big-endian.
QByteArray Utf16(const QString& Text, bool Little)
{
    QByteArray out;
    for (const QChar c : Text) {
        const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
        out.append(Little ? lo : hi).append(Little ? hi : lo);
    }
    return out;
}

struct THostileTable {
    const char* Label;
    std::function<QString(const QString& Dir)> Make;  // returns the path to read
    const char* WantColumns;                          // UTF-8; nullptr when the file is refused
    const char* WantError;                            // begins the message; nullptr when read
};

// A failed write is only a non-fatal failure and the path is still returned, so the read that
// follows fails with its own message.
QString Written(const QString& Dir, const char* Name, const QByteArray& Bytes)
{
    const QString path = Dir + QLatin1Char('/') + QLatin1String(Name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        ADD_FAILURE() << "cannot write " << Name;
    return path;
}

TEST(HostileTable, EachTableReadsInLinearTimeOrIsRefusedAtOnce)
{
    const THostileTable cases[] = {
        {"a header of 150,000 names",
         [](const QString& D) { return Written(D, "breit.csv", WideHeader(150000, "Ende")); }, nullptr, nullptr},
        {"a name twice at the end of a wide header",
         [](const QString& D) { return Written(D, "doppelt.csv", WideHeader(150000, "SPALTE17")); }, nullptr,
         "Die Spalte \"SPALTE17\" kommt in der Kopfzeile von \"doppelt.csv\" zweimal vor"},
        {"UTF-16 little-endian without a mark",
         [](const QString& D) { return Written(D, "le.csv", Utf16(QStringLiteral("Kunde;Straße\nA;B\n"), true)); },
         "Kunde, Straße", nullptr},
        {"UTF-16 big-endian without a mark",
         [](const QString& D) { return Written(D, "be.csv", Utf16(QStringLiteral("Größe\tFarbe\n1\t2\n"), false)); },
         "Größe, Farbe", nullptr},
        {"binary bytes with zeros",
         [](const QString& D) { return Written(D, "bild.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\1\0", 20)); },
         nullptr, "Die Datendatei enthält Nullbytes"},
        {"a FIFO that no one writes to",
         [](const QString& D) {
             const QString path = D + QStringLiteral("/pipe.csv");
             // Reading a FIFO that no writer opens would wait forever, so this case checks the
             // refusal comes without opening it for reading; the time budget below would catch a
             // wait.
             EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         },
         nullptr, "\""},
        {"a folder", [](const QString& D) { return D; }, nullptr, "\""},
    };
    QTemporaryDir dir;
    for (const THostileTable& c : cases) {
        SCOPED_TRACE(c.Label);
        const QString path = c.Make(dir.path());
        QElapsedTimer clock;
        clock.start();
        if (c.WantError) {
            const QString error = MergeErrorOf([&] { LoadDataTable(path); });
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.WantError))) << error.toStdString();
            // A wanted error of a lone quote marks the FIFO and folder cases, whose messages must
            // also say the path is no ordinary file.
            if (QString::fromUtf8(c.WantError) == QStringLiteral("\""))
                EXPECT_TRUE(error.contains(QStringLiteral("keine gewöhnliche Datei"))) << error.toStdString();
        } else {
            const TDataTable t = LoadDataTable(path);
            if (c.WantColumns)
                EXPECT_EQ(t.ColumnList(), QString::fromUtf8(c.WantColumns));
            EXPECT_EQ(t.Count(), 1);
        }
        // Each case, refused or read, must stay within the budget on its own.
        EXPECT_LT(clock.elapsed(), kBudgetMs);
        // The next table reads as usual.
        EXPECT_EQ(LoadDataTable(Written(dir.path(), "danach.csv", "A;B\n1;2\n")).Count(), 1);
    }
}

// 400 copies of "1-70000," over 70,000 records would expand to 28,000,001 numbers and must be
// refused; a single full range of 150,000 is accepted, and repeats are kept rather than merged, as
// 1-40000 twice gives 80,000.
TEST(HostileTable, RecordChoicesNeverExpandBeyondTheLimit)
{
    struct Case {
        const char* Label;
        QString Text;
        int Count;
        size_t WantSize;  // 0: refused
    };
    QString repeated;
    for (int i = 0; i < 400; ++i)
        repeated += QStringLiteral("1-70000,");
    const Case cases[] = {
        {"a long text of wide ranges", repeated + QStringLiteral("1"), 70000, 0},
        {"one range over a table larger than the limit", QStringLiteral("1-150000"), 150000, 150000},
        {"that range twice", QStringLiteral("1-150000;2-150000"), 150000, 0},
        {"repeats within the limit", QStringLiteral("1-40000, 1-40000"), 40000, 80000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        if (c.WantSize == 0) {
            const QString error = MergeErrorOf([&] { ParseRecordRange(c.Text, c.Count); });
            EXPECT_TRUE(error.startsWith(QStringLiteral("Die Auswahl \""))) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("Datensätze"))) << error.toStdString();
            // A bounded message means the long input is not echoed whole.
            EXPECT_LT(error.size(), 200);
        } else {
            EXPECT_EQ(ParseRecordRange(c.Text, c.Count).size(), c.WantSize);
        }
        // A plain choice after every case shows no state carries over from a refused one.
        EXPECT_EQ(ParseRecordRange(QStringLiteral("2-3"), 5), (std::vector<int>{2, 3}));
    }
}

}  // namespace
