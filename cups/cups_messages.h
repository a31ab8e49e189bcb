#pragma once
// What a backend tells CUPS goes to standard error, one line per message,
// each starting with its kind ("INFO:", "ERROR:", "STATE:", "DEBUG:",
// "PAGE:"). The queue shows the latest INFO or ERROR as the printer's state
// message and the STATE keywords as its state reasons.

#include "printjob/stream_events.h"

#include <QString>

#include <ostream>
#include <streambuf>
#include <string>

// Sends one message of the given kind; line breaks inside Text become spaces.
void CupsMessage(const char* Kind, const QString& Text);

// A stream whose every line becomes one message of Kind, so the command-line
// code can write to it as to a terminal.
class TCupsMessageStream : public std::ostream {
public:
    explicit TCupsMessageStream(const char* Kind);
    ~TCupsMessageStream() override;

private:
    class TLineBuf : public std::streambuf {
    public:
        explicit TLineBuf(const char* Kind) : FKind(Kind) {}
        void FlushLine();

    protected:
        int_type overflow(int_type C) override;
        std::streamsize xsputn(const char* S, std::streamsize N) override;

    private:
        const char* FKind;
        std::string FLine;
    };
    TLineBuf FBuf;
};

// The printer session's events as the queue shows them: every line an INFO
// message, and the printer's state also as the queue's state reasons, which
// desktops show as icons.
class TCupsPrintEvents : public TStreamPrintEvents {
public:
    TCupsPrintEvents();
    void PrinterState(uint8_t Code) override;
    // Clears every reason this backend may have set, at the start and end of a job.
    static void ClearReasons();
    std::ostream& Info() { return FInfo; }

private:
    TCupsMessageStream FInfo;
};
