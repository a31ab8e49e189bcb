// Running numbers, shifted and formatted dates, calendar weeks and times,
// and where a data table's columns may and may not fill a name.

#include "model/fields.h"
#include "model/label_doc.h"
#include "model/numbering.h"
#include "model/placeholders.h"

#include "model_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests here fix the placeholder clock. TearDown clears it with std::nullopt, so a fixed time
// never carries over into a later test, even after a failed expectation.
class PlaceholderPatterns : public testing::Test {
protected:
    void TearDown() override { SetPlaceholderClock(std::nullopt); }
};

// One table row: the pattern as typed, the day the clock is fixed to, the copy number and running
// count that build the TLabelNo, and the expected expansion.
struct TCase {
    const char* Text;
    QDate Today;
    int Copy;
    int64_t Running;
    const char* Want;
};

// Running numbers count from the pattern's start by (running count − 1) times the step and keep
// the digit width. {NR:100} with count 3 gives 100 + 2 = 102, {NR:10+5} with count 3 gives 10 +
// 2·5 = 20, and {NR:0098} with count 3 gives 0100. Brace text that does not parse as a complete
// built-in form is copied unchanged, as the last block checks case by case.
TEST_F(PlaceholderPatterns, EveryFormOnAFixedClock)
{
    const QDate Jan31(2024, 1, 31);  // a Wednesday of a leap year
    const TCase Cases[] = {
        // running numbers: start and width from the pattern, the step after +
        {"{NR:0001}", Jan31, 1, 1, "0001"},
        {"{NR:0001}", Jan31, 2, 2, "0002"},
        {"{NR:100}", Jan31, 3, 3, "102"},
        {"{NR:0098}|{NR:0098}", Jan31, 3, 3, "0100|0100"},
        {"{NR:10+5}", Jan31, 3, 3, "20"},
        {"{nr:7+10}", Jan31, 1, 1, "7"},
        {"{NR:9}", Jan31, 2, 2, "10"},          // outgrows its width
        {"{NR:99+5}", Jan31, 2, 2, "104"},
        {"{NR}/{NR:1}", Jan31, 2, 7, "2/7"},    // the copy number and the running count
        {"{NR:000000000000000001}", Jan31, 1, 3, "000000000000000003"},
        // dates
        {"{DATUM}", Jan31, 1, 1, "31.01.2024"},
        {"{DATUM+1}", Jan31, 1, 1, "01.02.2024"},
        {"{DATUM-31}", Jan31, 1, 1, "31.12.2023"},
        {"{DATUM+30}", Jan31, 1, 1, "01.03.2024"},
        {"{DATUM+2W}", Jan31, 1, 1, "14.02.2024"},
        {"{DATUM+1M}", Jan31, 1, 1, "29.02.2024"},   // month end, leap year
        {"{DATUM+13M}", Jan31, 1, 1, "28.02.2025"},  // month end, common year
        {"{DATUM-2m}", Jan31, 1, 1, "30.11.2023"},
        {"{DATUM+6M:MM/JJJJ}", Jan31, 1, 1, "07/2024"},
        {"{DATUM+1J}", QDate(2024, 2, 29), 1, 1, "28.02.2025"},
        {"{DATUM+4J:TT.MM.JJ}", QDate(2024, 2, 29), 1, 1, "29.02.28"},
        {"{DATUM:TTTT, T. MMMM JJ}", Jan31, 1, 1, "Mittwoch, 31. Januar 24"},
        {"{Datum:TTT TT. MMM}", Jan31, 1, 1, "Mi 31. Jan"},
        {"{DATUM+1M:MMMM}", QDate(2024, 2, 10), 1, 1, "März"},
        {"{DATUM:M/JJJJ}", Jan31, 1, 1, "1/2024"},
        {"{DATUM:JJJJ-MM-TT}", QDate(999, 3, 4), 1, 1, "0999-03-04"},
        // calendar week (ISO 8601) and year, also at the year's turn
        {"KW {KW}/{JAHR}", Jan31, 1, 1, "KW 5/2024"},
        {"{KW}", QDate(2026, 1, 1), 1, 1, "1"},
        {"{KW}", QDate(2027, 1, 1), 1, 1, "53"},
        {"{KW}", QDate(2024, 12, 30), 1, 1, "1"},
        {"{kw}", QDate(2021, 1, 3), 1, 1, "53"},
        // times
        {"{ZEIT}", Jan31, 1, 1, "09:04"},
        {"{ZEIT:hh.mm} Uhr", Jan31, 1, 1, "09.04 Uhr"},
        {"{zeit:hhmm}", Jan31, 1, 1, "0904"},
        // braces that are no placeholder stay as typed
        {"{}", Jan31, 1, 1, "{}"},
        {"{ NR}", Jan31, 1, 1, "{ NR}"},
        {"{{NR}}", Jan31, 4, 4, "{4}"},
        {"{NR", Jan31, 1, 1, "{NR"},
        {"{NR:}", Jan31, 1, 1, "{NR:}"},
        {"{NR:12a}", Jan31, 1, 1, "{NR:12a}"},
        {"{NR:1+}", Jan31, 1, 1, "{NR:1+}"},
        {"{NR:-1}", Jan31, 1, 1, "{NR:-1}"},
        {"{DATUM+}", Jan31, 1, 1, "{DATUM+}"},
        {"{DATUM+3X}", Jan31, 1, 1, "{DATUM+3X}"},
        {"{DATUM:}", Jan31, 1, 1, "{DATUM:}"},
        {"{DATUMS}", Jan31, 1, 1, "{DATUMS}"},
        {"{KW:x}", Jan31, 1, 1, "{KW:x}"},
        {"{JAHR+1}", Jan31, 1, 1, "{JAHR+1}"},
        {"{Preis} € {NR:01}", Jan31, 1, 1, "{Preis} € 01"},
    };
    for (const TCase& C : Cases) {
        // Every row runs at 09:04:59 of its own day. The ZEIT rows expect 09:04, so the seconds do
        // not show in any of the formats tested.
        SetPlaceholderClock(QDateTime(C.Today, QTime(9, 4, 59)));
        // The pattern is streamed into the failure message, so a failing row names itself.
        EXPECT_EQ(ExpandPlaceholders(QString::fromUtf8(C.Text), TLabelNo(C.Copy, C.Running)), QString::fromUtf8(C.Want))
            << C.Text;
    }
}

// A column whose name spells a valid built-in (KW, NR:0001, datum:TT, Zeit) loses to the built-in:
// with TLabelNo(1, 2), {NR:0001} gives 0002 and {KW} gives week 5. DATUM+3X is no valid date form,
// so its column fills it. The Preis value 2,50 {NR} comes out as stored, so a column's text is not
// expanded a second time.
TEST_F(PlaceholderPatterns, AColumnFillsAnUnknownNameButNeverABuiltIn)
{
    SetPlaceholderClock(QDateTime(QDate(2024, 1, 31), QTime(9, 4)));
    TMergeRecord R;
    R.Columns = std::make_shared<const QStringList>(
        QStringList{"Preis", "KW", "NR:0001", "DATUM+3X", "datum:TT", "Zeit"});
    R.Values = {"2,50 {NR}", "Spalte KW", "Spalte NR", "Spalte X", "Spalte TT", "Spalte Zeit"};
    R.Number = 1;
    EXPECT_EQ(ExpandElementText(QStringLiteral("{Preis}|{KW}|{NR:0001}|{DATUM+3X}|{DATUM:TT}|{zeit}"), TLabelNo(1, 2), &R),
              QStringLiteral("2,50 {NR}|5|0002|Spalte X|31|09:04"));
    // FieldNames keeps only names a data column must supply. The valid built-ins KW, NR:0001,
    // DATUM+3M and ZEIT:hh are left out, while the invalid DATUM+3X is kept.
    EXPECT_EQ(FieldNames(QStringLiteral("{Preis} {KW} {NR:0001} {DATUM+3X} {DATUM+3M} {ZEIT:hh}")),
              (QStringList{"Preis", "DATUM+3X"}));
}

// 'T' where a time appears, even beside a date. 'D' where only date forms such as KW or a shifted,
// formatted DATUM appear. 0 where neither does, and DATUM+3X does not count as a date.
TEST_F(PlaceholderPatterns, ClockUseIsToldForEveryForm)
{
    EXPECT_EQ(ClockPlaceholderUse(QStringLiteral("{ZEIT:hh} {DATUM}")), 'T');
    EXPECT_EQ(ClockPlaceholderUse(QStringLiteral("{DATUM+6M:MM/JJJJ}")), 'D');
    EXPECT_EQ(ClockPlaceholderUse(QStringLiteral("{KW}")), 'D');
    EXPECT_EQ(ClockPlaceholderUse(QStringLiteral("{NR:0001} {Preis} {DATUM+3X}")), 0);
}

}  // namespace

namespace {

// With 3 copies, {NR:0098+1} ends at 0098 + 2·1 = 0100, so the question offers 0101. Accepting it
// stores the copy count 3 as the document's NumberOffset.
TEST(Numbering, TheNextPrintGoesOnWhereThisOneEnded)
{
    TLabelDoc Doc;
    TLabelElement* T = Doc.Elements.Add(std::make_unique<TLabelElement>(ekText));
    T->Text = QStringLiteral("Inventar {NR:0098+1}");
    EXPECT_EQ(ContinueNumberingQuestion(Doc, 3),
              QStringLiteral("Die Nummerierung endete bei 0100.\r\nBeim nächsten Druck mit 0101 weiterzählen?"));
    ContinueNumbering(Doc, 3);
    EXPECT_EQ(Doc.NumberOffset, 3);
    // Copy 1 of the next print carries 0101, the copy number stays 1.
    T->Text = QStringLiteral("{NR:0098} {NR}");
    // Counted applies the offset to copy 1: the running count becomes 1 + 3 = 4 and {NR:0098}
    // gives 0101, while {NR} still shows the copy number 1.
    EXPECT_EQ(ExpandElementText(T->Text, Doc.Counted(TLabelNo(1)), nullptr), QStringLiteral("0101 1"));
    TLabelDoc Back;
    // The offset survives a save to JSON and a reload: the reloaded document still numbers copy 1
    // as 0101.
    Back.FromJSONString(Doc.ToJSONString());
    EXPECT_EQ(RunningNumberAt(Back, 1), QStringLiteral("0101"));
    // Without a running number there is nothing to ask.
    T->Text = QStringLiteral("Nr. {NR}");
    // With only {NR}, the copy number, left in the text, there is no running number to continue,
    // so the question is empty.
    EXPECT_EQ(ContinueNumberingQuestion(Doc, 3), QString());
}

}  // namespace
