#pragma once
// The events of a printer session as lines of text on a stream, as the
// command line and the print queue show them: steps, the printer's warnings
// and head temperature, the cool-down and energy lines, a progress bar that a
// terminal redraws in place, and the link's log when something fails.

#include "printjob/print_events.h"

#include <QString>

#include <cstdint>
#include <iosfwd>
#include <string>

void WriteLine(std::ostream& S, const QString& Text);

// Percent Sent of Total with integer division; 0 for a total of 0 or less.
int ProgressPercent(int64_t Sent, int64_t Total);
// "Drucke … [#####     ] 50 %".
std::string ProgressBarText(int Pct);

class TStreamPrintEvents : public TPrintEvents {
public:
    // Terminal: the bar is redrawn in place; a file or pipe gets one line per
    // step. Answers: a person at a terminal, or null when nobody can be asked.
    TStreamPrintEvents(std::ostream& AErr, bool ATerminal, std::istream* AAnswers);

    void Progress(int Percent) override;
    void HeadTemperature(int32_t Celsius) override;
    void Head(const TNbHeadNote& Note) override;
    void PrinterState(uint8_t Code) override;
    void Step(const QString& Text) override;
    void FailureLog(const QStringList& Lines) override;
    bool CanAsk() const override { return FAnswers != nullptr; }
    bool Ask(const QString& Question) override;

protected:
    // Ends the bar's line, if one was drawn in place, and writes Text.
    void Line(const QString& Text);
    void EndBar();

private:
    std::ostream& FErr;
    bool FTerminal;
    std::istream* FAnswers;
    int FLastPct = -1;
    bool FOpenLine = false;
};
