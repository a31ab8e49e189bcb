/*
 * Finds brace-delimited names in a text and replaces those the caller's callback resolves, leaving
 * the rest of the text untouched.
 */
#include "model/text_tokens.h"

namespace {

bool IsNameChar(QChar C)
{
    return C != QLatin1Char('{') && C != QLatin1Char('}') && C != QLatin1Char('\r') && C != QLatin1Char('\n');
}

}  // namespace

void ForEachToken(const QString& Text, const std::function<void(qsizetype, qsizetype, const QString&)>& Found)
{
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        const qsizetype open = Text.indexOf(QLatin1Char('{'), i);
        if (open < 0)
            return;
        qsizetype j = open + 1;
        // Scanning stops at a brace or line break, so "{a" followed by a newline and "b}" yields
        // no token.
        while (j < n && IsNameChar(Text[j]))
            ++j;
        // An empty pair "{}" fails j > open + 1 and is skipped.
        if (j < n && Text[j] == QLatin1Char('}') && j > open + 1) {
            Found(open, j + 1 - open, Text.mid(open + 1, j - open - 1));
            i = j + 1;
        } else {
            // A brace inside may open the next token ("{{Preis}").
            i = j < n && Text[j] == QLatin1Char('{') ? j : j + 1;
        }
    }
}

QString ReplaceTokens(const QString& Text, const std::function<std::optional<QString>(const QString&)>& Value)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    QString out;
    qsizetype copied = 0;
    bool any = false;
    ForEachToken(Text, [&](qsizetype Start, qsizetype Length, const QString& Name) {
        const std::optional<QString> v = Value(Name);
        if (!v)
            return;
        out += QStringView(Text).mid(copied, Start - copied);
        out += *v;
        // Copying resumes after this token; unresolved tokens in between are later copied verbatim
        // with the surrounding text.
        copied = Start + Length;
        any = true;
    });
    // With nothing resolved the original string is returned without building a copy.
    if (!any)
        return Text;
    out += QStringView(Text).mid(copied);
    return out;
}
