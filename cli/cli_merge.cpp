/*
 * Builds the data merge of a command from --data or the label's remembered data file, and turns it
 * into a batch plan. CliMerge's result feeds CliBatchPlan, and CliResumeHint formats the records
 * still left after a failed batch.
 */
#include "cli/cli_merge.h"

#include "cli/cli_args.h"
#include "cli/cli_error.h"
#include "merge/field_check.h"
#include "merge/record_range.h"
#include "model/label_doc.h"
#include "printjob/job_render.h"
#include "printjob/print_values.h"

TCliMerge CliMerge(const TCliArgs& A, const TLabelDoc& Doc)
{
    TCliMerge m;
    // --data overrides the label's data file; an empty path from both means the label prints
    // without data.
    const QString path = A.Value(QStringLiteral("--data")).value_or(Doc.DataFilePath());
    if (path.isEmpty()) {
        // These options only make sense with a table, so without data they are usage errors rather
        // than being ignored.
        for (const char* needsData : {"--records", "--each"})
            if (A.Has(QString::fromLatin1(needsData)))
                throw ECliUsage(std::string(needsData) + " braucht Daten: --data DATEI.csv angeben",
                                A.Command.toStdString());
        return m;
    }
    auto table = std::make_shared<const TDataTable>(LoadDataTable(path));
    // Fields are checked against the columns before --records is parsed, so a wrong column is
    // reported first.
    CheckFields(Doc, *table);
    m.Records = ParseRecordRange(A.Value(QStringLiteral("--records")).value_or(QString()), table->Count());
    m.Table = std::move(table);
    return m;
}

TBatchPlan CliBatchPlan(const TCliMerge& M, const TLabelDoc& Doc, const TPrintValues& Values)
{
    return TBatchPlan(M.Records, Values.Copies, PrintedLabelRows(Doc), Values.GapDots(), Values.JobRows(),
                      Values.HardLimitRows());
}

QString CliResumeHint(const std::vector<int>& Remaining)
{
    if (Remaining.empty())
        return QString();
    // Spaces are removed so the hint can be pasted as one argument.
    return QStringLiteral(" – weiter mit --records ") + FormatRecordRange(Remaining).remove(QLatin1Char(' '));
}
