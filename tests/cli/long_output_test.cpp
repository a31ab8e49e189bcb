// Outputs longer than one picture can be: refused before any drawing when
// they would exceed what a PNG file may hold, and a virtual printer's long
// run written one picture per job as it goes, its folder checked first.

#include "cli_fixture.h"

#include "model/builtin_templates.h"
#include "model/label_doc.h"
#include "model/mono_convert.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

class CliLongOutput : public TCliFixture {
protected:
    void SetUp() override
    {
        WriteBuiltins();
        TLabelDoc metre;
        metre.Name = QStringLiteral("Meter");
        metre.LengthMm = 1000;
        metre.BgPreset = bpFrame;
        metre.SaveToFile(HomePath("meter.pellwerk"));
        TLabelDoc strip;
        strip.Name = QStringLiteral("Streifen");
        strip.LengthMm = 250;
        strip.BgPreset = bpStripes;
        strip.SaveToFile(HomePath("streifen.pellwerk"));
        QByteArray csv = "Name\n";
        for (int i = 0; i < 4200; ++i)
            csv += "Posten " + QByteArray::number(i) + '\n';
        QFile f(HomePath("posten.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    QStringList Pictures() const
    {
        return QDir(Home.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    }
};

struct TRefusal {
    const char* Label;
    QStringList Args;
    const char* Want;  // the start of the message
};

// Far above the milliseconds a refusal takes; the work it spares (drawing
// a kilometre of labels) takes minutes under the sanitizers.
constexpr qint64 kFastMs = 15000;

TEST_F(CliLongOutput, PicturesBeyondThePngRowLimitAreRefusedBeforeAnyDrawing)
{
    const TRefusal cases[] = {
        {"copies of a metre", {"render", "meter.pellwerk", "--copies", "131", "--gap-mm", "0", "-o", "lang.png"},
         "Der Druck ist zu lang für ein Bild: \"lang.png\" hätte 1048000 Punktzeilen (höchstens 1000000)"},
        {"a batch stacked into one picture",
         {"render", "streifen.pellwerk", "--data", "posten.csv", "-o", "serie.png", "--gap-mm", "2"},
         "Die Serie aus 4200 Etiketten wäre mit"},
    };
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.Label);
        QElapsedTimer clock;
        clock.start();
        const TCliResult r = Run(c.Args);
        EXPECT_LT(clock.elapsed(), kFastMs);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Want))) << r.Err.toStdString();
        EXPECT_FALSE(r.Err.contains(QStringLiteral("libpng"))) << r.Err.toStdString();
        EXPECT_TRUE(Pictures().isEmpty()) << Pictures().join(' ').toStdString();
    }
    // The next render works; a batch too long for one picture works with --each.
    TCliResult r = Run({"render", "meter.pellwerk", "--copies", "2", "-o", "zwei.png"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_EQ(ReadMonoPng(HomePath("zwei.png")).Height, 2 * 8000 + 32);
}

TEST_F(CliLongOutput, AVirtualPrinterWithoutItsFolderStopsBeforePrinting)
{
    QElapsedTimer clock;
    clock.start();
    const TCliResult r = Run({"print", "meter.pellwerk", "--copies", "40", "--printer", "virtual", "--pause-ms", "0",
                              "--virtual-out", "fehlt/druck.png"});
    EXPECT_LT(clock.elapsed(), kFastMs);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Der Ordner \"%1\" für den virtuellen Druck fehlt oder ist nicht "
                                              "beschreibbar")
                                   .arg(HomePath("fehlt"))))
        << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("Suche Drucker"))) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains(QStringLiteral("Fertig gedruckt."))) << r.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(HomePath("fehlt")));
}

TEST_F(CliLongOutput, ALongVirtualPrintBecomesOnePicturePerJob)
{
    // 41 strips of 250 mm with 4 mm gaps: 83 280 rows, beyond one joined
    // picture, in jobs of at most one metre (three strips a job).
    const TCliResult r = Run({"print", "streifen.pellwerk", "--copies", "41", "--printer", "virtual:MXW01",
                              "--pause-ms", "0", "--packet-size", "512", "--virtual-out", "lauf.png"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    const QStringList files = Pictures();
    ASSERT_EQ(files.size(), 14) << files.join(' ').toStdString();
    EXPECT_EQ(files.front(), QStringLiteral("lauf-01.png"));
    EXPECT_EQ(files.back(), QStringLiteral("lauf-14.png"));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("(14 Bilder)"))) << r.Out.toStdString();
    std::vector<TNbMonoImage> jobs;
    for (const QString& f : files) {
        jobs.push_back(ReadMonoPng(HomePath(f)));
        EXPECT_LE(jobs.back().Height, 8000 + 32) << f.toStdString();
    }
    // Together they are the whole print, dot for dot.
    EXPECT_TRUE(SameRaster(StackMonoImages(jobs, 0), ExpectedRaster(HomePath("streifen.pellwerk"), 41, 32)));
}

}  // namespace
