// The queue's PPD and the reading of a job's options back from it.
#include "cups/cups_ppd.h"
#include "cups/cups_options.h"
#include "settings/app_settings.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The PPD is built from the fixture's Settings, so a test that changes Settings before writing the
// PPD changes the queue's defaults.
class TCupsPpdTest : public ::testing::Test {
protected:
    QString WritePpd(TPrintProtocol Protocol)
    {
        const QString path = Dir.filePath(QStringLiteral("queue.ppd"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CupsPpd(Settings, Protocol, QStringLiteral("MX10")));
        return path;
    }

    TCupsJobChoices Choices(TPrintProtocol Protocol, const QString& JobOptions)
    {
        // CupsJobChoices gets fresh default settings, so any value that differs from them can only
        // come from the PPD's marked choices.
        return CupsJobChoices(CupsMarkedChoices(WritePpd(Protocol), JobOptions), TAppSettings(), Protocol);
    }

    QTemporaryDir Dir;
    TAppSettings Settings;
};

TEST_F(TCupsPpdTest, CupsOwnCheckerAcceptsBothProtocolsPpds)
{
    // Runs cupstestppd on each protocol's PPD with -W none so only errors count; exit code 0 means
    // the PPD passed.
    const QString checker = QStandardPaths::findExecutable(QStringLiteral("cupstestppd"));
    ASSERT_FALSE(checker.isEmpty()) << "cupstestppd (cups-client) is missing";
    for (TPrintProtocol protocol : {TPrintProtocol::V5G, TPrintProtocol::V5X}) {
        QProcess p;
        p.start(checker, {QStringLiteral("-W"), QStringLiteral("none"), WritePpd(protocol)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    }
}

TEST_F(TCupsPpdTest, DefaultsAreTheSettingsValuesEvenWhenNoStockChoice)
{
    Settings.GapMm = 7;
    Settings.FeedMm = 13;
    Settings.Energy = 12345;
    Settings.Density = 80;
    // With no job options, the choices are the PPD's defaults as written from Settings, even
    // though 12345 and 80 need not be among the values the PPD offers.
    const TCupsJobChoices c =
        CupsJobChoices(CupsMarkedChoices(WritePpd(TPrintProtocol::V5G), QString()), TAppSettings(), TPrintProtocol::V5G);
    EXPECT_EQ(c.GapMm, 7);
    EXPECT_EQ(c.FeedMm, 13);
    EXPECT_EQ(c.Energy, 12345);
    EXPECT_EQ(c.Density, 80);
    EXPECT_FALSE(c.LengthMm.has_value());  // continuous
    EXPECT_FALSE(c.Dither);
    EXPECT_TRUE(c.TurnWide);

    // The V5X PPD takes its density default from V5XDensity, not from Density.
    Settings.V5XDensity = 55;
    EXPECT_EQ(Choices(TPrintProtocol::V5X, QString()).Density, 55);
}

TEST_F(TCupsPpdTest, JobOptionsOverTheDefaults)
{
    struct TCase {
        const char* Options;
        std::optional<int> LengthMm;
        bool Dither;
        bool TurnWide;
        int GapMm;
    };
    // GapMm 4 is the gap from the default settings when no option sets it. Sizes in points convert
    // to millimetres: 283.46 × 25.4 / 72 = 100.0 mm.
    const TCase cases[] = {
        {"PageSize=48x100mm", 100, false, true, 4},
        {"media=48x20mm PellwerkDither=Photo", 20, true, true, 4},
        {"PageSize=Custom.48x120mm PellwerkWide=Shrink", 120, false, false, 4},
        {"PageSize=Custom.136.06x283.46", 100, false, true, 4},  // points, as dialogs send them
        {"PageSize=Continuous PellwerkGap=15", std::nullopt, false, true, 15},
        {"PageSize=A4", std::nullopt, false, true, 4},  // not offered: the default stays
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Options);
        const TCupsJobChoices c = Choices(TPrintProtocol::V5G, QString::fromLatin1(k.Options));
        EXPECT_EQ(c.LengthMm, k.LengthMm);
        EXPECT_EQ(c.Dither, k.Dither);
        EXPECT_EQ(c.TurnWide, k.TurnWide);
        EXPECT_EQ(c.GapMm, k.GapMm);
    }
}

TEST_F(TCupsPpdTest, PageSizesAndValuesOutsideThePaperAreRefused)
{
    // Refused: lengths of 10, 1001, 5 and 2000 mm, a named size such as Letter, and an empty size.
    for (const char* size : {"48x10mm", "48x1001mm", "Custom.48x5mm", "custom_x_48x2000mm", "Letter", ""})
        EXPECT_THROW(CupsPageLengthMm(QString::fromLatin1(size)), std::runtime_error) << size;
    // Inch sizes are rounded to whole millimetres: 2 in is 50.8 mm, read as 51.
    EXPECT_EQ(CupsPageLengthMm(QStringLiteral("custom_etikett_48x2in")), 51);
    // Option values outside their range, such as an Energy of 99 or an unknown dither name, throw.
    EXPECT_THROW(CupsJobChoices({{QStringLiteral("PellwerkEnergy"), QStringLiteral("99")}}, TAppSettings(),
                                TPrintProtocol::V5G),
                 std::runtime_error);
    EXPECT_THROW(CupsJobChoices({{QStringLiteral("PellwerkDither"), QStringLiteral("Bunt")}}, TAppSettings(),
                                TPrintProtocol::V5G),
                 std::runtime_error);
    // A PPD path that doesn't exist throws as well.
    EXPECT_THROW(CupsMarkedChoices(Dir.filePath(QStringLiteral("fehlt.ppd")), QString()), std::runtime_error);
}

TEST_F(TCupsPpdTest, PrintValuesTakeTheJobsChoices)
{
    TCupsJobChoices c;
    c.Energy = 20000;
    c.Density = 40;
    c.FeedMm = 2;
    c.GapMm = 6;
    const TPrintValues g = CupsPrintValues(TAppSettings(), TPrintProtocol::V5G, c);
    EXPECT_EQ(g.Settings.Energy, 20000);
    EXPECT_EQ(g.Settings.Density, 40);
    // A 6 mm gap at 8 dots per mm is 48 dots.
    EXPECT_EQ(g.GapDots(), 48);
    const TPrintValues x = CupsPrintValues(TAppSettings(), TPrintProtocol::V5X, c);
    // For V5X, the job's Density comes back as the V5X density percentage.
    EXPECT_EQ(x.V5XDensityPercent(), 40);
    EXPECT_EQ(x.Protocol, TPrintProtocol::V5X);
}

} // namespace
