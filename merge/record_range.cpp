/*
 * Converts between a typed record choice and record numbers. ParseRecordRange splits the text at
 * commas and semicolons, matches each part as a number or a dashed pair, checks both ends with
 * CheckedNumber and appends every number in between, keeping the total under a limit.
 * FormatRecordRange goes the other way, joining ascending runs of consecutive numbers into "a-b".
 */
#include "merge/record_range.h"

#include "merge/merge_error.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>

namespace {

int CheckedNumber(const QString& Digits, int Count)
{
    bool ok = false;
    // Digits too long for an int make toInt fail and get the same message, showing the digits as
    // typed.
    const int n = Digits.toInt(&ok);
    if (!ok || n < 1 || n > Count)
        throw EMergeError(
            QStringLiteral("Datensatz %1 gibt es nicht (die Datei hat %2 Datensätze)").arg(Digits).arg(Count));
    return n;
}

}  // namespace

std::vector<int> ParseRecordRange(const QString& Text, int Count)
{
    std::vector<int> numbers;
    // With Count 0 an empty text gives an empty list.
    if (Text.trimmed().isEmpty()) {
        for (int n = 1; n <= Count; ++n)
            numbers.push_back(n);
        return numbers;
    }
    // Either a plain dash or an en dash joins a range, with spaces allowed around every number.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s*(?:[-–]\\s*(\\d+)\\s*)?$"));
    // An empty part, as in "1,,3" or after a trailing comma, fails the pattern and raises.
    for (const QString& part : Text.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            throw EMergeError(QStringLiteral("Ungültige Auswahl \"%1\" – erwartet wird etwa 1-5, 8")
                                  .arg(part.trimmed()));
        const int from = CheckedNumber(m.captured(1), Count);
        const int to = m.captured(2).isEmpty() ? from : CheckedNumber(m.captured(2), Count);
        if (to < from)
            throw EMergeError(
                QStringLiteral("Der Bereich %1-%2 läuft rückwärts – gemeint ist wohl %2-%1").arg(from).arg(to));
        // Ranges may repeat records, but the whole choice never holds more
        // than the table or the limit: a short text must not expand into
        // gigabytes of numbers.
        if (static_cast<int64_t>(numbers.size()) + (to - from + 1) > std::max<int64_t>(Count, kMaxChosenRecords))
            throw EMergeError(QStringLiteral("Die Auswahl \"%1\" umfasst mehr als %2 Datensätze")
                                  .arg(Text.left(60).trimmed())
                                  .arg(std::max(Count, kMaxChosenRecords)));
        for (int n = from; n <= to; ++n)
            numbers.push_back(n);
    }
    return numbers;
}

QString FormatRecordRange(const std::vector<int>& Numbers)
{
    QStringList parts;
    size_t i = 0;
    // Only runs that rise by exactly 1 merge: {1, 2, 3, 5, 4} becomes "1-3, 5, 4", duplicates stay
    // separate ({2, 2} gives "2, 2"), and an empty list gives "".
    while (i < Numbers.size()) {
        size_t j = i;
        while (j + 1 < Numbers.size() && Numbers[j + 1] == Numbers[j] + 1)
            ++j;
        parts << (j == i ? QString::number(Numbers[i])
                         : QStringLiteral("%1-%2").arg(Numbers[i]).arg(Numbers[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
