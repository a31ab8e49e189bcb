#include "merge/data_text.h"

#include "merge/merge_error.h"

#include <QStringDecoder>

namespace {

bool Decode(QStringDecoder& D, QByteArrayView Bytes, QString& Out)
{
    if (!D.isValid())
        return false;
    Out = D.decode(Bytes);
    return !D.hasError();
}

}  // namespace

TDataText DecodeDataText(const QByteArray& Bytes)
{
    QByteArrayView body(Bytes);
    QString text;
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        // The decoder reads the mark itself, for either byte order.
        QStringDecoder utf16(QStringConverter::Utf16, QStringConverter::Flag::Stateless);
        if (Decode(utf16, body, text))
            return {text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text, QStringLiteral("UTF-16")};
        throw EMergeError(QStringLiteral("Die Datendatei ist kein lesbarer UTF-16-Text"));
    }
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    // NUL bytes are valid UTF-8 but never part of a table: they are what
    // UTF-16 without a byte-order mark looks like. Its byte order shows in
    // where the zeros of the ASCII characters stand.
    if (body.contains('\0')) {
        qsizetype evenZeros = 0, oddZeros = 0;
        for (qsizetype i = 0; i < body.size(); ++i)
            if (body[i] == '\0')
                ++(i % 2 == 0 ? evenZeros : oddZeros);
        const bool little = oddZeros > evenZeros;
        if (body.size() % 2 == 0 && (little ? oddZeros : evenZeros) * 2 >= body.size() / 2) {
            QStringDecoder utf16(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                 QStringConverter::Flag::Stateless);
            if (Decode(utf16, body, text) && !text.contains(QChar(0)))
                return {text, QStringLiteral("UTF-16")};
        }
        throw EMergeError(QStringLiteral("Die Datendatei enthält Nullbytes und ist weder UTF-8 noch UTF-16 – "
                                         "bitte als CSV (UTF-8) speichern"));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    if (Decode(utf8, body, text))
        return {text, QStringLiteral("UTF-8")};
    // Spreadsheets on Windows save "CSV" in the system's code page; every
    // byte sequence is valid there, so this cannot fail once the codec exists.
    QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    if (Decode(cp1252, body, text))
        return {text, QStringLiteral("Windows-1252")};
    throw EMergeError(QStringLiteral("Die Datendatei ist weder UTF-8 noch Windows-1252"));
}
