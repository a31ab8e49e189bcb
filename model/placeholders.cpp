#include "model/placeholders.h"

#include "model/text_tokens.h"

#include <algorithm>
#include <mutex>

namespace {

// Thumbnails are drawn on worker threads while a test may fix the clock on
// the main thread.
std::mutex& ClockMutex()
{
    static std::mutex m;
    return m;
}

std::optional<QDateTime>& FixedClock()
{
    static std::optional<QDateTime> fixed;
    return fixed;
}

// Digits are formatted by hand so that no locale can bring other digits or
// separators into a printed label.
QString Digits(int64_t V, int Width)
{
    const QString s = QString::number(V < 0 ? -V : V).rightJustified(Width, QLatin1Char('0'));
    return V < 0 ? QLatin1Char('-') + s : s;
}

const char* const kDayNames[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const kMonthNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// A run of up to Max letters C (either case) at I; its length, 0 when none.
int RunOf(const QString& F, qsizetype I, char C, int Max)
{
    int n = 0;
    while (n < Max && I + n < F.size() && F[I + n].toUpper() == QLatin1Char(C))
        ++n;
    return n;
}

// T TT TTT TTTT for the day, M MM MMM MMMM for the month, JJ JJJJ for the
// year; every other character as it stands.
QString FormatDate(const QDate& D, const QString& F)
{
    QString out;
    for (qsizetype i = 0; i < F.size();) {
        if (const int t = RunOf(F, i, 'T', 4)) {
            const QString day = QString::fromUtf8(kDayNames[D.dayOfWeek() - 1]);
            out += t == 1 ? QString::number(D.day()) : t == 2 ? Digits(D.day(), 2) : t == 3 ? day.left(2) : day;
            i += t;
        } else if (const int m = RunOf(F, i, 'M', 4)) {
            const QString month = QString::fromUtf8(kMonthNames[D.month() - 1]);
            out += m == 1 ? QString::number(D.month()) : m == 2 ? Digits(D.month(), 2) : m == 3 ? month.left(3) : month;
            i += m;
        } else if (const int j = RunOf(F, i, 'J', 4); j >= 2) {
            const int n = j == 4 ? 4 : 2;
            out += n == 4 ? Digits(D.year(), 4) : Digits(((D.year() % 100) + 100) % 100, 2);
            i += n;
        } else {
            out += F[i++];
        }
    }
    return out;
}

// hh and mm; every other character as it stands (so "Uhr" keeps its h).
QString FormatTime(const QTime& T, const QString& F)
{
    QString out;
    for (qsizetype i = 0; i < F.size();) {
        if (RunOf(F, i, 'H', 2) == 2) {
            out += Digits(T.hour(), 2);
            i += 2;
        } else if (RunOf(F, i, 'M', 2) == 2) {
            out += Digits(T.minute(), 2);
            i += 2;
        } else {
            out += F[i++];
        }
    }
    return out;
}

// Digits only, 1 to MaxDigits of them.
std::optional<int64_t> Number(QStringView S, int MaxDigits)
{
    if (S.isEmpty() || S.size() > MaxDigits)
        return std::nullopt;
    int64_t v = 0;
    for (const QChar c : S) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// "0001" or "10+5": start and width from the digits, the step after "+".
std::optional<QString> RunningNumber(QStringView Pattern, int64_t Running)
{
    const qsizetype plus = Pattern.indexOf(QLatin1Char('+'));
    const QStringView digits = plus < 0 ? Pattern : Pattern.left(plus);
    const std::optional<int64_t> start = Number(digits, 18);
    const std::optional<int64_t> step = plus < 0 ? std::optional<int64_t>(1) : Number(Pattern.mid(plus + 1), 9);
    if (!start || !step)
        return std::nullopt;
    // Within 64 bits for every count a label can reach; beyond, the count is
    // held at its limit instead of wrapping.
    constexpr int64_t kMaxRunning = 1'000'000'000'000LL;
    const int64_t n = std::clamp<int64_t>(Running, -kMaxRunning, kMaxRunning) - 1;
    return Digits(*start + n * *step, int(digits.size()));
}

// "+6M", "-3", "+2W", "+1J": the date shifted by days (no letter or T),
// weeks, months or years; a month-end beyond the shorter month becomes its
// last day.
std::optional<QDate> ShiftedDate(const QDate& D, QStringView Shift)
{
    if (Shift.isEmpty())
        return D;
    const bool minus = Shift[0] == QLatin1Char('-');
    if (!minus && Shift[0] != QLatin1Char('+'))
        return std::nullopt;
    QStringView rest = Shift.mid(1);
    QChar unit = QLatin1Char('T');
    if (!rest.isEmpty() && rest.back().isLetter()) {
        unit = rest.back().toUpper();
        rest.chop(1);
    }
    const std::optional<int64_t> n = Number(rest, 5);
    if (!n)
        return std::nullopt;
    const int v = int(minus ? -*n : *n);
    switch (unit.unicode()) {
    case 'T': return D.addDays(v);
    case 'W': return D.addDays(int64_t(v) * 7);
    case 'M': return D.addMonths(v);
    case 'J': return D.addYears(v);
    default: return std::nullopt;
    }
}

// Name split at the first ':' into head and format; HasFormat tells a
// present but empty format from none.
struct TSplitName {
    QStringView Head;
    QStringView Format;
    bool HasFormat = false;
};

TSplitName Split(const QString& Name)
{
    const qsizetype colon = Name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {QStringView(Name), {}, false};
    return {QStringView(Name).left(colon), QStringView(Name).mid(colon + 1), true};
}

bool StartsWithWord(QStringView S, const char* Word)
{
    return S.startsWith(QLatin1String(Word), Qt::CaseInsensitive);
}

}  // namespace

std::optional<QString> PlaceholderValue(const QString& Name, const TLabelNo& No, const QDateTime& Now)
{
    const TSplitName n = Split(Name);
    const auto is = [&](const char* Word) { return n.Head.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0; };
    if (is("NR"))
        return n.HasFormat ? RunningNumber(n.Format, No.Running) : QString::number(No.Copy);
    if (n.HasFormat && n.Format.isEmpty())
        return std::nullopt;
    if (is("ZEIT"))
        return FormatTime(Now.time(), n.HasFormat ? n.Format.toString() : QStringLiteral("hh:mm"));
    if (is("JAHR") && !n.HasFormat)
        return Digits(Now.date().year(), 4);
    if (is("KW") && !n.HasFormat)
        return QString::number(Now.date().weekNumber());
    if (StartsWithWord(n.Head, "DATUM")) {
        const std::optional<QDate> d = ShiftedDate(Now.date(), n.Head.mid(5));
        if (!d || !d->isValid())
            return std::nullopt;
        return FormatDate(*d, n.HasFormat ? n.Format.toString() : QStringLiteral("TT.MM.JJJJ"));
    }
    return std::nullopt;
}

bool IsBuiltinPlaceholder(const QString& Name)
{
    return PlaceholderValue(Name, TLabelNo(), QDateTime(QDate(2000, 1, 1), QTime(0, 0))).has_value();
}

QDateTime PlaceholderNow()
{
    const std::lock_guard lock(ClockMutex());
    const std::optional<QDateTime>& fixed = FixedClock();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void SetPlaceholderClock(std::optional<QDateTime> AFixed)
{
    const std::lock_guard lock(ClockMutex());
    FixedClock() = std::move(AFixed);
}

QString ExpandPlaceholders(const QString& Text, const TLabelNo& No,
                           const std::function<std::optional<QString>(const QString&)>& Other)
{
    if (!Text.contains(QLatin1Char('{')))
        return Text;
    // The clock is read only for a text that asks for it: plain texts stay cheap.
    std::optional<QDateTime> now;
    return ReplaceTokens(Text, [&](const QString& Name) {
        if (!now)
            now = PlaceholderNow();
        std::optional<QString> v = PlaceholderValue(Name, No, *now);
        return v || !Other ? v : Other(Name);
    });
}

char ClockPlaceholderUse(const QString& Text)
{
    char use = 0;
    const QDateTime probe(QDate(2000, 1, 1), QTime(0, 0));
    ForEachToken(Text, [&](qsizetype, qsizetype, const QString& Name) {
        if (use == 'T' || !PlaceholderValue(Name, TLabelNo(), probe))
            return;
        const QStringView head = Split(Name).Head;
        if (StartsWithWord(head, "ZEIT"))
            use = 'T';
        else if (!StartsWithWord(head, "NR"))
            use = 'D';
    });
    return use;
}
