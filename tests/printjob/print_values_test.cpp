// The values every front end prints with: one job length rule, the protocol
// of the settings, the V5X density within what its command carries.
#include "printjob/batch_plan.h"
#include "printjob/print_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

TEST(PrintValues, OneJobLengthRuleForEveryFrontEnd)
{
    struct TCase {
        int SettingsMm;
        std::optional<int> OverrideMm;  // --job-mm, a queue's option
        int64_t Rows;
    };
    const TCase cases[] = {
        {1000, std::nullopt, 8000},
        {60, std::nullopt, 480},
        {1000, 60, 480},      // the print's own value wins
        {60, 2000, 16000},
        {3, std::nullopt, 80},  // kept within 10 mm …
        {20000, std::nullopt, 65528},  // … and what a V5X job can announce
        {1000, 99999, 65528},
    };
    for (const TCase& c : cases) {
        TPrintValues v;
        v.Settings.BatchJobMm = c.SettingsMm;
        v.JobMm = c.OverrideMm;
        EXPECT_EQ(v.JobRows(), c.Rows) << c.SettingsMm;
        EXPECT_LE(v.JobRows(), NbV5XMaxRows);
    }
}

TEST(PrintValues, TheSettingsProtocolAndDensity)
{
    TAppSettings s;
    for (const auto& [stored, protocol] : {std::pair{0, TPrintProtocol::V5G}, std::pair{1, TPrintProtocol::V5X},
                                           std::pair{7, TPrintProtocol::V5G}}) {
        s.Protocol = stored;
        EXPECT_EQ(ProtocolOf(s), protocol) << stored;
        EXPECT_EQ(PrintValuesOf(s).HardLimitRows(), protocol == TPrintProtocol::V5X ? NbV5XMaxRows : 0);
    }
    SetProtocol(s, TPrintProtocol::V5X);
    EXPECT_EQ(s.Protocol, 1);
    s.V5XDensity = 300;
    EXPECT_EQ(PrintValuesOf(s).V5XDensityPercent(), 100);
    s.V5XDensity = -5;
    EXPECT_EQ(PrintValuesOf(s).V5XDensityPercent(), 0);
    EXPECT_EQ(ProtocolOfModel(QStringLiteral(" mxw01")), TPrintProtocol::V5X);
    EXPECT_EQ(ProtocolOfModel(QStringLiteral("MX10")), TPrintProtocol::V5G);
}

TEST(PrintValues, PagesAndLabelsArePlannedByTheSameRule)
{
    // Three 240-row items, 32 rows apart, in jobs of at most 560 rows: the
    // same jobs whether they are copies of a label or pages of a document.
    const TBatchPlan labels({}, 3, 240, 32, 560);
    const TBatchPlan pages = TBatchPlan::Pages({240, 240, 240}, 1, 32, 560);
    ASSERT_EQ(labels.Jobs().size(), 2u);
    ASSERT_EQ(pages.Jobs().size(), 2u);
    for (size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(labels.Jobs()[j].First, pages.Jobs()[j].First);
        EXPECT_EQ(labels.Jobs()[j].Count, pages.Jobs()[j].Count);
        EXPECT_EQ(labels.Jobs()[j].Rows, pages.Jobs()[j].Rows);
    }
    EXPECT_EQ(labels.Jobs()[1].Rows, 32 + 240);
    EXPECT_TRUE(labels.Jobs()[1].LeadingGap);
    // Only the item kind names what is too long.
    EXPECT_THROW(TBatchPlan({1}, 1, 70000, 0, 80000, NbV5XMaxRows), std::runtime_error);
    try {
        (void)TBatchPlan::Pages({100, 70000}, 1, 0, 80000, NbV5XMaxRows);
        ADD_FAILURE() << "a page too long for the printer was planned";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Seite 2 ist zu lang für einen Druckauftrag dieses Druckers");
    }
}

} // namespace
