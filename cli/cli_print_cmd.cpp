// print and text: a label, or plain text in the built-in pixel font, through
// the printer link to a real or a virtual printer.
#include "ble/nimbo_ble.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_error.h"
#include "cli/cli_label.h"
#include "cli/cli_picture_label.h"
#include "cli/cli_merge.h"
#include "cli/cli_print_values.h"
#include "cli/cli_printer_target.h"
#include "printjob/batch_run.h"
#include "printjob/job_render.h"
#include "printjob/printer_session.h"
#include "lineprinter/line_printer.h"
#include "model/label_doc.h"

#include <QFile>

#include <iostream>
#include <iterator>

namespace {

constexpr int32_t kPrinterWidth = 384;
constexpr int kDefaultCharsPerLine = 32;

TPrintValues ValuesFor(const TCliArgs& A, TBleManager* Ble, TPrintTarget& Target)
{
    TAppSettings settings;
    settings.Load();
    Target = CliPrinterTarget(A, settings);
    Target.Ble = Ble;
    // A virtual printer speaks its own protocol; the flags are checked against it.
    return CliPrintValues(A, Target.Protocol ? &*Target.Protocol : nullptr);
}

// Every chosen record, in jobs of the print's job length over one
// connection. A failure names the record to go on from.
void PrintBatch(TCliStreams& S, const TLabelDoc& Doc, const TCliMerge& M, const TPrintTarget& Target,
                const TPrintValues& Values)
{
    const TBatchPlan plan = CliBatchPlan(M, Doc, Values);
    const size_t jobs = plan.Jobs().size();
    if (M.Table)
        WriteLine(S.Err, QStringLiteral("Sende \"%1\" (%2 Datensätze, %3×, %4 Aufträge) …")
                             .arg(Doc.Name)
                             .arg(M.Records.size())
                             .arg(Values.Copies)
                             .arg(jobs));
    else
        WriteLine(S.Err,
                  QStringLiteral("Sende \"%1\" (%2×, %3 Aufträge) …").arg(Doc.Name).arg(Values.Copies).arg(jobs));
    TCliPrintEvents events(S);
    try {
        // Each job rendered only when it goes out: one job's labels in memory at a time.
        RunPrint(Target, Values, events, S.Out, plan, [&](const TBatchPlan& Plan, size_t Job) {
            return RenderBatchJob(Doc, M.Table.get(), Plan, Job);
        });
    } catch (const EPrintFailed& e) {
        if (!M.Table)
            throw std::runtime_error(BatchFailureText(e.Message(), e.Job, e.Jobs, 0).toStdString());
        throw std::runtime_error(
            (BatchFailureText(e.Message(), e.Job, e.Jobs, e.Remaining.front()) + CliResumeHint(e.Remaining))
                .toStdString());
    }
}

QString ReadStandardInput()
{
    const std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

void CmdPrint(const TCliArgs& A, TCliStreams& S)
{
    RequirePlainCount(A, 1, 1, QStringLiteral("Etikettendatei"));
    TPrintTarget target;
    const TPrintValues values = ValuesFor(A, S.Ble, target);
    const TPlaceholderClockScope clock(ParseNow(A));

    // Everything that can go wrong with the label goes wrong before the
    // printer is woken.
    const std::unique_ptr<TLabelDoc> doc = LoadLabelOrPicture(A);
    const TCliMerge merge = CliMerge(A, *doc);
    // A V5X job announces its rows in 16 bits; a longer print goes out in
    // jobs, as a batch does.
    if (merge.Table || NeedsSplit(*doc, values.Copies, values.GapDots(), values.HardLimitRows())) {
        PrintBatch(S, *doc, merge, target, values);
        return;
    }
    const TNbMonoImage raster = RenderCopies(*doc, values.Copies, values.GapDots());
    WriteLine(S.Err, QStringLiteral("Sende \"%1\" (%2×) …").arg(doc->Name, QString::number(values.Copies)));
    TCliPrintEvents events(S);
    RunPrinterJob(target, values, events, S.Out, [&](TNimboBle& Link) { StartRasterJob(Link, raster, values); });
}

void CmdText(const TCliArgs& A, TCliStreams& S)
{
    RequirePlainCount(A, 1, 1, QStringLiteral("Text"));
    TPrintTarget target;
    const TPrintValues values = ValuesFor(A, S.Ble, target);
    const int charsPerLine = A.Int(QStringLiteral("--chars-per-line"), 1, kPrinterWidth, kDefaultCharsPerLine);
    const QString text = A.Plain[0] == QStringLiteral("-") ? ReadStandardInput() : A.Plain[0];
    const std::u16string text16 = text.toStdU16String();

    // The line printer's own check (at least 3 dots per character) speaks
    // before any printer is searched for.
    TNbMonoImage raster;
    try {
        raster = TNbLinePrinter::TextToMono(text16, kPrinterWidth, charsPerLine, u"");
    } catch (const std::invalid_argument& e) {
        throw ECliUsage(e.what(), "text");
    }
    WriteLine(S.Err, QStringLiteral("Sende Text …"));
    TCliPrintEvents events(S);
    RunPrinterJob(target, values, events, S.Out, [&](TNimboBle& Link) {
        // Text jobs are a V5G matter of the link; a V5X printer gets the same
        // raster as a V5X job.
        if (values.Protocol == TPrintProtocol::V5X)
            StartRasterJob(Link, raster, values);
        else
            Link.PrintText(text16, values.Params(), charsPerLine, kPrinterWidth, u"");
    });
}
