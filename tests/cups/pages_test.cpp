// A job's document as labels, and labels cut into jobs of whole labels.
#include "cups_fixture.h"
#include "cups/cups_pages.h"
#include "document_fixtures.h"
#include "model/label_doc.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TCupsPagesTest : public ::testing::Test {
protected:
    QString Pdf(const std::vector<QSizeF>& Pages)
    {
        const QString path = Dir.filePath(QStringLiteral("dokument.pdf"));
        WriteTestPdf(path, Pages);
        return path;
    }
    QString File(const QByteArray& Bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("anders.pdf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }
    QTemporaryDir Dir;
};

TEST_F(TCupsPagesTest, EveryPageIsOneLabelAcrossThePaper)
{
    // A 48 × 30 mm page is wider than long but made for the paper: not turned.
    const QString pdf = Pdf({QSizeF(48, 30), QSizeF(48, 60)});
    TCupsJobChoices c;
    const std::vector<TNbMonoImage> labels = CupsRenderPages(pdf, c);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].Width, 384);
    EXPECT_EQ(labels[0].Height, 240);
    EXPECT_EQ(labels[1].Height, 480);
    c.LengthMm = 100;
    EXPECT_EQ(CupsRenderPages(pdf, c)[0].Height, 800);
}

TEST_F(TCupsPagesTest, AWidePageIsTurnedOrShrunkAsChosen)
{
    const QString pdf = Pdf({QSizeF(100, 48)});
    TCupsJobChoices c;
    c.TurnWide = true;
    const std::unique_ptr<TLabelDoc> turned = CupsPageLabel(pdf, 1, c);
    EXPECT_TRUE(turned->Landscape);
    EXPECT_EQ(turned->LengthMm, 100);
    EXPECT_EQ(CupsRenderPages(pdf, c)[0].Height, 800);

    c.TurnWide = false;
    const std::unique_ptr<TLabelDoc> shrunk = CupsPageLabel(pdf, 1, c);
    EXPECT_FALSE(shrunk->Landscape);
    EXPECT_EQ(shrunk->LengthMm, 24);  // 48 mm of height at 48/100 of the size
}

TEST_F(TCupsPagesTest, DocumentsThatCannotBePrintedRaise)
{
    const TCupsJobChoices c;
    for (const QByteArray& bytes : {QByteArray(), QByteArray("%PDF-1.7\nabgeschnitten"), EncryptedPdf()})
        EXPECT_THROW(CupsRenderPages(File(bytes), c), std::exception) << bytes.left(20).toStdString();
}

TEST(CupsPlanTest, JobsOfWholeLabelsWithinTheLength)
{
    struct TCase {
        std::vector<int32_t> Heights;
        int32_t Gap;
        int64_t Max;
        int64_t Hard;
        std::vector<std::pair<size_t, int64_t>> Jobs;  // count, rows
    };
    const TCase cases[] = {
        {{100, 100, 100}, 10, 1000, 0, {{3, 320}}},
        {{400, 400, 400}, 10, 1000, 0, {{2, 810}, {1, 410}}},    // the gap leads the second job
        {{2000, 100}, 0, 1000, 0, {{1, 2000}, {1, 100}}},        // longer than a job: alone
        {{30000, 30000, 30000}, 0, 100000, 65535, {{2, 60000}, {1, 30000}}},
    };
    for (const TCase& k : cases) {
        const std::vector<TCupsJobSlice> jobs = CupsPlanJobs(k.Heights, k.Gap, k.Max, k.Hard);
        ASSERT_EQ(jobs.size(), k.Jobs.size());
        size_t first = 0;
        for (size_t j = 0; j < jobs.size(); ++j) {
            EXPECT_EQ(jobs[j].First, first);
            EXPECT_EQ(jobs[j].Count, k.Jobs[j].first);
            EXPECT_EQ(jobs[j].Rows, k.Jobs[j].second);
            first += jobs[j].Count;
        }
    }
    EXPECT_THROW(CupsPlanJobs({70000}, 0, 8000, 65535), std::runtime_error);
}

TEST(CupsPlanTest, SliceRastersJoinToTheWholePrint)
{
    std::vector<TNbMonoImage> labels(3);
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i].Init(8, 5 + static_cast<int32_t>(i), 0);
        labels[i].SetDot(static_cast<int32_t>(i), 0, 1);
    }
    const TNbMonoImage second = CupsSliceRaster(labels, {1, 2, 0}, 3, true);
    EXPECT_EQ(second.Height, 3 + 6 + 3 + 7);
    EXPECT_EQ(second.GetDot(1, 3), 1);
    EXPECT_EQ(second.GetDot(2, 3 + 6 + 3), 1);
    EXPECT_EQ(CupsSliceRaster(labels, {0, 1, 0}, 3, false).Height, 5);
    EXPECT_THROW(CupsSliceRaster(labels, {2, 2, 0}, 3, false), std::out_of_range);
}

} // namespace
