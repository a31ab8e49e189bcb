// The written text form, Base64, and saving and loading label files.

#include "model/base64.h"
#include "model/label_doc.h"
#include "model/model_error.h"
#include "model/picture_io.h"

#include "model_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Every escape case, a code unit 0 and a lone surrogate (kept as they are).
const QString kTricky = QStringLiteral("a\"b\\c/d\b\t\n\f\r") + QChar(0) + QChar(0x01) + QChar(0x1F)
                        + QChar(0x7F) + QStringLiteral("äé€😀") + QChar(0xDC00);
const QByteArray kTrickyWritten = QByteArray(R"(a\"b\\c\/d\b\t\n\f\r\u0000\u0001\u001F)") + '\x7F'
                                  + R"(\u00E4\u00E9\u20AC\uD83D\uDE00\uDC00)";

// Moves the document's fields away from their defaults and adds a text element and an image
// element. The image element keeps its default placement and style, so the expected text below
// also pins those defaults.
void FillEveryField(TLabelDoc& Doc)
{
    Doc.Name = kTricky;
    Doc.LengthMm = 42;
    Doc.Landscape = true;
    Doc.BgPreset = bpDotted;
    Doc.BgMode = bmStretch;
    Doc.BgDither = false;
    Doc.BgLighten = 35;
    Doc.SetBgPng(QByteArray("\xFF\xFF\xFF\xFB\xEF", 5));  // Base64 with slashes and a fill character

    TLabelElement* T = Doc.Elements.Add(std::make_unique<TLabelElement>(ekText));
    T->X = -5;
    T->Y = 7;
    T->W = 100;
    T->H = 40;
    T->Text = QStringLiteral("Zeile1\r\nZeile2 \"q\"");
    T->FontName = QStringLiteral("Liberation Sans");
    T->FontSize = 20;
    T->Bold = true;
    T->Underline = true;
    T->Align = laRight;
    T->Inverted = true;
    T->KeepAspect = false;

    // A single zero byte as the picture, which is written as "AA==".
    Doc.Elements.Add(std::make_unique<TLabelElement>(ekImage))->SetImagePng(QByteArray(1, '\0'));
}

TEST(LabelText, ExactWrittenForm)
{
    TLabelDoc Empty;
    // The key order is fixed. A document without a background picture writes no "bgImage" key at
    // all.
    EXPECT_EQ(Empty.ToJSONString(),
              QStringLiteral(R"({"format":"MirvoPellwerk","version":1,"name":"Neues Etikett","lengthMm":30,)"
                             R"("landscape":false,"bgPreset":0,"bgMode":1,"bgDither":true,"bgLighten":0,)"
                             R"("elements":[]})"));

    TLabelDoc Doc;
    FillEveryField(Doc);
    const QByteArray Expected =
        R"({"format":"MirvoPellwerk","version":1,"name":")" + kTrickyWritten
        + R"(","lengthMm":42,"landscape":true,"bgPreset":4,"bgMode":2,"bgDither":false,"bgLighten":35,)"
          R"("bgImage":"\/\/\/\/++8=","elements":[)"
          R"({"kind":0,"x":-5,"y":7,"w":100,"h":40,"text":"Zeile1\r\nZeile2 \"q\"","font":"Liberation Sans",)"
          R"("size":20,"bold":true,"italic":false,"underline":true,"align":2,"inverted":true,"lineWidth":3,)"
          R"("filled":false,"dither":true,"keepAspect":false},)"
          R"({"kind":1,"x":16,"y":16,"w":120,"h":60,"text":"","font":"Arial","size":32,"bold":false,)"
          R"("italic":false,"underline":false,"align":1,"inverted":false,"lineWidth":3,"filled":false,)"
          R"("dither":true,"keepAspect":true,"image":"AA=="}]})";
    // Every non-ASCII character is escaped, so the UTF-8 bytes read as Latin-1 give the same
    // string as ToJSONString.
    EXPECT_EQ(Doc.ToJSONUtf8(), Expected);
    EXPECT_EQ(Doc.ToJSONString(), QString::fromLatin1(Expected));

    // and it reads back unchanged
    TLabelDoc Back;
    // Reading back and writing again must reproduce the same bytes. Any field that reading drops
    // or alters would show up here.
    Back.FromJSONString(Doc.ToJSONString());
    EXPECT_EQ(Back.Name, kTricky);
    EXPECT_EQ(Back.BgPng(), Doc.BgPng());
    ASSERT_EQ(Back.Elements.Count(), 2);
    EXPECT_EQ(Back.Elements[0]->Text, Doc.Elements[0]->Text);
    EXPECT_EQ(Back.ToJSONUtf8(), Expected);
}

TEST(LabelText, Base64MatchesTheStandardForEveryTailLength)
{
    QByteArray Bytes;
    // Lengths 0..11 hit each remainder mod 3 several times, so no padding, "==" and "=" are all
    // checked. The appended byte varies per step: N = 1 adds 0xFF - 37 = 0xDA.
    for (int N = 0; N < 12; ++N) {
        EXPECT_EQ(BytesToBase64(Bytes), Bytes.toBase64()) << N;
        EXPECT_EQ(Base64ToBytes(Bytes.toBase64()), Bytes) << N;
        Bytes.append(char(0xFF - 37 * N));
    }
    EXPECT_EQ(BytesToBase64(QByteArray("\xFF\xFF\xFF\xFB\xEF", 5)), QByteArray("////++8="));
    // Line breaks and other foreign characters in hand-edited files are skipped.
    EXPECT_EQ(Base64ToBytes(QStringView(u"AA EC\r\n/w==")), QByteArray("\x00\x01\x02\xff", 4));
    // The standard alphabet is used: '/' and '+' decode as themselves, not as a URL-safe variant.
    EXPECT_EQ(Base64ToBytes(QStringView(u"////++8=")), QByteArray("\xFF\xFF\xFF\xFB\xEF", 5));
}

// Optional keys are placed at fixed spots: the background tone after "bgLighten", "fitText" or the
// element tone after "keepAspect", and "numberOffset" after "elements". The tone {0, 0,
// dmDiffusion} equals TPictureTone{}, so it counts as unset.
TEST(LabelText, NewMembersAreWrittenOnlyWhenSetAndReadBack)
{
    TLabelDoc Doc;
    Doc.BgTone = TPictureTone{-20, 35, dmOrdered};
    Doc.NumberOffset = 41;
    TLabelElement* T = Doc.Elements.Add(std::make_unique<TLabelElement>(ekText));
    T->FitText = true;
    TLabelElement* P = Doc.Elements.Add(std::make_unique<TLabelElement>(ekImage));
    P->Tone = TPictureTone{15, -100, dmAtkinson};
    TLabelElement* Plain = Doc.Elements.Add(std::make_unique<TLabelElement>(ekImage));
    Plain->Tone = TPictureTone{0, 0, dmDiffusion};

    const QByteArray Text = Doc.ToJSONUtf8();
    // dmOrdered is written as 2 here, and dmAtkinson as 1 (see the next checks).
    EXPECT_TRUE(Text.contains(R"("bgLighten":0,"bgBrightness":-20,"bgContrast":35,"bgDitherMethod":2,"elements")"));
    EXPECT_TRUE(Text.endsWith(R"(],"numberOffset":41})"));
    EXPECT_TRUE(Text.contains(R"("keepAspect":true,"fitText":true},)"));
    EXPECT_TRUE(Text.contains(R"("keepAspect":true,"brightness":15,"contrast":-100,"ditherMethod":1},)"));
    EXPECT_TRUE(Text.endsWith(R"("keepAspect":true}],"numberOffset":41})"));  // nothing for the plain picture

    TLabelDoc Back;
    Back.FromJSONString(QString::fromLatin1(Text));
    EXPECT_EQ(Back.BgTone, Doc.BgTone);
    EXPECT_EQ(Back.NumberOffset, 41);
    EXPECT_TRUE(Back.Elements[0]->FitText);
    EXPECT_EQ(Back.Elements[1]->Tone, P->Tone);
    EXPECT_EQ(Back.Elements[2]->Tone, TPictureTone{});
    EXPECT_EQ(Back.ToJSONUtf8(), Text);
    // Clone carries the tone along.
    EXPECT_EQ(Back.Elements[1]->Clone()->Tone, P->Tone);

    // Values beyond their ranges are brought into them.
    Back.FromJSONString(QStringLiteral(R"({"bgBrightness":300,"bgContrast":-101,"bgDitherMethod":7,"numberOffset":-4,)"
                                       R"("elements":[{"kind":1,"brightness":-1000,"ditherMethod":-1,"fitText":1}]})"));
    // Brightness and contrast are clamped to -100..100, 7 clamps to dmOrdered, and a negative
    // numberOffset becomes 0. For the element, -1000 becomes -100, ditherMethod -1 becomes
    // dmDiffusion, and the missing contrast stays 0.
    EXPECT_EQ(Back.BgTone, (TPictureTone{100, -100, dmOrdered}));
    EXPECT_EQ(Back.NumberOffset, 0);
    EXPECT_EQ(Back.Elements[0]->Tone, (TPictureTone{-100, 0, dmDiffusion}));
}

using LabelFiles = TModelFileTest;

// A save writes the file, takes over its path as FileName and clears Modified.
TEST_F(LabelFiles, SaveAndLoadReproduceEveryFieldByteForByte)
{
    TLabelDoc Doc;
    FillEveryField(Doc);
    Doc.SetBgPng(BitmapToPng(NoisyPicture(50, 30, 1)));
    Doc.Elements[1]->SetImagePng(BitmapToPng(NoisyPicture(17, 23, 2)));
    Doc.Modified = true;

    Doc.SaveToFile(Path("one.pellwerk"));
    EXPECT_EQ(Doc.FileName, Path("one.pellwerk"));
    EXPECT_FALSE(Doc.Modified);
    const QByteArray Saved = ReadBytes(Path("one.pellwerk"));
    // The file starts with the UTF-8 byte order mark EF BB BF. The rest must be exactly the JSON
    // and all ASCII.
    ASSERT_TRUE(Saved.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(Saved.mid(3), Doc.ToJSONUtf8());
    EXPECT_TRUE(std::all_of(Saved.begin() + 3, Saved.end(), [](char C) { return uchar(C) < 0x80; }));

    TLabelDoc Back;
    // Set first, so the test shows that loading clears it.
    Back.Modified = true;
    Back.LoadFromFile(Path("one.pellwerk"));
    EXPECT_EQ(Back.Name, kTricky);  // from the file's "name", not the file name
    EXPECT_EQ(Back.FileName, Path("one.pellwerk"));
    EXPECT_FALSE(Back.Modified);
    EXPECT_EQ(Back.BgPng(), Doc.BgPng());
    EXPECT_EQ(Back.Elements[1]->ImagePng(), Doc.Elements[1]->ImagePng());
    // The PNG round trip keeps the pixels exactly.
    EXPECT_EQ(Back.BgImage(), NoisyPicture(50, 30, 1));

    Back.SaveToFile(Path("two.pellwerk"));
    // Saving a loaded document gives the first file byte for byte.
    EXPECT_EQ(ReadBytes(Path("two.pellwerk")), Saved);
}

// A file with raw UTF-8, spaces, CRLF line ends and no byte order mark must load to the same
// document as its escaped, marked counterpart. The two are compared through their written forms.
TEST_F(LabelFiles, ForeignFileWithoutMarkWithWhitespaceAndPlainUtf8)
{
    WriteBytes(Path("plain.pellwerk"),
               QStringLiteral("{\n  \"name\" : \"Käse/Brot 😀\",\r\n  \"lengthMm\" : 44,\n"
                              "  \"elements\" : [ { \"kind\" : 2, \"text\" : \"ü\" } ]\n}\n")
                   .toUtf8());
    WriteBytes(Path("marked.pellwerk"),
               QByteArray("\xEF\xBB\xBF") + R"({"name":"K\u00E4se\/Brot \uD83D\uDE00","lengthMm":44,)"
                   + R"("elements":[{"kind":2,"text":"\u00FC"}]})");
    TLabelDoc A, B;
    A.LoadFromFile(Path("plain.pellwerk"));
    B.LoadFromFile(Path("marked.pellwerk"));
    EXPECT_EQ(A.Name, QStringLiteral("Käse/Brot 😀"));
    EXPECT_EQ(A.LengthMm, 44);
    ASSERT_EQ(A.Elements.Count(), 1);
    EXPECT_EQ(A.Elements[0]->Text, QStringLiteral("ü"));
    EXPECT_EQ(A.ToJSONUtf8(), B.ToJSONUtf8());
}

// If "name" is missing or not a string, the file name without its last extension is used:
// "my.label.pellwerk" gives "my.label", and a name without a dot stays whole. A string "name" wins
// over the file name.
TEST_F(LabelFiles, NameComesFromTheFileWhenTheTextHasNone)
{
    const struct {
        const char* File;
        const char* Text;
        const char* Name;
    } Cases[] = {
        {"my.label.pellwerk", "{}", "my.label"},
        {"Preis.pellwerk", R"({"name":5})", "Preis"},
        {"noext", "{}", "noext"},
        {"Preis.pellwerk", R"({"name":"Drinnen"})", "Drinnen"},
    };
    for (const auto& C : Cases) {
        WriteBytes(Path(C.File), QByteArray(C.Text));
        TLabelDoc Doc;
        Doc.LoadFromFile(Path(C.File));
        EXPECT_EQ(Doc.Name, QString::fromUtf8(C.Name)) << C.File;
    }
}

// A JSON array, a missing file and a folder each throw with the message shown; a folder reports
// the same "not found" text as a missing file. The document must keep every field afterwards, so
// the file has to be read and checked completely before anything is replaced.
TEST_F(LabelFiles, FailedLoadChangesNothing)
{
    WriteBytes(Path("broken.pellwerk"), QByteArray("\xEF\xBB\xBF[1,2]"));
    QDir(Dir.path()).mkdir(QStringLiteral("folder.pellwerk"));
    TLabelDoc Doc;
    Doc.Name = QStringLiteral("Offen");
    Doc.FileName = QStringLiteral("/da/offen.pellwerk");
    Doc.Modified = true;
    Doc.Elements.Add(std::make_unique<TLabelElement>(ekRect));

    EXPECT_EQ(ErrorOf([&] { Doc.LoadFromFile(Path("broken.pellwerk")); }),
              QStringLiteral("Keine gültige Etikettendatei"));
    EXPECT_EQ(ErrorOf([&] { Doc.LoadFromFile(Path("missing.pellwerk")); }),
              QStringLiteral("Die Datei \"%1\" wurde nicht gefunden").arg(Path("missing.pellwerk")));
    EXPECT_EQ(ErrorOf([&] { Doc.LoadFromFile(Path("folder.pellwerk")); }),
              QStringLiteral("Die Datei \"%1\" wurde nicht gefunden").arg(Path("folder.pellwerk")));
    EXPECT_EQ(Doc.Name, QStringLiteral("Offen"));
    EXPECT_EQ(Doc.FileName, QStringLiteral("/da/offen.pellwerk"));
    EXPECT_TRUE(Doc.Modified);
    EXPECT_EQ(Doc.Elements.Count(), 1);
}

// Makes every write beyond MaxBytes fail as on a full disk, for this process.
class TFileSizeLimit {
public:
    // Lowers the soft RLIMIT_FSIZE and keeps the hard limit from FOld. SIGXFSZ is ignored because
    // its default action ends the process; with it ignored, the oversized write returns an error
    // instead.
    explicit TFileSizeLimit(rlim_t MaxBytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit L = FOld;
        L.rlim_cur = MaxBytes;
        setrlimit(RLIMIT_FSIZE, &L);
    }
    // Restores the old limit and signal handler so later tests write normally.
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

// Sets up an existing file saved from a document named "Alt", and a document "Neu" with a noisy 64
// x 64 background so that its text is large. FileName and Modified hold values that a successful
// save would change, so the checks can tell whether the save touched them.
class SaveFailure : public LabelFiles {
protected:
    void SetUp() override
    {
        TLabelDoc Old;
        Old.Name = QStringLiteral("Alt");
        Old.SaveToFile(Path("label.pellwerk"));
        OldBytes = ReadBytes(Path("label.pellwerk"));

        Doc.Name = QStringLiteral("Neu");
        Doc.SetBgPng(BitmapToPng(NoisyPicture(64, 64, 5)));
        Doc.FileName = QStringLiteral("/vorher.pellwerk");
        Doc.Modified = true;
    }

    void ExpectOldFileAndDocumentUnchanged()
    {
        EXPECT_EQ(ReadBytes(Path("label.pellwerk")), OldBytes);
        // QDir::Hidden also lists dot-files, so a hidden temporary file would be caught as well.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("label.pellwerk")});  // no temporary left behind
        EXPECT_EQ(Doc.FileName, QStringLiteral("/vorher.pellwerk"));
        EXPECT_TRUE(Doc.Modified);
    }

    TLabelDoc Doc;
    QByteArray OldBytes;
};

TEST_F(SaveFailure, FullDiskKeepsTheOldFile)
{
    // The text must exceed twice the 4096-byte limit, so the write fails partway through instead
    // of fitting.
    ASSERT_GT(Doc.ToJSONUtf8().size(), 8192);
    {
        // Scoped so the limit is lifted before the checks read and list the folder.
        const TFileSizeLimit Limit(4096);
        EXPECT_EQ(ErrorOf([&] { Doc.SaveToFile(Path("label.pellwerk")); }),
                  QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden").arg(Path("label.pellwerk")));
    }
    ExpectOldFileAndDocumentUnchanged();
}

TEST_F(SaveFailure, ReadOnlyFolderKeepsTheOldFile)
{
    // Root bypasses the folder's permission bits, so the save would not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    // Without write permission no file can be created or renamed in the folder. The permission is
    // given back before the checks and before QTemporaryDir removes the folder.
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_THROW(Doc.SaveToFile(Path("label.pellwerk")), EModelError);
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ExpectOldFileAndDocumentUnchanged();
}

TEST_F(SaveFailure, MissingFolder)
{
    // The folder "nowhere" does not exist. The old file at the other path must still be untouched.
    EXPECT_THROW(Doc.SaveToFile(Path("nowhere/label.pellwerk")), EModelError);
    ExpectOldFileAndDocumentUnchanged();
}

}  // namespace
