/*
 * Turns session events into text lines on a stream. Every event except progress goes through Line,
 * which first ends a bar drawn in place with a newline. On a terminal the bar is redrawn on one
 * line after a carriage return, and FOpenLine records that this line is open. Elsewhere each new
 * percentage gets a line of its own.
 */
#include "printjob/stream_events.h"

#include "ble/head_note.h"

#include <algorithm>
#include <istream>
#include <ostream>

void WriteLine(std::ostream& S, const QString& Text)
{
    S << Text.toStdString() << '\n';
    S.flush();
}

int ProgressPercent(int64_t Sent, int64_t Total)
{
    if (Total <= 0)
        return 0;
    // Sent is clamped to 0..Total before the multiplication, so the result stays within 0..100:
    // 150 of 300 gives 50, and 400 of 300 gives 100.
    const int64_t pct = std::clamp<int64_t>(Sent, 0, Total) * 100 / Total;
    return static_cast<int>(pct);
}

std::string ProgressBarText(int Pct)
{
    constexpr int kCells = 30;
    // Example: 50 % gives 50 * 30 / 100 = 15 filled cells and 15 blanks. The number printed after
    // the bar is Pct unclamped.
    const int filled = std::clamp(Pct, 0, 100) * kCells / 100;
    return "Drucke … [" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(kCells - filled), ' ') + "] " + std::to_string(Pct) + " %";
}

TStreamPrintEvents::TStreamPrintEvents(std::ostream& AErr, bool ATerminal, std::istream* AAnswers)
    : FErr(AErr), FTerminal(ATerminal), FAnswers(AAnswers)
{
}

void TStreamPrintEvents::Progress(int Percent)
{
    // A repeated percentage writes nothing, so frequent progress callbacks do not redraw the same
    // bar.
    if (Percent == FLastPct)
        return;
    FLastPct = Percent;
    if (FTerminal) {
        FErr << '\r' << ProgressBarText(Percent);
        FOpenLine = true;
    } else {
        FErr << ProgressBarText(Percent) << '\n';
    }
    FErr.flush();
}

void TStreamPrintEvents::EndBar()
{
    if (FOpenLine) {
        FErr << '\n';
        FErr.flush();
        FOpenLine = false;
    }
}

void TStreamPrintEvents::Line(const QString& Text)
{
    EndBar();
    WriteLine(FErr, Text);
}

void TStreamPrintEvents::HeadTemperature(int32_t Celsius)
{
    Line(QStringLiteral("Kopf: %1 °C").arg(Celsius));
}

void TStreamPrintEvents::Head(const TNbHeadNote& Note)
{
    Line(QString::fromStdString(HeadNoteText(Note)));
}

void TStreamPrintEvents::PrinterState(uint8_t Code)
{
    const QString text = PrinterStateText(Code);
    if (!text.isEmpty())
        Line(text);
}

void TStreamPrintEvents::Step(const QString& Text)
{
    Line(Text);
}

void TStreamPrintEvents::FailureLog(const QStringList& Lines)
{
    EndBar();
    // The bar's line is ended even for an empty log, and then nothing more is written.
    if (Lines.isEmpty())
        return;
    Line(QStringLiteral("Protokoll der Verbindung:"));
    for (const QString& line : Lines)
        WriteLine(FErr, QStringLiteral("  ") + line);
}

bool TStreamPrintEvents::Ask(const QString& Question)
{
    // Without an input stream the answer is no at once, and the question is not shown.
    if (!FAnswers)
        return false;
    EndBar();
    FErr << Question.toStdString() << " [j/N] ";
    FErr.flush();
    std::string answer;
    std::getline(*FAnswers, answer);
    const QString a = QString::fromStdString(answer).trimmed().toLower();
    // Only j, ja, y and yes count as yes, after trimming and lowercasing; an empty line or the end
    // of input is no.
    return a == QStringLiteral("j") || a == QStringLiteral("ja") || a == QStringLiteral("y") || a == QStringLiteral("yes");
}
