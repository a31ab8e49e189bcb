// The print command: every copy rendered with its number, the copies stacked
// into one raster with blank gaps, sent as one job in the protocol of the
// settings; progress and result in the status line. Also the test label of
// the printer setup dialog.
#include "ble/head_note.h"
#include "ble/nimbo_ble.h"
#include "controls/modern_button.h"
#include "editor/data_panel.h"
#include "editor/dialogs.h"
#include "editor/label_main_form.h"
#include "printing/print_controller.h"
#include "model/label_doc.h"
#include "model/builtin_templates.h"
#include "merge/data_table.h"
#include "merge/field_check.h"
#include "merge/merge_error.h"
#include "model/code_layout.h"
#include "model/model_error.h"
#include "model/mono_convert.h"
#include "model/numbering.h"
#include "printjob/job_render.h"
#include "printjob/print_events.h"
#include "printjob/print_target.h"
#include "settings/app_settings.h"

#include <QSpinBox>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

void TPrintController::PrintLabel()
{
    // A running job ignores the command; no need to render for nothing.
    if (FPrinting)
        return;
    const int copies = std::max(FForm.CopiesBox()->value(), 1);
    // With a data file, the record on the canvas is what is printed, and a
    // field without a column stops the print as it would stop the batch.
    const TMergeRecord* record = FForm.DataPanel() ? FForm.DataPanel()->CurrentRecord() : nullptr;
    if (record) {
        try {
            CheckFields(FForm.Doc(), *FForm.DataPanel()->Table());
        } catch (const EMergeError& e) {
            SetStatus(3, QStringLiteral("Fehler: ") + e.Message());
            Dialogs().ShowError(&FForm, e.Message());
            return;
        }
    }
    // A V5X job announces its rows in 16 bits: a longer print would reach
    // the printer with a wrong row count, so it goes out as a batch of jobs.
    const TPrintValues values = PrintValuesOf(Settings());
    if (NeedsSplit(FForm.Doc(), copies, values.GapDots(), values.HardLimitRows())) {
        PrintRecords(record ? std::vector<int>{record->Number} : std::vector<int>{});
        return;
    }
    try {
        // A code that cannot be drawn for some copy ({NR} may make a number
        // too long) is named in the status line, and nothing is sent.
        for (int n = 1; n <= copies; ++n)
            CheckCodesPrintable(FForm.Doc(), n);
    } catch (const EModelError& e) {
        SetStatus(3, e.Message());
        return;
    }
    const QString what = QStringLiteral("\"") + FForm.Doc().Name + QStringLiteral("\" (%1×)").arg(copies);
    SendToPrinter(RenderCopies(FForm.Doc(), copies, values.GapDots(), record), what);
    FNumberedLabels = FPrinting ? copies : 0;
}

void TPrintController::SendToPrinter(const TNbMonoImage& Mono, const QString& What)
{
    if (!BeginSending(What))
        return;
    try {
        StartPrinterJob(Mono, true);
    } catch (const std::exception& e) {
        SendingRefused(QString::fromUtf8(e.what()));
    }
}

bool TPrintController::BeginSending(const QString& What)
{
    if (FPrinting)
        return false;
    if (!FConnected) {
        // The job is dropped either way; it does not start by itself later.
        if (Dialogs().AskYesNo(
                &FForm, QStringLiteral("Es ist kein Drucker verbunden.\r\nDrucker jetzt suchen und verbinden?")))
            ShowPrinterDialog();
        return false;
    }
    ApplyPrinterSettings();
    FPrinting = true;
    FForm.PrintButton()->setEnabled(false);
    SetStatus(3, QStringLiteral("Sende ") + What + QStringLiteral(" …"));
    return true;
}

void TPrintController::StartPrinterJob(const TNbMonoImage& Mono, bool FeedAfter)
{
    StartRasterJob(*FPrinter, Mono, PrintValuesOf(Settings()), FeedAfter);
}

void TPrintController::SendingRefused(const QString& Msg)
{
    FPrinting = false;
    FForm.PrintButton()->setEnabled(true);
    SetStatus(3, QStringLiteral("Fehler: ") + Msg);
}

void TPrintController::PrinterProgress(TNimboBle*, int32_t Sent, int32_t Total)
{
    if (Total <= 0 || !FPrinting)
        return;
    if (FBatch) {
        BatchProgress(Sent, Total);
        return;
    }
    const int64_t pct = static_cast<int64_t>(Sent) * 100 / Total;
    SetStatus(3, QStringLiteral("Drucke … %1 %").arg(pct));
}

void TPrintController::PrinterHead(TNimboBle*, const TNbHeadNote& Note)
{
    // The cool-down and energy notes of a job concern the user.
    SetStatus(3, QString::fromStdString(HeadNoteText(Note)));
}

void TPrintController::PrinterPrintDone(TNimboBle*, bool Success, const std::string& Msg)
{
    if (FBatch) {
        BatchJobDone(Success, QString::fromUtf8(Msg));
        return;
    }
    FPrinting = false;
    FForm.PrintButton()->setEnabled(true);
    const QString msg = QString::fromUtf8(Msg);
    if (Success) {
        SetStatus(3, QStringLiteral("Fertig gedruckt."));
        OfferContinueNumbering();
        return;
    }
    FNumberedLabels = 0;
    SetStatus(3, PrintFailedText(msg));
    Dialogs().ShowError(&FForm, QStringLiteral("Druck fehlgeschlagen:\r\n") + msg + QStringLiteral("\r\n") +
                                  QStringLiteral("\r\n") +
                                  QStringLiteral("Ist der Drucker noch eingeschaltet und in Reichweite?"));
}

void TPrintController::OfferContinueNumbering()
{
    const int64_t printed = std::exchange(FNumberedLabels, 0);
    const QString question = ContinueNumberingQuestion(FForm.Doc(), printed);
    if (question.isEmpty() || !Dialogs().AskYesNo(&FForm, question))
        return;
    FForm.PushUndo();
    ContinueNumbering(FForm.Doc(), printed);
    FForm.DocChanged();
}

void TPrintController::TestPrint(QObject*)
{
    TLabelDoc doc;
    doc.LengthMm = 20;
    doc.BgPreset = bpFrame;
    AddTextElement(doc, 8, 10, 368, 80, QStringLiteral("Testdruck OK"), 52, true, laCenter);
    AddTextElement(doc, 8, 96, 368, 50, QStringLiteral("{DATUM}  {ZEIT}"), 30, false, laCenter);
    FNumberedLabels = 0;
    SendToPrinter(doc.RenderMono(1), QStringLiteral("Testdruck"));
}
