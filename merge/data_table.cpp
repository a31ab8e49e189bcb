/*
 * Turns the bytes of a spreadsheet export into a TDataTable. DecodeDataText yields the text,
 * DetectDelimiter picks the delimiter from its first line, and SplitRows feeds the text as UTF-8
 * to a libcsv parser whose callbacks collect cells into a TCsvSink, dropping rows of empty cells.
 * ParseDataTable then rejects files without a header, names that repeat regardless of case, and
 * rows whose cell count differs from the header. LoadDataTable checks the path and size before
 * reading and passing the bytes on. The column list is held in one shared pointer that Record
 * hands to every TMergeRecord it builds.
 */
#include "merge/data_table.h"

#include "merge/data_text.h"
#include "merge/merge_error.h"
#include "model/fields.h"

#include <csv.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace {

// Beyond this a file is no address list but a mistake; reading it whole
// would only eat memory.
constexpr qint64 kMaxDataFileBytes = 64LL * 1024 * 1024;

// The delimiter a spreadsheet used: the one of semicolon, tab and comma that
// occurs most often in the header row outside quotes. Semicolon wins a tie,
// as German spreadsheets write it and a comma may be a decimal sign.
QChar DetectDelimiter(const QString& Text)
{
    // Counts only the first line: a line break outside quotes ends the scan.
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : Text) {
        // A doubled quote inside a quoted cell toggles twice and so leaves the state unchanged.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char('\t'))
            ++tabs;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    // Example: "Name;Preis,Stück" has one semicolon and one comma and yields ';'. A header with
    // none of the three falls through to ',', which reads as a single column.
    if (semicolons >= tabs && semicolons >= commas && semicolons > 0)
        return QLatin1Char(';');
    // A tie between tabs and commas goes to the tab.
    if (tabs >= commas && tabs > 0)
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

// Only blanks are trimmed from unquoted cells; a tab may be the delimiter.
int IsBlank(unsigned char C)
{
    // Returns int because libcsv's space callback expects that form.
    return C == ' ' ? 1 : 0;
}

// Current collects the cells of the row being parsed; OnRowEnd moves it into Rows.
struct TCsvSink {
    std::vector<QStringList> Rows;
    QStringList Current;
};

void OnField(void* Data, size_t Length, void* Sink)
{
    auto* s = static_cast<TCsvSink*>(Sink);
    // libcsv passes a pointer and a length, not a terminated string; the delimiter is ASCII, so a
    // multi-byte character is never split.
    s->Current << QString::fromUtf8(static_cast<const char*>(Data), static_cast<qsizetype>(Length));
}

void OnRowEnd(int, void* Sink)
{
    auto* s = static_cast<TCsvSink*>(Sink);
    // Rows of empty cells are what spreadsheets leave below the data.
    bool empty = true;
    for (const QString& cell : s->Current)
        empty = empty && cell.isEmpty();
    if (!empty)
        s->Rows.push_back(std::move(s->Current));
    // Reassigned after the move, because a moved-from list is not guaranteed to be empty.
    s->Current = QStringList();
}

// Frees the parser on every exit from SplitRows, including its throws; copying is deleted so
// csv_free never runs twice on one parser.
struct TCsvParser {
    csv_parser P{};
    TCsvParser()
    {
        // CSV_STRICT rejects malformed quoting, and CSV_STRICT_FINI makes csv_fini report a quote
        // still open at the end; a failing csv_init is reported as lack of memory.
        if (csv_init(&P, CSV_STRICT | CSV_STRICT_FINI) != 0)
            throw EMergeError(QStringLiteral("Nicht genügend Speicher für die Datendatei"));
    }
    ~TCsvParser() { csv_free(&P); }
    TCsvParser(const TCsvParser&) = delete;
    TCsvParser& operator=(const TCsvParser&) = delete;
};

std::vector<QStringList> SplitRows(const QByteArray& Utf8, QChar Delimiter, const QString& Name)
{
    TCsvParser parser;
    csv_set_delim(&parser.P, static_cast<unsigned char>(Delimiter.toLatin1()));
    csv_set_space_func(&parser.P, IsBlank);
    TCsvSink sink;
    const size_t n = static_cast<size_t>(Utf8.size());
    // csv_parse returns the number of bytes it consumed, so fewer than n means it stopped on an
    // error.
    const bool parsed = csv_parse(&parser.P, Utf8.constData(), n, OnField, OnRowEnd, &sink) == n;
    // csv_fini delivers the last field and row when the file lacks a final line break; it is
    // skipped when parsing has already failed.
    if (!parsed || csv_fini(&parser.P, OnField, OnRowEnd, &sink) != 0) {
        // Rows holds the completed rows including the header, so with 3 completed rows the broken
        // one is record 3.
        if (csv_error(&parser.P) == CSV_EPARSE) {
            const QString where = sink.Rows.empty() ? QStringLiteral("in der Kopfzeile")
                                                    : QStringLiteral("in Datensatz %1").arg(sink.Rows.size());
            throw EMergeError(QStringLiteral("Die Datendatei \"%1\" ist fehlerhaft: %2 ist ein Anführungszeichen "
                                             "nicht richtig geschlossen")
                                  .arg(Name, where));
        }
        throw EMergeError(QStringLiteral("Nicht genügend Speicher für die Datendatei \"%1\"").arg(Name));
    }
    return std::move(sink.Rows);
}

// A first row that holds a number, or no name at all, is data: the file has
// no header row.
bool LooksLikeHeader(const QStringList& Row)
{
    // Matches cells such as "-3", "1'000", "12,50 €" or "15 %"; one such cell makes the whole row
    // data. A row that is blank after trimming has no name and is not a header either.
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d[\\d.,' ]*\\s*(%|€|EUR)?$"));
    bool anyName = false;
    for (const QString& cell : Row) {
        const QString t = cell.trimmed();
        if (number.match(t).hasMatch())
            return false;
        anyName = anyName || !t.isEmpty();
    }
    return anyName;
}

}  // namespace

TMergeRecord TDataTable::Record(int Number) const
{
    // Number is 1-based: record 1 is Rows[0], the first row after the header.
    if (Number < 1 || Number > Count())
        throw EMergeError(
            QStringLiteral("Datensatz %1 gibt es nicht (die Datei hat %2 Datensätze)").arg(Number).arg(Count()));
    return TMergeRecord{Columns, Rows[static_cast<size_t>(Number - 1)], Number};
}

QStringList TDataTable::HiddenColumns() const
{
    QStringList hidden;
    for (const QString& c : *Columns)
        if (IsBuiltinPlaceholder(c))
            hidden << c;
    return hidden;
}

QString TDataTable::ColumnList() const
{
    QStringList named;
    // Empty column names are left out: "Name", "", "Preis" gives "Name, Preis".
    for (const QString& c : *Columns)
        if (!c.isEmpty())
            named << c;
    return named.join(QStringLiteral(", "));
}

TDataTable ParseDataTable(const QByteArray& Bytes, const QString& Name)
{
    const TDataText decoded = DecodeDataText(Bytes);
    // A file of only whitespace is rejected before the delimiter is looked for.
    if (decoded.Text.trimmed().isEmpty())
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" ist leer").arg(Name));

    TDataTable table;
    table.FileName = Name;
    table.Encoding = decoded.Encoding;
    table.Delimiter = DetectDelimiter(decoded.Text);
    // Whatever its source encoding, the text is handed to libcsv as UTF-8.
    std::vector<QStringList> rows = SplitRows(decoded.Text.toUtf8(), table.Delimiter, Name);
    // Empty when every row, header included, held only empty cells.
    if (rows.empty())
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" ist leer").arg(Name));
    if (!LooksLikeHeader(rows.front()))
        throw EMergeError(QStringLiteral("Die erste Zeile der Datendatei \"%1\" enthält keine Spaltennamen – "
                                         "bitte eine Kopfzeile mit den Namen der Spalten einfügen")
                              .arg(Name));

    // A set of the folded names keeps the check linear: a header of a
    // million columns must not take minutes.
    QStringList columns;
    QSet<QString> seen;
    columns.reserve(rows.front().size());
    seen.reserve(rows.front().size());
    for (const QString& cell : rows.front()) {
        const QString name = cell.trimmed();
        if (!name.isEmpty()) {
            // Case folding makes "Name" and "NAME" clash; empty names are never checked, so
            // several may stay empty.
            const QString folded = name.toCaseFolded();
            if (seen.contains(folded))
                throw EMergeError(
                    QStringLiteral("Die Spalte \"%1\" kommt in der Kopfzeile von \"%2\" zweimal vor").arg(name, Name));
            seen.insert(folded);
        }
        // Every cell is kept, empty ones too, so column positions match the cells of each record.
        columns << name;
    }
    // Row i is record i, since row 0 is the header; this runs before the header-only check and
    // does nothing with a single row.
    for (size_t i = 1; i < rows.size(); ++i) {
        const qsizetype cells = rows[i].size();
        if (cells != columns.size())
            throw EMergeError(QStringLiteral("Datensatz %1 in \"%2\" hat %3 Zellen, die Kopfzeile aber %4 Spalten")
                                  .arg(i)
                                  .arg(Name)
                                  .arg(cells)
                                  .arg(columns.size()));
    }
    if (rows.size() < 2)
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" hat nur eine Kopfzeile und keine Datensätze").arg(Name));

    table.Columns = std::make_shared<const QStringList>(std::move(columns));
    // The header row is left out and the record rows are moved, not copied.
    table.Rows.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    return table;
}

TDataTable LoadDataTable(const QString& Path)
{
    const QFileInfo info(Path);
    const QString name = info.fileName();
    if (!info.exists())
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" wurde nicht gefunden").arg(Path));
    if (!info.isFile())
        throw EMergeError(QStringLiteral("\"%1\" ist keine gewöhnliche Datei (etwa ein Ordner oder eine Pipe) und wird "
                                         "nicht als Datendatei gelesen")
                              .arg(Path));
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (info.size() > kMaxDataFileBytes)
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" ist zu groß (höchstens 64 MB)").arg(name));
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" kann nicht gelesen werden").arg(Path));
    const QByteArray bytes = f.readAll();
    // readAll alone does not report a failure, so the device error is checked afterwards.
    if (f.error() != QFileDevice::NoError)
        throw EMergeError(QStringLiteral("Die Datendatei \"%1\" kann nicht gelesen werden").arg(Path));
    TDataTable table = ParseDataTable(bytes, name);
    // ParseDataTable stored the bare file name used in its messages; the table keeps the full path
    // instead.
    table.FileName = Path;
    return table;
}
