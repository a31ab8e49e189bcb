// thumbnail: the file manager's picture of a label file, its size for every
// shape of label, refused input, and a run that stays out of the data folder
// and quiet on standard error.
#include "cli_fixture.h"

#include "cli/cli_thumbnail.h"
#include "model/label_doc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <functional>
#include <sys/stat.h>

namespace {

// Tests the thumbnail command and the ThumbnailSize function it scales with: the longer side gets
// the asked size, the picture equals the label's screen rendering scaled the same way, and
// failures leave no picture behind. WriteLabel saves labels into Files, a temporary folder apart
// from the home and data folders, as a file manager would hand them over. Argument mistakes end
// with exit code 2, files that cannot be loaded or written with 1. Oversized labels are refused by
// budget checks before any drawing, and the next label still gets its picture.
class CliThumbnail : public TCliFixture {
protected:
    // A label file away from the data folder, as a file manager sees it.
    QString WriteLabel(const QString& FileName, int LengthMm, bool Landscape)
    {
        // The file name doubles as the label's name; only length and orientation vary between
        // callers.
        TLabelDoc d;
        d.Name = FileName;
        d.LengthMm = LengthMm;
        d.Landscape = Landscape;
        const QString path = Files.filePath(FileName);
        d.SaveToFile(path);
        return path;
    }
    // Removed together with the fixture.
    QTemporaryDir Files;
};

// Example: 384 × 240 at 128 scales by 128/384 to 128 × 80; the shorter side is rounded and kept at
// least one pixel, as 384 × 40 at 1 shows, where 0.104 would otherwise round to 0.
TEST(ThumbnailSize, TheLongerSideGetsTheSizeAndTheShapeStays)
{
    struct TCase {
        QSize Picture;
        int Size;
        QSize Expected;
    };
    // An empty picture gives the default, invalid QSize rather than a size of zero.
    const TCase cases[] = {
        {{384, 240}, 128, {128, 80}},     // 30 mm portrait
        {{384, 240}, 1024, {1024, 640}},  // larger than the label: scaled up
        {{480, 384}, 256, {256, 205}},    // 60 mm landscape design, 204.8 rounded
        {{384, 8000}, 256, {12, 256}},    // a metre of label, 12.288 rounded
        {{8000, 384}, 100, {100, 5}},     // 4.8 rounded
        {{384, 40}, 1, {1, 1}},           // never thinner than a pixel
        {{384, 384}, 128, {128, 128}},
        {{0, 0}, 128, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Picture.width() << "x" << c.Picture.height() << " @" << c.Size);
        EXPECT_EQ(ThumbnailSize(c.Picture, c.Size), c.Expected);
    }
}

TEST_F(CliThumbnail, WritesTheScreenPictureOfTheLabelAtTheAskedSize)
{
    // The templates must exist before TemplateFile can name them.
    WriteBuiltins();
    struct TCase {
        QString Label;
        int Size;
    };
    const TCase cases[] = {
        {TemplateFile("Namensschild"), 256},  // landscape
        {TemplateFile("Nummerierung"), 128},  // portrait
        {WriteLabel("lang.pellwerk", 1000, false), 256},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label.toStdString());
        const QString out = HomePath("thumb.png");
        // Removed first so a picture left by the previous case cannot satisfy the checks.
        QFile::remove(out);
        const TCliResult r = Run({"thumbnail", c.Label, out, QString::number(c.Size)});
        ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();

        TLabelDoc doc;
        doc.LoadFromFile(c.Label);
        // The reference: the screen rendering scaled with ThumbnailSize and smooth scaling,
        // exactly as the command must do; comparing in RGB32 ignores any difference in pixel
        // format.
        const QImage screen = doc.RenderBitmap(false, 1);
        const QImage expected = screen.scaled(ThumbnailSize(screen.size(), c.Size), Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        const QImage actual(out);
        ASSERT_FALSE(actual.isNull());
        EXPECT_EQ(std::max(actual.width(), actual.height()), c.Size);
        EXPECT_EQ(actual.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(CliThumbnail, ReadsOnlyItsFileAndLeavesTheDataFolderAlone)
{
    // No templates folder: a file manager's thumbnailer may run where the
    // user's data folder cannot even be reached. Qt's note about the missing
    // runtime folder must not appear either.
    Extra.insert("XDG_RUNTIME_DIR", "");
    const QString label = WriteLabel("allein.pellwerk", 30, false);
    const TCliResult r = Run({"thumbnail", label, HomePath("t.png"), "128"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // Even with the runtime folder variable emptied, standard error must stay completely empty.
    EXPECT_EQ(r.Err, QString());
    // A 30 mm portrait label is 384 × 240, which scales to 128 × 80.
    EXPECT_EQ(QImage(HomePath("t.png")).size(), QSize(128, 80));
    EXPECT_FALSE(QFileInfo::exists(DataDir()));

    // A template's name is no file: the thumbnailer does not look for templates.
    const TCliResult byName = Run({"thumbnail", "Nummerierung", HomePath("n.png"), "128"});
    // Given a name instead of a path, the command fails to load rather than searching templates,
    // and still creates no data folder.
    EXPECT_EQ(byName.ExitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(DataDir()));
}

TEST_F(CliThumbnail, RefusedInputWritesNoPicture)
{
    QFile broken(HomePath("kaputt.pellwerk"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Text that is not a valid label file, so loading reports "Keine gültige Etikettendatei".
    broken.write("\"MirvoPellwerk\" ist kein Objekt");
    broken.close();
    const QString good = WriteLabel("gut.pellwerk", 30, false);
    struct TCase {
        QStringList Args;
        int ExitCode;
        QString Message;
    };
    // Exit 1 for a file that cannot be loaded or written, exit 2 for arguments: a size outside 1
    // to 4096 or not a plain integer, a missing argument, or one too many.
    const TCase cases[] = {
        {{"thumbnail", HomePath("kaputt.pellwerk"), "t.png", "128"}, 1,
         "Etikett \"" + HomePath("kaputt.pellwerk") + "\" konnte nicht geladen werden: Keine gültige Etikettendatei"},
        {{"thumbnail", HomePath("fehlt.pellwerk"), "t.png", "128"}, 1, "konnte nicht geladen werden"},
        {{"thumbnail", good, HomePath("kein/Ordner/t.png"), "128"}, 1, "kann nicht geschrieben werden"},
        {{"thumbnail", good, "t.png", "0"}, 2, "GRÖSSE erwartet eine ganze Zahl von 1 bis 4096, nicht \"0\""},
        {{"thumbnail", good, "t.png", "4097"}, 2, "nicht \"4097\""},
        {{"thumbnail", good, "t.png", "128px"}, 2, "nicht \"128px\""},
        {{"thumbnail", good, "t.png"}, 2, "EINGABE, AUSGABE und GRÖSSE fehlt"},
        {{"thumbnail", good, "t.png", "128", "mehr"}, 2, "Zu viele Angaben: \"mehr\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TCliResult r = Run(c.Args);
        EXPECT_EQ(r.ExitCode, c.ExitCode);
        EXPECT_TRUE(r.Err.contains(c.Message)) << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(HomePath("t.png")));
    }
}

// Labels as a downloads folder may hold them, each beyond one line of the
// budget: refused at once with a German message, nothing written, and the
// next label gets its picture.
TEST_F(CliThumbnail, LabelsBeyondTheBudgetFailFastAndWriteNothing)
{
    // Builds a 200 mm label, lets Fill add elements, stores it in Files and returns the path.
    const auto Saved = [this](const QString& FileName, const std::function<void(TLabelDoc&)>& Fill) {
        TLabelDoc d;
        d.LengthMm = 200;
        Fill(d);
        const QString path = Files.filePath(FileName);
        d.SaveToFile(path);
        return path;
    };
    // Returns whatever Elements.Add returns, used below as a pointer to set Text.
    const auto Add = [](TLabelDoc& d, TElemKind Kind, int W, int H, int Rotation = 0) {
        auto e = std::make_unique<TLabelElement>(Kind);
        e->W = W;
        e->H = H;
        e->Rotation = Rotation;
        return d.Elements.Add(std::move(e));
    };
    struct TCase {
        const char* Label;
        QString File;
        const char* Want;
    };
    const TCase cases[] = {
        {"many small elements",
         Saved("viele.pellwerk", [&](TLabelDoc& d) { for (int i = 0; i < 1200; ++i) Add(d, ekRect, 10, 10); }),
         "1200 Elemente (höchstens 1000)"},
        {"turned texts far larger than the label",
         Saved("gedreht.pellwerk",
               [&](TLabelDoc& d) {
                   // Forty texts of 3000 × 2500 each, turned by 90: together 300 million in W × H,
                   // three times the 100 million the message names.
                   for (int i = 0; i < 40; ++i)
                       Add(d, ekText, 3000, 2500, 90)->Text = QStringLiteral("Hallo");
               }),
         "Elemente mit zusammen mehr als 100 Millionen Punkten"},
        {"one text without a break point",
         Saved("text.pellwerk", [&](TLabelDoc& d) { Add(d, ekText, 300, 100)->Text = QString(150000, QLatin1Char('W')); }),
         "mehr als 100000 Zeichen Text"},
        {"a background whose header promises 9000 x 9000 pixels",
         Saved("hintergrund.pellwerk",
               [&](TLabelDoc& d) {
                   // 9000 × 9000 is 81 million pixels, above the 40 million limit; a single-colour
                   // image compresses well, so the pixel count is what gets refused, not the file
                   // size.
                   QImage big(9000, 9000, QImage::Format_Mono);
                   big.fill(0);
                   QByteArray png;
                   QBuffer buf(&png);
                   buf.open(QIODevice::WriteOnly);
                   big.save(&buf, "png");
                   d.SetBgPng(png);
                   d.BgPreset = bpImage;
               }),
         "Bilder mit zusammen mehr als 40 Millionen Pixeln"},
        {"a file larger than a label can sensibly be",
         [this] {
             const QString path = Files.filePath("riesig.pellwerk");
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             // One byte past kThumbnailMaxFileBytes, the content being the zeros resize fills in.
             EXPECT_TRUE(f.resize(kThumbnailMaxFileBytes + 1));
             return path;
         }(),
         "zu groß (höchstens 16 MB)"},
        {"a pipe",
         [this] {
             const QString path = Files.filePath("pipe.pellwerk");
             // A FIFO is no regular file and must be refused as such.
             EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         }(),
         "keine gewöhnliche Datei"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        QElapsedTimer clock;
        clock.start();
        const TCliResult r = Run({"thumbnail", c.File, HomePath("t.png"), "256"});
        // Far below the budget's ten seconds of drawing: refused before it.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.Want))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QStringLiteral("konnte nicht geladen werden"))) << r.Err.toStdString();
        // The pattern also matches names that begin with t.png, so no partial or temporary file
        // may remain either.
        EXPECT_TRUE(QDir(Home.path()).entryList({QStringLiteral("t.png*")}, QDir::Files).isEmpty());
        // A valid 30 mm label right after the refusal still gets its 256 × 160 picture.
        const TCliResult next = Run({"thumbnail", WriteLabel("danach.pellwerk", 30, false), HomePath("t.png"), "256"});
        EXPECT_EQ(next.ExitCode, 0) << next.Err.toStdString();
        EXPECT_EQ(QImage(HomePath("t.png")).size(), QSize(256, 160));
        // Removed so the next case's check starts without t.png.
        QFile::remove(HomePath("t.png"));
    }
}

TEST_F(CliThumbnail, IsListedWithItsHelp)
{
    const TCliResult overview = Run({"--help"});
    // The overview lists the command, framed by two spaces on each side.
    EXPECT_TRUE(overview.Out.contains("  thumbnail  ")) << overview.Out.toStdString();
    const TCliResult help = Run({"thumbnail", "--help"});
    EXPECT_EQ(help.ExitCode, 0);
    // Its own help exits 0 and begins with the usage line.
    EXPECT_TRUE(help.Out.startsWith("Aufruf: pellwerk-cli thumbnail EINGABE AUSGABE.png GRÖSSE"));
}

} // namespace
