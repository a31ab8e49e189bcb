#pragma once
// Text placeholders of label texts and code data, filled in whenever a label
// is drawn:
//   {NR}                 the copy number
//   {NR:0001} {NR:10+5}  a running number: the pattern's digits give the
//                        start and the width, "+STEP" the step
//   {DATUM} {DATUM+6M} {DATUM-3} {DATUM+2W} {DATUM+1J} {DATUM:TT.MM.JJ}
//                        a date, shifted by days, weeks, months or years,
//                        in the format's letters
//   {KW}                 the ISO calendar week
//   {ZEIT} {ZEIT:hh.mm}  the time
//   {JAHR}               the four-digit year
// Names ignore case. Anything else in braces is left as typed (a field of a
// data merge may fill it).

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// Which label of a print is drawn: its copy number ({NR}) and its place in
// the print's count ({NR:…}), both from 1. With a data table the count runs
// over every printed label, the copy number within one record. A single
// number stands for both.
struct TLabelNo {
    int Copy = 1;
    int64_t Running = 1;
    TLabelNo(int ACopy = 1) : Copy(ACopy), Running(ACopy) {}  // NOLINT: a copy number is a label number
    TLabelNo(int ACopy, int64_t ARunning) : Copy(ACopy), Running(ARunning) {}
};

// The text of the placeholder Name (the part inside the braces) for label
// No at moment Now, or std::nullopt when Name is no placeholder.
std::optional<QString> PlaceholderValue(const QString& Name, const TLabelNo& No, const QDateTime& Now);

// True when Name (inside the braces) is a placeholder: a column of a data
// table of that name never replaces it.
bool IsBuiltinPlaceholder(const QString& Name);

// Text with every placeholder filled in for label No; the clock is read once.
// Other, when given, fills the names that are no placeholder (fields).
QString ExpandPlaceholders(const QString& Text, const TLabelNo& No,
                           const std::function<std::optional<QString>(const QString&)>& Other = {});

// The local date and time the placeholders use: the fixed moment set by
// SetPlaceholderClock, else the current local time.
QDateTime PlaceholderNow();

// Whether Text holds a placeholder that reads the clock: 'T' for a time (the
// minute counts), 'D' for a date, a year or a calendar week (the day
// counts), else 0.
char ClockPlaceholderUse(const QString& Text);

// Fixes the clock of the placeholders (tests and batch printing need
// reproducible dates); std::nullopt returns to the real clock. Safe to call
// while thumbnails are drawn on other threads.
void SetPlaceholderClock(std::optional<QDateTime> AFixed);
