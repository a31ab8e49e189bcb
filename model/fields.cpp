/*
 * Finds a merge record's column values by name, ignoring case, and uses them to list and fill the
 * "{name}" fields of element text. Built-in placeholders are skipped at every step: FieldNames
 * leaves them out and ExpandFields leaves them as typed.
 */
#include "model/fields.h"

#include "model/text_tokens.h"

std::optional<QString> TMergeRecord::Value(const QString& Name) const
{
    if (!Columns)
        return std::nullopt;
    // The first column whose name matches wins. A matching column with no value in Values gives an
    // empty string, not nullopt, so the field prints as empty instead of staying as typed.
    for (qsizetype i = 0; i < Columns->size(); ++i)
        if (Columns->at(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i < Values.size() ? Values.at(i) : QString();
    return std::nullopt;
}

QStringList FieldNames(const QString& Text)
{
    QStringList names;
    ForEachToken(Text, [&](qsizetype, qsizetype, const QString& Name) {
        if (!IsBuiltinPlaceholder(Name) && !names.contains(Name, Qt::CaseInsensitive))
            names << Name;
    });
    return names;
}

QString ExpandFields(const QString& Text, const TMergeRecord* Record)
{
    if (!Record)
        return Text;
    return ReplaceTokens(Text, [&](const QString& Name) -> std::optional<QString> {
        // Returning nullopt keeps the token as typed, so a column named like a built-in
        // placeholder never overrides it.
        if (IsBuiltinPlaceholder(Name))
            return std::nullopt;
        return Record->Value(Name);
    });
}

QString ExpandElementText(const QString& Text, const TLabelNo& No, const TMergeRecord* Record)
{
    // One pass: a value from the table may hold braces and must print as it
    // stands; a built-in placeholder is never a field.
    if (!Record)
        return ExpandPlaceholders(Text, No);
    return ExpandPlaceholders(Text, No, [Record](const QString& Name) { return Record->Value(Name); });
}
