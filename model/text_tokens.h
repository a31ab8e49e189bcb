#pragma once
// The "{name}" tokens of a label text, shared by the placeholders and the
// fields of a data merge.

#include <QString>

#include <functional>
#include <optional>

// Calls Found(start, length, name) for every "{name}" token of Text, start
// and length covering the braces; a name is not empty and holds no brace and
// no line break.
void ForEachToken(const QString& Text, const std::function<void(qsizetype, qsizetype, const QString&)>& Found);

// Text with every token for which Value gives a text replaced by it; the
// others stay as typed. Inserted texts are not looked at again.
QString ReplaceTokens(const QString& Text, const std::function<std::optional<QString>(const QString&)>& Value);
