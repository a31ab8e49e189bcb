// One print path: the same label printed through the editor's print command
// and through pellwerk-cli print reaches a simulated MX10 as the same rasters
// in the same jobs — numbered copies in one job, and merged records cut into
// jobs by the job length of the settings — and both are what the label's
// copies and records look like, drawn one by one and laid out by hand.
#include "print_fixture.h"

#include "cli/cli_run.h"
#include "editor/data_panel.h"
#include "model/builtin_templates.h"
#include "merge/data_table.h"
#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

const char* const kAddr = "C0:FF:EE:00:00:10";

enum class TFrontEnd { Editor, Cli };

constexpr int kGapRows = 32;  // the settings' 4 mm

struct TCase {
    const char* Name;
    bool Records;  // the label's data file: every record, else numbered copies
    int Copies;
    // The labels of each job as (record, copy); record 0: no data.
    std::vector<std::vector<std::pair<int, int>>> Jobs;
};

// The jobs by hand: each label drawn on its own, gaps between them and
// before every job after the first.
std::vector<TNbMonoImage> Expected(const TCase& C, const QString& Label)
{
    TLabelDoc doc;
    doc.LoadFromFile(Label);
    std::optional<TDataTable> table;
    if (C.Records)
        table = LoadDataTable(doc.DataFilePath());
    std::vector<TNbMonoImage> jobs;
    for (size_t j = 0; j < C.Jobs.size(); ++j) {
        std::vector<TNbMonoImage> labels;
        if (j > 0) {
            TNbMonoImage none;
            none.Width = 384;
            labels.push_back(none);
        }
        for (const auto& [record, copy] : C.Jobs[j]) {
            std::optional<TMergeRecord> r;
            if (record > 0)
                r = table->Record(record);
            labels.push_back(doc.RenderMono(copy, r ? &*r : nullptr));
        }
        jobs.push_back(StackMonoImages(labels, kGapRows));
    }
    return jobs;
}

// Jobs of at most 70 mm: two 30 mm labels and their gap fit one job.
void PrepareSettings()
{
    TPrintFixture::PrepareSettings([](TAppSettings& s) {
        s.PrinterName = QStringLiteral("MX10");
        s.PrinterAddress = QString::fromLatin1(kAddr);
        s.IntervalMs = 0;
        s.PacketSize = 512;
    });
    QFile ini(TAppSettings::IniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    QByteArray text = ini.readAll();
    const qsizetype at = text.indexOf("[Druck]");
    ASSERT_GE(at, 0);
    text.insert(text.indexOf('\n', at) + 1, "AuftragMm=70\n");
    ini.resize(0);
    ini.write(text);
}

// A 30 mm label with its number and, with Records, its data file's fields.
QString WriteLabel(bool Records)
{
    const QDir dir(TAppSettings::TemplateDir());
    const QString file = dir.filePath(QStringLiteral("Gleich.pellwerk"));
    TLabelDoc doc;
    doc.Name = QStringLiteral("Gleich");
    doc.LengthMm = 30;
    AddTextElement(doc, 18, 18, 348, 60, Records ? QStringLiteral("{Artikel} {NR}") : QStringLiteral("Nr. {NR}"), 30,
                   false, laCenter);
    AddTextElement(doc, 18, 90, 348, 110, Records ? QStringLiteral("{Preis} €") : QStringLiteral("{NR}"), 70, true,
                   laCenter);
    if (Records) {
        const QString data = dir.filePath(QStringLiteral("preise.csv"));
        QFile f(data);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Artikel;Preis\r\nÄpfel;2,49\r\nBirnen;1,99\r\nKäse;12,90\r\n");
        f.close();
        doc.SetDataFilePath(data);
    }
    doc.SaveToFile(file);
    return file;
}

std::vector<TSimV5GPrint> PrintWithEditor(const TCase& C, const QString& Label)
{
    TPrintFixture F;
    auto printer = F.AddPrinter<TSimMxPrinter>("MX10", kAddr);
    F.Create();
    EXPECT_TRUE(F.WaitConnected());
    F.Ble.WaitIdle();
    F.Form->OpenTemplate(Label);
    F.Form->CopiesBox()->setValue(C.Copies);
    if (C.Records)
        QTest::mouseClick(F.Form->DataPanel()->PrintButton(), Qt::LeftButton);
    else
        F.Form->PrintLabel();
    EXPECT_TRUE(F.WaitJobDone());
    EXPECT_EQ(F.Status(3), QStringLiteral("Fertig gedruckt."));
    return printer->Prints();
}

std::vector<TSimV5GPrint> PrintWithCli(const TCase& C, const QString& Label)
{
    TSimBleManager ble;
    auto printer = std::make_shared<TSimMxPrinter>("MX10", kAddr);
    ble.AddPrinter(printer);
    std::ostringstream out;
    std::ostringstream err;
    TCliStreams streams{out, err, false};
    streams.Ble = &ble;
    const int code =
        RunCli({QStringLiteral("print"), Label, QStringLiteral("--copies"), QString::number(C.Copies)}, streams);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(err.str().find("Fertig gedruckt."), std::string::npos) << err.str();
    return printer->Prints();
}

class SamePrint : public ::testing::TestWithParam<TFrontEnd> {};

TEST_P(SamePrint, EveryFrontEndSendsTheSameJobs)
{
    const TCase cases[] = {
        // All copies in one job, whatever the job length.
        {"Kopien", false, 3, {{{0, 1}, {0, 2}, {0, 3}}}},
        // 3 records × 2 copies of 240 rows: two labels and their gap fit 560 rows.
        {"Datensätze", true, 2, {{{1, 1}, {1, 2}}, {{2, 1}, {2, 2}}, {{3, 1}, {3, 2}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PrepareSettings();
        const QString label = WriteLabel(c.Records);
        const std::vector<TNbMonoImage> expected = Expected(c, label);
        const std::vector<TSimV5GPrint> printed =
            GetParam() == TFrontEnd::Editor ? PrintWithEditor(c, label) : PrintWithCli(c, label);
        ASSERT_EQ(printed.size(), expected.size());
        for (size_t j = 0; j < printed.size(); ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(printed[j].Raster.Height, expected[j].Height);
            EXPECT_TRUE(printed[j].Raster.Dots == expected[j].Dots);
            // Only the last job feeds the paper out: the settings' 8 mm.
            EXPECT_EQ(printed[j].FeedLines, j + 1 == printed.size() ? 64 : 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, SamePrint, ::testing::Values(TFrontEnd::Editor, TFrontEnd::Cli),
                         [](const ::testing::TestParamInfo<TFrontEnd>& I) {
                             return I.param == TFrontEnd::Editor ? std::string("Editor") : std::string("Cli");
                         });

} // namespace
