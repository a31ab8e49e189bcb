#pragma once
// Which records of a table to print, as the user types them: "1-5, 8".

#include <QString>
#include <vector>

// The most records a typed choice may hold when the table has fewer.
constexpr int kMaxChosenRecords = 100000;

// The record numbers (1-based) of a range text, in the order typed: items
// separated by commas or semicolons, each a number or two numbers joined by
// a dash. An empty text means every record. Raises EMergeError for anything
// else, for a number outside 1..Count, for a range that runs backwards and
// for a choice of more than max(Count, kMaxChosenRecords) records.
std::vector<int> ParseRecordRange(const QString& Text, int Count);

// The shortest range text for Numbers: ascending runs become "a-b".
QString FormatRecordRange(const std::vector<int>& Numbers);
