// Code elements through pellwerk-cli: rendered as the editor prints them,
// numbered per copy, and refused with the reason when the data is invalid.

#include "cli_fixture.h"
#include "code_decoder.h"

#include "model/label_doc.h"

#include <QFile>

namespace {

class CliCodes : public TCliFixture {
protected:
    // Saves a label with a single code element into Home and returns its path. The 240 rows per
    // label that Decoded is given below equal 8 + 224 + 8.
    QString WriteLabel(const QString& Name, TCodeType Type, const QString& Data)
    {
        TLabelDoc Doc;
        TLabelElement* E = Doc.Elements.Add(std::make_unique<TLabelElement>(ekCode));
        E->X = 8;
        E->Y = 8;
        E->W = 368;
        E->H = 224;
        E->CodeType = Type;
        E->Text = Data;
        const QString Path = HomePath(Name + QStringLiteral(".pellwerk"));
        Doc.SaveToFile(Path);
        return Path;
    }
};

TEST_F(CliCodes, RenderedCopiesMatchThePrinterRasterAndAreNumbered)
{
    const QString File = WriteLabel(QStringLiteral("fach"), ctQr, QStringLiteral("Fach {NR}"));
    const TCliResult R = Run({"render", File, "--copies", "3", "--gap-mm", "2", "-o", "fach.png"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    const TNbMonoImage Actual = ReadMonoPng(HomePath("fach.png"));
    // A gap of 2 mm is 16 dots.
    EXPECT_TRUE(SameRaster(Actual, ExpectedRaster(File, 3, 16)));
    // Each copy carries its own number, so its own pattern.
    EXPECT_FALSE(SameRaster(Actual, ExpectedRaster(File, 1, 16)));
}

TEST_F(CliCodes, InvalidCodeIsRefusedWithItsReasonAndNothingWritten)
{
    const QString File = WriteLabel(QStringLiteral("ean"), ctEan13, QStringLiteral("40063813339X"));
    const TCliResult R = Run({"render", File, "-o", "ean.png"});
    EXPECT_NE(R.ExitCode, 0);
    EXPECT_TRUE(R.Err.contains(QStringLiteral("Code ungültig: EAN-13 erlaubt nur Ziffern"))) << R.Err.toStdString();
    EXPECT_FALSE(QFile::exists(HomePath("ean.png")));
}

// The label rasters of a stack of Count labels of Rows rows each, without gaps.
std::vector<TNbMonoImage> SplitLabels(const TNbMonoImage& All, int Count, int Rows)
{
    std::vector<TNbMonoImage> Labels;
    for (int I = 0; I < Count; ++I) {
        TNbMonoImage M;
        M.Init(All.Width, Rows, 0);
        const auto From = All.Dots.begin() + static_cast<ptrdiff_t>(I) * Rows * All.Width;
        std::copy(From, From + static_cast<ptrdiff_t>(Rows) * All.Width, M.Dots.begin());
        Labels.push_back(std::move(M));
    }
    return Labels;
}

// The texts of all codes found, label by label in order.
QStringList Decoded(const TNbMonoImage& All, int Count, int Rows)
{
    QStringList Texts;
    for (const TNbMonoImage& M : SplitLabels(All, Count, Rows))
        for (const TDecodedCode& C : DecodeCodes(M))
            Texts << C.Text;
    return Texts;
}

TEST_F(CliCodes, RunningNumbersAndDatesInCodesScanAsComputed)
{
    const QString Asset = WriteLabel(QStringLiteral("inventar"), ctCode128, QStringLiteral("A{NR:0098}"));
    TCliResult R = Run({"render", Asset, "--copies", "3", "--gap-mm", "0", "-o", "inventar.png"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    // {NR:0098} counts from 98 and keeps four digits: A0098, A0099, A0100.
    EXPECT_EQ(Decoded(ReadMonoPng(HomePath("inventar.png")), 3, 240), (QStringList{"A0098", "A0099", "A0100"}));

    const QString Best =
        WriteLabel(QStringLiteral("mhd"), ctQr, QStringLiteral("MHD {DATUM+6M:MM/JJJJ} KW{KW} {DATUM+30:TT.MM.}"));
    // --now fixes the date 2026-08-31. Six months on gives 02/2027, the week is 36, and 30 days on
    // gives 30.09.
    R = Run({"render", Best, "--now", "2026-08-31 10:00", "-o", "mhd.png"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    EXPECT_EQ(Decoded(ReadMonoPng(HomePath("mhd.png")), 1, 240), (QStringList{"MHD 02/2027 KW36 30.09."}));
}

TEST_F(CliCodes, WithADataTableTheRunningNumberCountsEveryPrintedLabel)
{
    const QString File = WriteLabel(QStringLiteral("los"), ctCode128, QStringLiteral("{Los}-{NR:01}-{NR}"));
    QFile Csv(HomePath("lose.csv"));
    ASSERT_TRUE(Csv.open(QIODevice::WriteOnly));
    // Two records with two copies each make four labels.
    Csv.write("Los;NR:01\r\nX;nie\r\nY;nie\r\n");
    Csv.close();
    const TCliResult R = Run({"render", File, "--data", "lose.csv", "--copies", "2", "--gap-mm", "0", "-o", "lose.png"});
    ASSERT_EQ(R.ExitCode, 0) << R.Err.toStdString();
    // {NR} is the copy of the record, {NR:01} the place in the print; a
    // column named like the placeholder does not replace it.
    EXPECT_EQ(Decoded(ReadMonoPng(HomePath("lose.png")), 4, 240), (QStringList{"X-01-1", "X-02-2", "Y-03-1", "Y-04-2"}));
}

}  // namespace
