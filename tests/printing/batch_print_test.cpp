// A data merge printed from the editor's data panel: every record as its own
// label, in jobs one after another, through a simulated MXW01.
#include "print_fixture.h"

#include "ble/sim/testing/sim_faults.h"
#include "editor/data_panel.h"
#include "merge/data_table.h"
#include "model/builtin_templates.h"
#include "model/label_doc.h"
#include "model/mono_convert.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Address under which the simulated MXW01 is registered and which the settings name, so the window
// connects to it at start.
const char* const kMxwAddr = "C0:FF:EE:00:00:01";

void WriteText(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// A window connected to a simulated MXW01 whose settings cut batches into
// jobs of 60 mm, so every 30 mm label is a job of its own; a price label
// with fields and its data file beside it is open.
struct TMergeWindow {
    TPrintFixture F;
    std::shared_ptr<TSimMxwPrinter> Printer;
    QString LabelFile;
    QString DataFile;

    // Builds what every test here shares: the simulated printer, settings pointing at it, a
    // two-field price label saved with the CSV as its data file, and a window that has connected
    // and opened that label.
    explicit TMergeWindow(const QByteArray& Csv)
    {
        Printer = F.AddPrinter<TSimMxwPrinter>("MXW01", kMxwAddr);
        TPrintFixture::PrepareSettings([](TAppSettings& s) {
            s.PrinterName = QStringLiteral("MXW01");
            s.PrinterAddress = QString::fromLatin1(kMxwAddr);
            s.Protocol = 1;
            s.IntervalMs = 0;
        });
        TPrintFixture::SetJobLengthMm(60);

        const QDir dir(TAppSettings::TemplateDir());
        LabelFile = dir.filePath(QStringLiteral("Preis.pellwerk"));
        DataFile = dir.filePath(QStringLiteral("preise.csv"));
        WriteText(DataFile, Csv);
        TLabelDoc doc;
        doc.Name = QStringLiteral("Preis");
        AddTextElement(doc, 18, 18, 348, 60, QStringLiteral("{Artikel}"), 30, false, laCenter);
        AddTextElement(doc, 18, 90, 348, 110, QStringLiteral("{Preis} €"), 70, true, laCenter);
        // The label is saved, then linked to the data file and saved again, so the file the window
        // opens carries the link.
        doc.SaveToFile(LabelFile);
        doc.SetDataFilePath(DataFile);
        doc.SaveToFile(LabelFile);

        F.Create();
        EXPECT_TRUE(F.WaitConnected());
        F.Ble.WaitIdle();
        QTest::qWait(20);
        F.Form->OpenTemplate(LabelFile);
        // Status texts from connecting and opening are cleared, so a test checks only what its own
        // actions produce.
        F.Status3.clear();
    }

    TDataPanel& Panel() { return *F.Form->DataPanel(); }

    // What a batch of the given records should look like: each record rendered as copy 1, stacked
    // with a 32-dot gap.
    TNbMonoImage Expected(const std::vector<int>& Records) const
    {
        const TDataTable table = LoadDataTable(DataFile);
        std::vector<TNbMonoImage> labels;
        for (const int n : Records) {
            const TMergeRecord r = table.Record(n);
            labels.push_back(F.Form->Doc().RenderMono(1, &r));
        }
        return StackMonoImages(labels, 32);
    }

    // What the printer received: the rasters of all jobs so far, in order and stacked without
    // gaps, so one comparison checks the whole run.
    TNbMonoImage Printed() const
    {
        std::vector<TNbMonoImage> parts;
        for (const TSimV5XPrint& p : Printer->Prints())
            parts.push_back(p.Raster);
        return StackMonoImages(parts, 0);
    }
};

const QByteArray kThree = "Artikel;Preis\r\nÄpfel;2,49\r\nBirnen;1,99\r\nKäse;12,90\r\n";

// Stepping to record 2 updates the panel's counter, status bar 3 and the record the canvas
// renders. The first record's bitmap is kept to prove the canvas changed.
TEST(EditorBatch, ThePanelShowsEachRecordOnTheCanvas)
{
    TMergeWindow w(kThree);
    TDataPanel& p = w.Panel();
    EXPECT_EQ(p.RecordLabel()->text(), QStringLiteral("Datensatz 1 von 3"));
    EXPECT_FALSE(p.PrevButton()->isEnabled());
    const QImage first = w.F.Form->Doc().RenderBitmap(false, 1, p.CurrentRecord());
    QTest::mouseClick(p.NextButton(), Qt::LeftButton);
    EXPECT_EQ(p.RecordLabel()->text(), QStringLiteral("Datensatz 2 von 3"));
    EXPECT_EQ(w.F.Status(3), QStringLiteral("Datensatz 2 von 3"));
    ASSERT_NE(p.CurrentRecord(), nullptr);
    EXPECT_EQ(p.CurrentRecord()->Value(QStringLiteral("Artikel")), QStringLiteral("Birnen"));
    EXPECT_FALSE(w.F.Form->Doc().RenderBitmap(false, 1, p.CurrentRecord()) == first);
    EXPECT_TRUE(p.InfoLabel()->text().startsWith(QStringLiteral("preise.csv – 3 Datensätze, 2 Spalten")))
        << p.InfoLabel()->text().toStdString();
}

// With jobs cut at 60 mm, each 30 mm record is a job of its own, so three records give three
// prints that match the three rendered records.
TEST(EditorBatch, PrintSendsEveryChosenRecordAsItsOwnJob)
{
    TMergeWindow w(kThree);
    QTest::mouseClick(w.Panel().PrintButton(), Qt::LeftButton);
    ASSERT_TRUE(w.F.WaitJobDone());
    EXPECT_EQ(w.Printer->Prints().size(), 3u);
    EXPECT_TRUE(w.Printed().Dots == w.Expected({1, 2, 3}).Dots);
    EXPECT_EQ(w.F.Status(3), QStringLiteral("Fertig gedruckt."));
    // One progress for the batch: the second record's job runs from 33 %.
    EXPECT_FALSE(w.F.Status3.filter(QStringLiteral("Datensatz 2 von 3 – Drucke … 3")).isEmpty())
        << w.F.Status3.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(w.Panel().PrintButton()->text(), QStringLiteral("Drucken"));

    // A range prints only what it names, in its order.
    w.Panel().SetRange(QStringLiteral("3, 1"));
    QTest::mouseClick(w.Panel().PrintButton(), Qt::LeftButton);
    ASSERT_TRUE(w.F.WaitJobDone());
    ASSERT_EQ(w.Printer->Prints().size(), 5u);
    EXPECT_TRUE(w.Printer->Prints()[3].Raster.Dots == w.Expected({3}).Dots);
}

// The label uses {Preis` but the file has no such column. The panel names the problem, and neither
// the panel's print nor the toolbar's print sends a single start command.
TEST(EditorBatch, AnUnknownFieldRefusesToPrint)
{
    TMergeWindow w("Artikel;Gewicht\r\nÄpfel;1 kg\r\n");
    EXPECT_TRUE(w.Panel().InfoLabel()->text().contains(
        QStringLiteral("Unbekanntes Feld {Preis} – die Datei hat die Spalten: Artikel, Gewicht")));
    QTest::mouseClick(w.Panel().PrintButton(), Qt::LeftButton);
    EXPECT_FALSE(w.F.Form->IsPrinting());
    EXPECT_EQ(w.F.Dialogs.Shown.back(),
              QStringLiteral("error: Unbekanntes Feld {Preis} – die Datei hat die Spalten: Artikel, Gewicht"));
    // The toolbar's print of the shown record refuses the same way.
    w.F.Form->PrintLabel();
    EXPECT_FALSE(w.F.Form->IsPrinting());
    EXPECT_EQ(w.Printer->StartCommands(), 0);
}

TEST(EditorBatch, AFailureInTheSecondJobNamesTheRecordAndOffersToGoOn)
{
    TMergeWindow w(kThree);
    TSimFaults f;
    f.DropAfterBytes = 15000;  // within the second job (one job is 11550 bytes)
    SetFaults(*w.Printer, f);
    // The answer queued for the box that offers to continue is no. The range is still set to the
    // records left, 2-3, so a later print can resume there.
    w.F.Dialogs.YesNo.push_back(false);
    QTest::mouseClick(w.Panel().PrintButton(), Qt::LeftButton);
    ASSERT_TRUE(w.F.WaitJobDone());
    // Only record 1's job completed before the link dropped.
    EXPECT_EQ(w.Printer->Prints().size(), 1u);
    EXPECT_TRUE(w.F.Status(3).startsWith(QStringLiteral("Druck bei Datensatz 2 fehlgeschlagen: ")))
        << w.F.Status(3).toStdString();
    ASSERT_FALSE(w.F.Dialogs.Shown.isEmpty());
    EXPECT_TRUE(w.F.Dialogs.Shown.back().endsWith(QStringLiteral("\r\n\r\nAb Datensatz 2 fortsetzen?")))
        << w.F.Dialogs.Shown.back().toStdString();
    EXPECT_TRUE(w.Panel().RangeOption()->isChecked());
    EXPECT_EQ(w.Panel().RangeEdit()->text(), QStringLiteral("2-3"));
}

// With the data file removed and the label reopened, there is no record and the missing file is
// named. The label still takes edits: inserting a rectangle raises the element count from 2 to 3.
TEST(EditorBatch, AVanishedDataFileIsNamedAndTheLabelStaysEditable)
{
    TMergeWindow w(kThree);
    ASSERT_TRUE(QFile::remove(w.DataFile));
    w.F.Form->OpenTemplate(w.LabelFile);
    TDataPanel& p = w.Panel();
    EXPECT_EQ(p.InfoLabel()->text(), QStringLiteral("Die Datendatei \"%1\" wurde nicht gefunden").arg(w.DataFile));
    EXPECT_EQ(p.CurrentRecord(), nullptr);
    EXPECT_EQ(p.RecordLabel()->text(), QStringLiteral("kein Datensatz"));
    EXPECT_EQ(w.F.Form->Doc().Elements.Count(), 2);
    w.F.Form->InsertRect();
    EXPECT_EQ(w.F.Form->Doc().Elements.Count(), 3);

    // Back again and changed: one click reads it.
    WriteText(w.DataFile, "Artikel;Preis\r\nTee;4,50\r\n");
    // Reload reads the recreated file and its single new record.
    QTest::mouseClick(p.ReloadButton(), Qt::LeftButton);
    EXPECT_EQ(p.RecordLabel()->text(), QStringLiteral("Datensatz 1 von 1"));
    EXPECT_EQ(p.CurrentRecord()->Value(QStringLiteral("Artikel")), QStringLiteral("Tee"));
}

// Choosing another CSV through the panel stores just its file name, marks the document modified
// and shows its 2 records. Undo restores preise.csv and its 3 records.
TEST(EditorBatch, ChoosingADataFileIsAnEditThatUndoTakesBack)
{
    TMergeWindow w(kThree);
    const QString other = QDir(TAppSettings::TemplateDir()).filePath(QStringLiteral("andere.csv"));
    WriteText(other, "Artikel;Preis\r\nTee;4,50\r\nKaffee;6,90\r\n");
    w.F.Dialogs.Files.push_back(other);
    QTest::mouseClick(w.Panel().ChooseButton(), Qt::LeftButton);
    EXPECT_EQ(w.F.Form->Doc().DataFile, QStringLiteral("andere.csv"));
    EXPECT_TRUE(w.F.Form->Doc().Modified);
    EXPECT_EQ(w.Panel().RecordLabel()->text(), QStringLiteral("Datensatz 1 von 2"));
    w.F.Form->Undo();
    EXPECT_EQ(w.F.Form->Doc().DataFile, QStringLiteral("preise.csv"));
    EXPECT_EQ(w.Panel().RecordLabel()->text(), QStringLiteral("Datensatz 1 von 3"));
}

}  // namespace

namespace {

// A new label has no data file. At 1000 mm a copy is 8000 rows, so nine copies with 32-row gaps
// make 72256 rows. They go out as nine prints, one per copy; their stacked rasters match the
// rendered copies and each row count equals its raster height.
TEST(EditorBatch, CopiesTooLongForOneV5XJobGoOutAsSeveralJobs)
{
    TMergeWindow w(kThree);
    w.F.Form->NewLabel();
    ASSERT_TRUE(w.F.Form->Doc().DataFile.isEmpty());
    w.F.Form->Doc().LengthMm = 1000;
    AddTextElement(w.F.Form->Doc(), 10, 10, 300, 100, QStringLiteral("Nr. {NR}"), 60, true, laCenter);
    w.F.Form->CopiesBox()->setValue(9);  // 9 * 8000 + 8 * 32 = 72256 rows
    w.F.Form->PrintLabel();
    ASSERT_TRUE(w.F.WaitJobDone());
    const std::vector<TSimV5XPrint> prints = w.Printer->Prints();
    ASSERT_EQ(prints.size(), 9u);
    std::vector<TNbMonoImage> copies;
    for (int n = 1; n <= 9; ++n)
        copies.push_back(w.F.Form->Doc().RenderMono(n));
    EXPECT_TRUE(w.Printed().Dots == StackMonoImages(copies, 32).Dots);
    for (const TSimV5XPrint& p : prints)
        EXPECT_EQ(p.Rows, p.Raster.Height);
    EXPECT_EQ(w.F.Status(3), QStringLiteral("Fertig gedruckt."));
}

}  // namespace
