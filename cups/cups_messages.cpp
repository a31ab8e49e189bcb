#include "cups/cups_messages.h"

#include "protocol/notifications.h"

#include <QStringList>

#include <cstdio>

namespace {

// The printer's states and the queue's state reasons for them; the PPD
// declares the two of our own.
struct TReason {
    uint8_t Code;
    const char* Keyword;
};
constexpr TReason kReasons[] = {{NbStateNoPaper, "media-empty-error"},
                                {NbStateOverheated, "com.mirvo-overheated-warning"},
                                {NbStateBatteryLow, "com.mirvo-battery-low-warning"}};

} // namespace

void CupsMessage(const char* Kind, const QString& Text)
{
    QString line = Text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray utf8 = line.toUtf8();
    std::fprintf(stderr, "%s: %s\n", Kind, utf8.constData());
    std::fflush(stderr);
}

TCupsMessageStream::TCupsMessageStream(const char* Kind) : std::ostream(nullptr), FBuf(Kind)
{
    rdbuf(&FBuf);
}

TCupsMessageStream::~TCupsMessageStream()
{
    FBuf.FlushLine();
}

void TCupsMessageStream::TLineBuf::FlushLine()
{
    // A terminal's carriage return starts the line anew; CUPS gets whole lines.
    const size_t cr = FLine.rfind('\r');
    if (cr != std::string::npos)
        FLine.erase(0, cr + 1);
    if (!FLine.empty())
        CupsMessage(FKind, QString::fromUtf8(FLine.data(), static_cast<qsizetype>(FLine.size())));
    FLine.clear();
}

TCupsMessageStream::TLineBuf::int_type TCupsMessageStream::TLineBuf::overflow(int_type C)
{
    if (traits_type::eq_int_type(C, traits_type::eof()))
        return traits_type::not_eof(C);
    const char c = traits_type::to_char_type(C);
    if (c == '\n')
        FlushLine();
    else
        FLine.push_back(c);
    return C;
}

std::streamsize TCupsMessageStream::TLineBuf::xsputn(const char* S, std::streamsize N)
{
    for (std::streamsize i = 0; i < N; ++i)
        overflow(traits_type::to_int_type(S[i]));
    return N;
}

TCupsPrintEvents::TCupsPrintEvents() : TStreamPrintEvents(FInfo, false, nullptr), FInfo("INFO") {}

void TCupsPrintEvents::PrinterState(uint8_t Code)
{
    // The earlier reason goes before the new one comes, and the warning's
    // words follow as an INFO line.
    ClearReasons();
    for (const TReason& r : kReasons)
        if (r.Code == Code)
            CupsMessage("STATE", QStringLiteral("+") + QLatin1String(r.Keyword));
    TStreamPrintEvents::PrinterState(Code);
}

void TCupsPrintEvents::ClearReasons()
{
    QStringList all;
    for (const TReason& r : kReasons)
        all << QLatin1String(r.Keyword);
    CupsMessage("STATE", QStringLiteral("-") + all.join(QLatin1Char(',')));
}
