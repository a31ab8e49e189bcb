// A job's document as labels, and labels cut into jobs of whole labels.
#include "cups_fixture.h"
#include "cups/cups_pages.h"
#include "printjob/batch_plan.h"
#include "printjob/job_render.h"
#include "document_fixtures.h"
#include "model/label_doc.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, and the helpers write into it under fixed names, so a
// second call replaces the file from the first.
class TCupsPagesTest : public ::testing::Test {
protected:
    QString Pdf(const std::vector<QSizeF>& Pages)
    {
        const QString path = Dir.filePath(QStringLiteral("dokument.pdf"));
        WriteTestPdf(path, Pages);
        return path;
    }
    // Writes the bytes unchanged so a test can give the reader empty, cut-off or locked files; the
    // file closes when f goes out of scope at the return, before the caller opens the path.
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
    TCupsDocument doc(pdf, c);
    ASSERT_EQ(doc.PageCount(), 2);
    for (int page : {1, 2}) {
        const TNbMonoImage label = doc.Render(page);
        EXPECT_EQ(label.Width, 384);
        // Laid out before drawing, to the row.
        EXPECT_EQ(label.Height, doc.PageRows(page));
    }
    // The paper is 384 dots across for 48 mm, so 8 dots per mm: a 30 mm page gives 240 rows and a
    // 60 mm page gives 480.
    EXPECT_EQ(doc.PageRows(1), 240);
    EXPECT_EQ(doc.PageRows(2), 480);
    // A chosen length overrides the page's own: 100 mm × 8 = 800 rows.
    c.LengthMm = 100;
    EXPECT_EQ(TCupsDocument(pdf, c).Render(1).Height, 800);
    EXPECT_THROW(doc.PageRows(3), std::out_of_range);
}

TEST_F(TCupsPagesTest, AWidePageIsTurnedOrShrunkAsChosen)
{
    const QString pdf = Pdf({QSizeF(100, 48)});
    TCupsJobChoices c;
    c.TurnWide = true;
    TCupsDocument turned(pdf, c);
    // Turned, the 100 mm width becomes the label's length: 100 × 8 = 800 rows.
    const std::unique_ptr<TLabelDoc> label = turned.PageLabel(1);
    EXPECT_TRUE(label->Landscape);
    EXPECT_EQ(label->LengthMm, 100);
    EXPECT_EQ(turned.PageRows(1), 800);
    EXPECT_EQ(turned.Render(1).Height, 800);

    c.TurnWide = false;
    // Shrunk instead, the page stays upright and takes far fewer rows than the 800 of its turned
    // form.
    TCupsDocument shrunk(pdf, c);
    EXPECT_FALSE(shrunk.PageLabel(1)->Landscape);
    EXPECT_EQ(shrunk.PageRows(1), 24 * 8);  // 48 mm of height at 48/100 of the size
    EXPECT_EQ(shrunk.Render(1).Height, 24 * 8);
}

TEST_F(TCupsPagesTest, DocumentsThatCannotBePrintedRaise)
{
    const TCupsJobChoices c;
    // An empty file, a PDF cut off after its header and an encrypted PDF each make the constructor
    // throw.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("%PDF-1.7\nabgeschnitten"), EncryptedPdf()})
        EXPECT_THROW(TCupsDocument(File(bytes), c), std::exception) << bytes.left(20).toStdString();
}

TEST(CupsPlanTest, JobsOfWholeLabelsWithinTheLength)
{
    // Heights are label rows, Gap the blank rows between labels, Max the length a job keeps within
    // where it can, and Hard a length no job may pass; Jobs holds the expected label count and
    // rows of each job.
    struct TCase {
        std::vector<int32_t> Heights;
        int32_t Gap;
        int64_t Max;
        int64_t Hard;
        std::vector<std::pair<size_t, int64_t>> Jobs;  // count, rows
    };
    // First case: 3 × 100 + 2 × 10 = 320 rows fit one job. Second: a third label would make 1220
    // rows, over 1000, so it starts a new job of 10 + 400. Last: three labels would be 90000 rows,
    // within Max but over Hard, so only two go together.
    const TCase cases[] = {
        {{100, 100, 100}, 10, 1000, 0, {{3, 320}}},
        {{400, 400, 400}, 10, 1000, 0, {{2, 810}, {1, 410}}},    // the gap leads the second job
        {{2000, 100}, 0, 1000, 0, {{1, 2000}, {1, 100}}},        // longer than a job: alone
        {{30000, 30000, 30000}, 0, 100000, 65535, {{2, 60000}, {1, 30000}}},
    };
    for (const TCase& k : cases) {
        const std::vector<TJobSlice> jobs = TBatchPlan::Pages(k.Heights, 1, k.Gap, k.Max, k.Hard).Jobs();
        ASSERT_EQ(jobs.size(), k.Jobs.size());
        size_t first = 0;
        for (size_t j = 0; j < jobs.size(); ++j) {
            // Jobs follow one another without overlap: each starts where the previous one's labels
            // ended.
            EXPECT_EQ(jobs[j].First, first);
            EXPECT_EQ(jobs[j].Count, k.Jobs[j].first);
            EXPECT_EQ(jobs[j].Rows, k.Jobs[j].second);
            first += jobs[j].Count;
        }
    }
    // A single label longer than Hard can't be placed even alone, so planning throws.
    EXPECT_THROW(TBatchPlan::Pages({70000}, 1, 0, 8000, 65535), std::runtime_error);
}

TEST(CupsPlanTest, SliceRastersJoinToTheWholePrint)
{
    std::vector<TNbMonoImage> labels(3);
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i].Init(8, 5 + static_cast<int32_t>(i), 0);
        labels[i].SetDot(static_cast<int32_t>(i), 0, 1);
    }
    // Pages count from 1 and the labels vector from 0.
    const auto label = [&](const TBatchItem& Item) { return labels.at(static_cast<size_t>(Item.Page - 1)); };
    // Jobs of at most 10 rows: the first page alone, the two others together.
    const TBatchPlan plan = TBatchPlan::Pages({5, 6, 7}, 1, 3, 10);
    // At most 10 rows: page 1 plus a gap and page 2 would be 14 rows, and page 2's job (3 + 6 = 9)
    // can't take page 3 (9 + 3 + 7 = 19), so each page gets its own job.
    ASSERT_EQ(plan.Jobs().size(), 3u);
    const TBatchPlan wide = TBatchPlan::Pages({5, 6, 7}, 1, 3, 100);
    EXPECT_EQ(RenderJob(plan, 0, label).Height, 5);
    const TNbMonoImage second = RenderJob(plan, 1, label);
    EXPECT_EQ(second.Height, 3 + 6);
    // Page 2's dot at row 0 lands just below the job's leading gap of 3 rows.
    EXPECT_EQ(second.GetDot(1, 3), 1);
    const TNbMonoImage all = RenderJob(wide, 0, label);
    EXPECT_EQ(all.Height, 5 + 3 + 6 + 3 + 7);
    // In the single wide job, page 3 starts after 5 + 3 + 6 + 3 = 17 rows, where its dot in column
    // 2 must be.
    EXPECT_EQ(all.GetDot(2, 5 + 3 + 6 + 3), 1);
    // Job indices run from 0, so index 3 is past the three jobs.
    EXPECT_THROW(RenderJob(plan, 3, label), std::runtime_error);
}

} // namespace
