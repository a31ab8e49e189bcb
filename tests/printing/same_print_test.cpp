// One print path: what a front end takes — a label with numbered copies or
// merged records through the editor's print command and pellwerk-cli print,
// a two-page PDF through the CUPS backend — reaches a simulated MX10 as the
// jobs laid out by hand: each label or page drawn on its own, the gap
// between them and before every job after the first, whole labels cut into
// jobs by the job length, the paper fed only after the last job.
#include "print_fixture.h"

#include "cli/cli_run.h"
#include "cups/cups_backend.h"
#include "cups_fixture.h"
#include "model/picture_label.h"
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
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

const char* const kAddr = "C0:FF:EE:00:00:10";

enum class TFrontEnd { Editor, Cli, Cups };

constexpr int kGapRows = 32;  // the settings' 4 mm

struct TCase {
    const char* Name;
    bool Records;  // the label's data file: every record, else numbered copies
    int Copies;
    // The labels of each job as (record, copy); record 0: no data.
    std::vector<std::vector<std::pair<int, int>>> Jobs;
};

// Jobs of whole rasters, GapRows apart, with the gap before every job after the first.
std::vector<TNbMonoImage> LaidOut(const std::vector<std::vector<TNbMonoImage>>& Jobs)
{
    std::vector<TNbMonoImage> out;
    for (size_t j = 0; j < Jobs.size(); ++j) {
        std::vector<TNbMonoImage> parts;
        if (j > 0) {
            TNbMonoImage none;
            none.Width = 384;
            parts.push_back(none);
        }
        parts.insert(parts.end(), Jobs[j].begin(), Jobs[j].end());
        out.push_back(StackMonoImages(parts, kGapRows));
    }
    return out;
}

void ExpectJobs(const std::vector<TSimV5GPrint>& Printed, const std::vector<TNbMonoImage>& Expected)
{
    ASSERT_EQ(Printed.size(), Expected.size());
    for (size_t j = 0; j < Printed.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(Printed[j].Raster.Height, Expected[j].Height);
        EXPECT_TRUE(Printed[j].Raster.Dots == Expected[j].Dots);
        // Only the last job feeds the paper out: the settings' 8 mm.
        EXPECT_EQ(Printed[j].FeedLines, j + 1 == Printed.size() ? 64 : 0);
    }
}

// The jobs by hand: each label drawn on its own, gaps between them and
// before every job after the first.
std::vector<TNbMonoImage> Expected(const TCase& C, const QString& Label)
{
    TLabelDoc doc;
    doc.LoadFromFile(Label);
    std::optional<TDataTable> table;
    if (C.Records)
        table = LoadDataTable(doc.DataFilePath());
    std::vector<std::vector<TNbMonoImage>> jobs;
    for (const auto& job : C.Jobs) {
        jobs.emplace_back();
        for (const auto& [record, copy] : job) {
            std::optional<TMergeRecord> r;
            if (record > 0)
                r = table->Record(record);
            jobs.back().push_back(doc.RenderMono(copy, r ? &*r : nullptr));
        }
    }
    return LaidOut(jobs);
}

void PrepareSettings()
{
    TPrintFixture::PrepareSettings([](TAppSettings& s) {
        s.PrinterName = QStringLiteral("MX10");
        s.PrinterAddress = QString::fromLatin1(kAddr);
        s.IntervalMs = 0;
        s.PacketSize = 512;
    });
    TPrintFixture::SetJobLengthMm(70);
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

// Two copies of a document of two 400 mm pages through a print queue: the
// queue's own job length (one metre) takes two pages a job.
void PrintDocumentWithCups()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("zwei-seiten.pdf"));
    WriteTestPdf(pdf, {QSizeF(48, 400), QSizeF(48, 400)});
    std::vector<TNbMonoImage> pages;
    for (int page = 1; page <= 2; ++page) {
        TPictureLabelOptions o;
        o.Page = page;
        o.Fit = pfWidth;
        pages.push_back(BuildPictureLabel(pdf, o)->RenderMono(1));
    }
    const std::vector<TNbMonoImage> expected = LaidOut({{pages[0], pages[1]}, {pages[0], pages[1]}});

    TSimBleManager ble;
    auto printer = std::make_shared<TSimMxPrinter>("MX10", kAddr);
    ble.AddPrinter(printer);
    TCupsBackendEnv env;
    env.DeviceUri = QStringLiteral("pellwerk://C0-FF-EE-00-00-10?protocol=v5g&name=MX10&packet=512&pause=0");
    env.Ble = &ble;
    std::ostringstream out;
    ::testing::internal::CaptureStderr();
    const int code = RunCupsBackend({"7", "tester", "Dokument", "2", "", pdf}, env, out);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, kCupsBackendOk) << messages;
    EXPECT_NE(messages.find("INFO: Fertig gedruckt."), std::string::npos) << messages;
    ExpectJobs(printer->Prints(), expected);
}

class SamePrint : public ::testing::TestWithParam<TFrontEnd> {};

TEST_P(SamePrint, EveryFrontEndSendsTheJobsOfThePlan)
{
    if (GetParam() == TFrontEnd::Cups) {
        PrintDocumentWithCups();
        return;
    }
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
        ExpectJobs(GetParam() == TFrontEnd::Editor ? PrintWithEditor(c, label) : PrintWithCli(c, label),
                   Expected(c, label));
    }
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, SamePrint, ::testing::Values(TFrontEnd::Editor, TFrontEnd::Cli, TFrontEnd::Cups),
                         [](const ::testing::TestParamInfo<TFrontEnd>& I) {
                             switch (I.param) {
                             case TFrontEnd::Editor:
                                 return std::string("Editor");
                             case TFrontEnd::Cli:
                                 return std::string("Cli");
                             default:
                                 return std::string("Cups");
                             }
                         });

} // namespace
