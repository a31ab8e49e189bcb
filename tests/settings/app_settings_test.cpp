// The settings object: defaults, reading the INI file leniently, rewriting it
// without losing what it holds, and the print parameters.

#include "settings/app_settings.h"
#include "settings/settings_error.h"
#include "settings_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <sys/stat.h>
#include <functional>

namespace {

// The byte order mark the tests put before a file body; a rewrite must start with it exactly when
// the file that was loaded did, and hold it only once.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

// Non-empty lines of an INI text, so comparisons do not depend on the blank
// lines the writer puts between sections.
QList<QByteArray> ContentLines(const QByteArray& AText)
{
    // Each line is split on '\n' and trimmed, which also strips a trailing '\r' and indentation.
    // The empty piece after the final newline is dropped, so two texts compare equal when only
    // blank lines or surrounding whitespace differ.
    QList<QByteArray> Lines;
    for (const QByteArray& Line : AText.split('\n'))
        if (!Line.trimmed().isEmpty())
            Lines << Line.trimmed();
    return Lines;
}

// Used for a new object, for a Load with no file, and for the FIFO, device and oversized-file
// cases that must read as empty. A changed default has to be changed here and in the fresh-file
// key list below.
void ExpectDefaults(const TAppSettings& S)
{
    EXPECT_EQ(S.PrinterName, QString());
    EXPECT_EQ(S.PrinterAddress, QString());
    EXPECT_TRUE(S.AutoConnect);
    EXPECT_EQ(S.Protocol, 0);
    EXPECT_EQ(S.Energy, 30000);
    EXPECT_EQ(S.Density, 200);
    EXPECT_EQ(S.Quality, 5);
    EXPECT_EQ(S.Speed, 10);
    EXPECT_EQ(S.V5XDensity, 93);
    EXPECT_EQ(S.PacketSize, 180);
    EXPECT_EQ(S.IntervalMs, 20);
    EXPECT_TRUE(S.AutoTemp);
    EXPECT_EQ(S.FeedMm, 8);
    EXPECT_EQ(S.GapMm, 4);
    EXPECT_EQ(S.LastTemplate, QString());
    EXPECT_EQ(S.ZoomPct, 200);
    EXPECT_EQ(S.WinLeft, -1);
    EXPECT_EQ(S.WinTop, -1);
    EXPECT_EQ(S.WinWidth, 1400);
    EXPECT_EQ(S.WinHeight, 860);
    EXPECT_FALSE(S.WinMaximized);
}

// Every field set away from its default, with text beyond ASCII.
TAppSettings NonDefaultSettings()
{
    // Each value differs from the one ExpectDefaults checks, so a field lost on a round trip fails
    // the comparison. The zero gap and pause, the negative WinLeft and the non-ASCII,
    // space-holding texts exercise zero, sign and encoding handling.
    TAppSettings S;
    S.PrinterName = QStringLiteral("MX10 Küche");
    S.PrinterAddress = QStringLiteral("AA:BB:CC:DD:EE:FF");
    S.AutoConnect = false;
    S.Protocol = 1;
    S.Energy = 12345;
    S.Density = 7;
    S.Quality = 2;
    S.Speed = 33;
    S.V5XDensity = 50;
    S.PacketSize = 100;
    S.IntervalMs = 0;
    S.AutoTemp = false;
    S.FeedMm = 12;
    S.GapMm = 0;
    S.LastTemplate = QStringLiteral("/tmp/Grüße/Etikett ß.pellwerk");
    S.ZoomPct = 75;
    S.WinLeft = -20;
    S.WinTop = 30;
    S.WinWidth = 800;
    S.WinHeight = 600;
    S.WinMaximized = true;
    return S;
}

// Compares only the fields listed here; the round-trip and bounded-reading tests rely on this
// list.
void ExpectSame(const TAppSettings& A, const TAppSettings& B)
{
    EXPECT_EQ(A.PrinterName, B.PrinterName);
    EXPECT_EQ(A.PrinterAddress, B.PrinterAddress);
    EXPECT_EQ(A.AutoConnect, B.AutoConnect);
    EXPECT_EQ(A.Protocol, B.Protocol);
    EXPECT_EQ(A.Energy, B.Energy);
    EXPECT_EQ(A.Density, B.Density);
    EXPECT_EQ(A.Quality, B.Quality);
    EXPECT_EQ(A.Speed, B.Speed);
    EXPECT_EQ(A.V5XDensity, B.V5XDensity);
    EXPECT_EQ(A.PacketSize, B.PacketSize);
    EXPECT_EQ(A.IntervalMs, B.IntervalMs);
    EXPECT_EQ(A.AutoTemp, B.AutoTemp);
    EXPECT_EQ(A.FeedMm, B.FeedMm);
    EXPECT_EQ(A.GapMm, B.GapMm);
    EXPECT_EQ(A.LastTemplate, B.LastTemplate);
    EXPECT_EQ(A.ZoomPct, B.ZoomPct);
    EXPECT_EQ(A.WinLeft, B.WinLeft);
    EXPECT_EQ(A.WinTop, B.WinTop);
    EXPECT_EQ(A.WinWidth, B.WinWidth);
    EXPECT_EQ(A.WinHeight, B.WinHeight);
    EXPECT_EQ(A.WinMaximized, B.WinMaximized);
}

class AppSettingsTest : public SettingsHomeTest {
protected:
    // Loads ABody from the real settings file into ASettings.
    void LoadText(TAppSettings& ASettings, const QByteArray& ABody)
    {
        // Load reads into the object it is called on, so a field whose key is absent or rejected
        // keeps the value it had before. The parse cases set that value in Prepare to tell a
        // rejected value from a default.
        WriteTestFile(TAppSettings::IniFileName(), ABody);
        ASettings.Load();
    }
};

TEST_F(AppSettingsTest, WithoutFileEveryFieldHasItsDefaultAndLoadWritesNothing)
{
    TAppSettings S;
    ExpectDefaults(S);
    S.Load();
    ExpectDefaults(S);
    EXPECT_FALSE(QFileInfo::exists(TAppSettings::IniFileName()));

    // Params derives the V5G command values on each call. The 8 mm feed becomes 64 lines, which is
    // 8 lines per millimetre, the same factor as 60 mm to 480 in the bounded cases.
    const TNbV5GParams P = S.Params();
    EXPECT_EQ(P.Energy, 30000);
    EXPECT_EQ(P.Density, 200);
    EXPECT_EQ(P.Quality, 5);
    EXPECT_EQ(P.Speed, 10);
    EXPECT_EQ(P.FeedLines, 64);
    EXPECT_FALSE(P.TextMode);
}

// One key per case; the field starts from a value other than its default so
// "leaves the current value" cannot pass by luck.
struct TParseCase {
    const char* Line;  // in section [Druck] unless it names its own
    std::function<void(TAppSettings&)> Prepare;
    std::function<void(const TAppSettings&)> Check;
};

TEST_F(AppSettingsTest, ValuesParseOrLeaveTheCurrentValue)
{
    // Energie takes decimal integers within 1000..65535: 70000 and INT32_MAX clamp to 65535, and
    // -15 and INT32_MIN clamp to 1000. A value one past INT32_MAX, an empty value, trailing
    // letters, a fraction and hex are rejected and leave 111. Spaces around key and value are
    // ignored. AutoTemperatur counts any non-zero number as true; words such as "ja" or "true"
    // keep the current value in either direction. An empty Name= does set an empty string.
    const std::vector<TParseCase> Cases = {
        // Numbers are brought into the setup dialog's range as they are read.
        {"Energie=70000", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 65535); }},
        {"Energie=-15", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 1000); }},
        {"Energie=2147483647", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 65535); }},
        {"Energie=-2147483648", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 1000); }},
        {"Energie=2147483648", [](TAppSettings& S) { S.Energy = 111; },
         [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie=99999999999999999999", [](TAppSettings& S) { S.Energy = 111; },
         [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie=", [](TAppSettings& S) { S.Energy = 111; }, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie=12abc", [](TAppSettings& S) { S.Energy = 111; },
         [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie=1.5", [](TAppSettings& S) { S.Energy = 111; },
         [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie=0x10", [](TAppSettings& S) { S.Energy = 111; },
         [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 111); }},
        {"Energie =  2500  ", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 2500); }},
        {"Qualitaet=0", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Quality, 1); }},
        {"AutoTemperatur=2", [](TAppSettings& S) { S.AutoTemp = false; },
         [](const TAppSettings& S) { EXPECT_TRUE(S.AutoTemp); }},
        {"AutoTemperatur=-1", [](TAppSettings& S) { S.AutoTemp = false; },
         [](const TAppSettings& S) { EXPECT_TRUE(S.AutoTemp); }},
        {"AutoTemperatur=0", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_FALSE(S.AutoTemp); }},
        {"AutoTemperatur=ja", [](TAppSettings& S) { S.AutoTemp = false; },
         [](const TAppSettings& S) { EXPECT_FALSE(S.AutoTemp); }},
        {"AutoTemperatur=ja", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_TRUE(S.AutoTemp); }},
        {"AutoTemperatur=true", [](TAppSettings& S) { S.AutoTemp = false; },
         [](const TAppSettings& S) { EXPECT_FALSE(S.AutoTemp); }},
        {"[Drucker]\nName=", [](TAppSettings& S) { S.PrinterName = QStringLiteral("alt"); },
         [](const TAppSettings& S) { EXPECT_EQ(S.PrinterName, QString()); }},
        {"[Drucker]\nAdresse=11:22:33:44:55:66", [](TAppSettings&) {},
         [](const TAppSettings& S) { EXPECT_EQ(S.PrinterAddress, QStringLiteral("11:22:33:44:55:66")); }},
        {"[Editor]\nLetzteVorlage=/home/ä/Grüße.pellwerk", [](TAppSettings&) {},
         [](const TAppSettings& S) { EXPECT_EQ(S.LastTemplate, QStringLiteral("/home/ä/Grüße.pellwerk")); }},
        {"[Fenster]\nLinks=-300", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.WinLeft, -300); }},
        // A key in the wrong section is not the field's key.
        {"[Fenster]\nEnergie=5", [](TAppSettings&) {}, [](const TAppSettings& S) { EXPECT_EQ(S.Energy, 30000); }},
    };
    // A case without its own section header gets [Druck] in front, and a final newline is added.
    // Each case loads into a fresh object after its Prepare.
    for (const TParseCase& C : Cases) {
        SCOPED_TRACE(C.Line);
        QByteArray Body(C.Line);
        if (!Body.startsWith('['))
            Body.prepend("[Druck]\n");
        TAppSettings S;
        C.Prepare(S);
        LoadText(S, Body + '\n');
        C.Check(S);
    }
}

TEST_F(AppSettingsTest, SectionAndKeyNamesMatchWithoutRegardToCase)
{
    TAppSettings S;
    // Section and key names in unusual capitals must still reach their fields.
    LoadText(S, "[DRUCKER]\nname=Alpha\nADRESSE=01:02\n[druck]\nEnErGiE=1234\n[fenster]\nmaximiert=1\n");
    EXPECT_EQ(S.PrinterName, QStringLiteral("Alpha"));
    EXPECT_EQ(S.PrinterAddress, QStringLiteral("01:02"));
    EXPECT_EQ(S.Energy, 1234);
    EXPECT_TRUE(S.WinMaximized);

    // The rewrite updates those entries in place instead of adding a second
    // spelling of the same key.
    S.PrinterName = QStringLiteral("Beta");
    S.Energy = 456;
    // Saving after a case-insensitive load rewrites the existing lines in their original spelling.
    // The counts of exactly one show that no second line in the table's own spelling was added.
    S.Save();
    const QList<QByteArray> Lines = ContentLines(ReadTestFile(TAppSettings::IniFileName()));
    EXPECT_EQ(Lines.count("[DRUCKER]"), 1);
    EXPECT_EQ(Lines.count("name=Beta"), 1);
    EXPECT_EQ(Lines.count("EnErGiE=456"), 1);
    for (const QByteArray& Line : Lines) {
        EXPECT_FALSE(Line.startsWith("Name=")) << Line.constData();
        EXPECT_FALSE(Line.startsWith("Energie=")) << Line.constData();
        EXPECT_NE(Line, "[Drucker]");
    }
}

TEST_F(AppSettingsTest, SaveThenLoadGivesBackEveryField)
{
    // The object is const here, so Save must work on a const object.
    const TAppSettings Saved = NonDefaultSettings();
    Saved.Save();
    TAppSettings Loaded;
    Loaded.Load();
    ExpectSame(Loaded, Saved);
}

TEST_F(AppSettingsTest, FreshFileHoldsEveryKeyInTableOrder)
{
    TAppSettings S;
    S.PrinterName = QStringLiteral("Ö");
    // A fresh file lists sections Drucker, Druck, Editor, Fenster, with each key in a fixed order.
    // Booleans are written as 1 or 0, and the name set above appears as its UTF-8 bytes. The
    // comparison is exact, so a new key means a new entry in this list.
    S.Save();
    const QByteArray Text = ReadTestFile(TAppSettings::IniFileName());
    const QList<QByteArray> Expected = {
        "[Drucker]",   "Name=\xC3\x96",     "Adresse=",          "AutoVerbinden=1",
        "[Druck]",     "Protokoll=0",       "Energie=30000",     "Dichte=200",
        "Qualitaet=5", "Geschwindigkeit=10", "V5XDichte=93",     "Paketgroesse=180",
        "PauseMs=20",  "AutoTemperatur=1",  "VorschubMm=8",      "AbstandMm=4",
        "[Editor]",    "LetzteVorlage=",    "ZoomProzent=200",   "[Fenster]",
        "Links=-1",    "Oben=-1",           "Breite=1400",       "Hoehe=860",
        "Maximiert=0",
    };
    EXPECT_EQ(ContentLines(Text), Expected);
}

TEST_F(AppSettingsTest, RewriteKeepsUnknownEntriesCommentsAndKeyOrder)
{
    // The hand-written file has a comment, a blank line, sections out of the usual order, an
    // unknown section and key, a '#' comment and a value that contains '='.
    WriteTestFile(TAppSettings::IniFileName(),
                  "; von Hand angelegt\n"
                  "\n"
                  "[Fenster]\n"
                  "Hoehe=500\n"
                  "Farbe=blau\n"
                  "Links=3\n"
                  "[Zusatz]\n"
                  "Wert=1\n"
                  "Pfad=C:\\alt\\ä.txt\n"
                  "[Druck]\n"
                  "# Energie nicht anfassen\n"
                  "Energie=100\n"
                  "Unbekannt=x=y\n");
    TAppSettings S;
    S.Load();
    EXPECT_EQ(S.WinHeight, 500);
    EXPECT_EQ(S.WinLeft, 3);
    S.Energy = 200;
    S.Save();

    // After the rewrite the existing sections keep their places, and their unknown keys and
    // comments stay where they were. Energie changes in place from 100 to 200. Known keys the file
    // lacked follow the existing keys of their section in table order, as Oben, Breite and
    // Maximiert follow Links. Sections the file lacked, Drucker and Editor, are appended at the
    // end.
    const QList<QByteArray> Expected = {
        "; von Hand angelegt",
        "[Fenster]", "Hoehe=500", "Farbe=blau", "Links=3", "Oben=-1", "Breite=1400", "Maximiert=0",
        "[Zusatz]", "Wert=1", "Pfad=C:\\alt\\\xC3\xA4.txt",
        "[Druck]", "# Energie nicht anfassen", "Energie=200", "Unbekannt=x=y", "Protokoll=0", "Dichte=200",
        "Qualitaet=5", "Geschwindigkeit=10", "V5XDichte=93", "Paketgroesse=180", "PauseMs=20",
        "AutoTemperatur=1", "VorschubMm=8", "AbstandMm=4",
        "[Drucker]", "Name=", "Adresse=", "AutoVerbinden=1",
        "[Editor]", "LetzteVorlage=", "ZoomProzent=200",
    };
    EXPECT_EQ(ContentLines(ReadTestFile(TAppSettings::IniFileName())), Expected);
}

TEST_F(AppSettingsTest, ReadsUtf8WithAndWithoutByteOrderMarkAndKeepsTheChoice)
{
    // Both encodings must read the same two- and three-byte characters, and each save must keep
    // the input's choice of mark.
    for (const bool WithBom : {true, false}) {
        SCOPED_TRACE(WithBom ? "with BOM" : "without BOM");
        const QByteArray Body = "[Drucker]\nName=Drucker \xC3\xA4\xE2\x82\xAC\n[Druck]\nEnergie=4242\n";
        TAppSettings S;
        LoadText(S, WithBom ? kBom + Body : Body);
        EXPECT_EQ(S.PrinterName, QStringLiteral("Drucker ä€"));
        EXPECT_EQ(S.Energy, 4242);

        S.Save();
        const QByteArray Written = ReadTestFile(TAppSettings::IniFileName());
        EXPECT_EQ(Written.startsWith(kBom), WithBom);
        // Counting the mark catches a rewrite that adds it a second time in front of a body that
        // already had one.
        EXPECT_EQ(Written.count(kBom), WithBom ? 1 : 0);
        TAppSettings Again;
        Again.Load();
        EXPECT_EQ(Again.PrinterName, QStringLiteral("Drucker ä€"));
    }
}

TEST_F(AppSettingsTest, LineBreaksInTextCannotInjectKeys)
{
    // A printer name comes from the radio; it must not add or change keys.
    TAppSettings S;
    // The saved name carries a CR LF, a section header and a key. If written raw, it would set
    // Energie to 1 on the next load.
    S.PrinterName = QStringLiteral("Falle\r\n[Druck]\nEnergie=1");
    S.LastTemplate = QStringLiteral("/a\nb.pellwerk");
    S.Save();
    TAppSettings Loaded;
    Loaded.Load();
    EXPECT_EQ(Loaded.Energy, 30000);
    // Each line-break character becomes a space, so "\r\n" yields two spaces and the lone "\n"
    // one. Energy keeps its default of 30000.
    EXPECT_EQ(Loaded.PrinterName, QStringLiteral("Falle  [Druck] Energie=1"));
    EXPECT_EQ(Loaded.LastTemplate, QStringLiteral("/a b.pellwerk"));
}

TEST_F(AppSettingsTest, SaveIntoReadOnlyFolderRaisesAndKeepsTheOldFile)
{
    const QByteArray Old = "[Druck]\nEnergie=777\n[Eigenes]\nA=1\n";
    WriteTestFile(TAppSettings::IniFileName(), Old);
    // Listing the folder before the save lets the test show afterwards that a failed save left no
    // extra file behind.
    const QStringList Before = FolderEntries(TAppSettings::AppDir());
    TAppSettings S;
    S.Energy = 1;
    {
        ReadOnlyFolder Guard(TAppSettings::AppDir());
        // Where the folder cannot be made unwritable, for example for a user who may write anyway,
        // the test is skipped rather than passed.
        if (!Guard.Effective())
            GTEST_SKIP() << "the folder cannot be made read-only for this user";
        try {
            S.Save();
            ADD_FAILURE() << "Save into a read-only folder did not raise";
        } catch (const ESettingsError& E) {
            EXPECT_TRUE(E.Message().contains(QStringLiteral("kann nicht geschrieben werden")))
                << E.Message().toStdString();
        }
    }
    // These checks run after Guard has left scope, so the folder can be read again. The file must
    // still hold the old bytes exactly.
    EXPECT_EQ(ReadTestFile(TAppSettings::IniFileName()), Old);
    EXPECT_EQ(FolderEntries(TAppSettings::AppDir()), Before);
}

TEST_F(AppSettingsTest, SaveOnFullDiskRaisesAndKeepsTheOldFile)
{
    const QByteArray Old = "[Druck]\nEnergie=777\n";
    WriteTestFile(TAppSettings::IniFileName(), Old);
    const QString AppDir = TAppSettings::AppDir();
    const QString IniFileName = TAppSettings::IniFileName();
    TAppSettings S;
    S.Energy = 1;
    {
        // While Full is in scope, the save is expected to fail. Writing the Energy change into the
        // existing file still has to throw ESettingsError and leave the old text unchanged. Only
        // the settings file may remain in the folder.
        FileSizeLimit Full(32);
        EXPECT_THROW(S.SaveToFile(IniFileName), ESettingsError);
    }
    EXPECT_EQ(ReadTestFile(IniFileName), Old);
    EXPECT_EQ(FolderEntries(AppDir), QStringList{QStringLiteral("einstellungen.ini")});
}

TEST_F(AppSettingsTest, FolderInPlaceOfTheFileReadsAsEmptyAndRefusesToSave)
{
    // A directory sits at the settings path with content inside it.
    ASSERT_TRUE(QDir().mkpath(TAppSettings::IniFileName() + QStringLiteral("/inhalt")));
    TAppSettings S = NonDefaultSettings();
    // Load treats the directory as no file and leaves every non-default value in place.
    S.Load();
    ExpectSame(S, NonDefaultSettings());
    // Save refuses, and neither the directory nor its content is replaced or removed.
    EXPECT_THROW(S.Save(), ESettingsError);
    EXPECT_TRUE(QFileInfo(TAppSettings::IniFileName()).isDir());
    EXPECT_TRUE(QFileInfo::exists(TAppSettings::IniFileName() + QStringLiteral("/inhalt")));
}

// Values a hand-edited or hostile file may hold: each is read within the
// range the program can act on, and files that are no settings file at all
// (a FIFO that would block, a device that never ends, a giant file) read
// as empty at once and are never replaced by a save.
struct TBoundCase {
    const char* Name;
    // Make puts whatever the case needs at the settings path: a text file, a FIFO or a link.
    std::function<void(const QString& IniFileName)> Make;
    std::function<void(const TAppSettings&)> Check;
    // True when Save must throw and leave the path with the same kind and size as before the load.
    bool SaveRefused;
};

TEST_F(AppSettingsTest, ReadingIsBoundedWhateverTheFileHolds)
{
    // Turns a body into a Make step that writes it as an ordinary file.
    const auto Text = [](const char* Body) {
        return [Body](const QString& F) { WriteTestFile(F, Body); };
    };
    const std::vector<TBoundCase> Cases = {
        {"pause and feed beyond the dialog", Text("[Druck]\nPauseMs=65000\nVorschubMm=999999\nAbstandMm=5000\n"),
         [](const TAppSettings& S) {
             // 65000 ms clamps to 200. Feed and gap each clamp to 60 mm, so the feed becomes 60 ×
             // 8 = 480 lines.
             EXPECT_EQ(S.IntervalMs, 200);
             EXPECT_EQ(S.FeedMm, 60);
             EXPECT_EQ(S.GapMm, 60);
             EXPECT_EQ(S.Params().FeedLines, 480);
         },
         false},
        {"negative and absurd print values",
         Text("[Druck]\nPaketgroesse=-4\nV5XDichte=1000\nDichte=-1\nGeschwindigkeit=0\nAuftragMm=1\n"),
         [](const TAppSettings& S) {
             // Packet size has a floor of 20, V5X density a ceiling of 100, density a floor of 0
             // and speed a floor of 1. AuftragMm=1 is raised to a 10 mm job length.
             EXPECT_EQ(S.PacketSize, 20);
             EXPECT_EQ(S.V5XDensity, 100);
             EXPECT_EQ(S.Density, 0);
             EXPECT_EQ(S.Speed, 1);
             EXPECT_EQ(S.BatchJobMm, 10);
         },
         false},
        {"window and zoom", Text("[Fenster]\nBreite=50000\nHoehe=3\nLinks=99999\nOben=-8\n[Editor]\nZoomProzent=9\n"),
         [](const TAppSettings& S) {
             // Window sides and the left edge clamp to the class's own limits. A top of -8 is
             // kept, since edges may be negative, and zoom 9 rises to 25.
             EXPECT_EQ(S.WinWidth, TAppSettings::kMaxWinSide);
             EXPECT_EQ(S.WinHeight, TAppSettings::kMinWinSide);
             EXPECT_EQ(S.WinLeft, TAppSettings::kMaxWinEdge);
             EXPECT_EQ(S.WinTop, -8);
             EXPECT_EQ(S.ZoomPct, 25);
         },
         false},
        {"FIFO", [](const QString& F) { ASSERT_EQ(mkfifo(QFile::encodeName(F).constData(), 0600), 0); },
         ExpectDefaults, true},
        {"link to a device without end",
         [](const QString& F) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), F)); }, ExpectDefaults, true},
        {"a file far larger than any settings file",
         [](const QString& F) { WriteTestFile(F, "[Druck]\nEnergie=4000\n" + QByteArray(3 * 1024 * 1024, ';')); },
         ExpectDefaults, true},
    };
    for (const TBoundCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Ini = TAppSettings::IniFileName();
        // Removes whatever the previous case left, so Make starts from an empty path.
        QFile::remove(Ini);
        C.Make(Ini);
        // Captured before Load, so a save that replaced the FIFO, link or large file would show as
        // a change in kind or size.
        const QFileInfo Before(Ini);
        TAppSettings S;
        S.Load();
        C.Check(S);
        if (C.SaveRefused) {
            EXPECT_THROW(S.Save(), ESettingsError);
            const QFileInfo After(Ini);
            EXPECT_EQ(After.isSymLink(), Before.isSymLink());
            EXPECT_EQ(After.isFile(), Before.isFile());
            EXPECT_EQ(After.size(), Before.size());
        } else {
            // The clamped values are what a save writes back.
            S.Save();
            // Reloading must give back the clamped values, so clamping is stable across a save.
            TAppSettings Again;
            Again.Load();
            ExpectSame(Again, S);
        }
        // The next operation works: a sane file reads as usual.
        QFile::remove(Ini);
        // A normal file read right after each case shows that a bad file leaves no lasting effect
        // on later loads.
        WriteTestFile(Ini, "[Druck]\nEnergie=4321\n");
        TAppSettings Next;
        Next.Load();
        EXPECT_EQ(Next.Energy, 4321);
    }
}

struct TParamsCase {
    // Inputs as the settings hold them; the Want fields have the widths of the V5G parameters.
    int32_t Energy, Density, Quality, Speed, FeedMm;
    uint16_t WantEnergy;
    int32_t WantDensity;
    uint8_t WantQuality, WantSpeed;
    uint16_t WantFeed;
};

TEST(AppSettingsParams, ValuesAreClampedToWhatTheCommandsCarry)
{
    // Energy clamps to 0..65535 here, so -1 gives 0, unlike the file floor of 1000. Density passes
    // through, even negative. Quality clamps to 1..5, speed to 1..255, and the feed is FeedMm × 8
    // within 0..65535. Thus 8191 gives 65528, 8192 would be 65536 and stops at 65535, and
    // INT32_MAX saturates instead of wrapping.
    const TParamsCase Cases[] = {
        {30000, 200, 5, 10, 8, 30000, 200, 5, 10, 64},
        {70000, 200, 5, 10, 8, 65535, 200, 5, 10, 64},
        {-1, 200, 5, 10, 8, 0, 200, 5, 10, 64},
        {0, 0, 0, 0, 0, 0, 0, 1, 1, 0},
        {65535, 500, 9, 256, -3, 65535, 500, 5, 255, 0},
        {1, -40, 1, 255, 60, 1, -40, 1, 255, 480},
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, 0, INT32_MIN, 1, 1, 0},
        // The feed command carries 16 bits: the longest feed, not a wrapped one.
        {100, 100, 3, 3, 8191, 100, 100, 3, 3, 65528},
        {100, 100, 3, 3, 8192, 100, 100, 3, 3, 65535},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 65535, INT32_MAX, 5, 255, 65535},
    };
    for (const TParamsCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "Energy " << C.Energy << " Density " << C.Density << " Quality "
                                        << C.Quality << " Speed " << C.Speed << " FeedMm " << C.FeedMm);
        TAppSettings S;
        S.Energy = C.Energy;
        S.Density = C.Density;
        S.Quality = C.Quality;
        S.Speed = C.Speed;
        S.FeedMm = C.FeedMm;
        const TNbV5GParams P = S.Params();
        EXPECT_EQ(P.Energy, C.WantEnergy);
        EXPECT_EQ(P.Density, C.WantDensity);
        EXPECT_EQ(P.Quality, C.WantQuality);
        EXPECT_EQ(P.Speed, C.WantSpeed);
        EXPECT_EQ(P.FeedLines, C.WantFeed);
        // Only the numeric values come from the settings; TextMode stays at the default
        // parameters' value.
        EXPECT_EQ(P.TextMode, TNbV5GParams::Default().TextMode);
    }
}

} // namespace
