#include "cups/cups_options.h"

#include <cups/cups.h>
// The PPD functions are what a backend has to read the defaults of its
// queue: CUPS marks them deprecated for clients (which should ask the
// scheduler), not for the programs the scheduler runs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace {

const char* const kOptions[] = {"PageSize",      "PellwerkDither", "PellwerkWide", "PellwerkEnergy",
                                "PellwerkDensity", "PellwerkFeed",   "PellwerkGap"};

struct TOptions {
    int Count = 0;
    cups_option_t* List = nullptr;
    ~TOptions() { cupsFreeOptions(Count, List); }
};

// The job's own words for a custom size, which the PPD only marks as "Custom".
QString CustomSize(const TOptions& O)
{
    for (const char* name : {"PageSize", "media", "PageRegion"})
        if (const char* v = cupsGetOption(name, O.Count, O.List))
            for (const QString& part : QString::fromUtf8(v).split(QLatin1Char(',')))
                if (part.startsWith(QStringLiteral("Custom."), Qt::CaseInsensitive) ||
                    part.startsWith(QStringLiteral("custom_"), Qt::CaseInsensitive))
                    return part;
    return QStringLiteral("Custom");
}

} // namespace

std::map<QString, QString> CupsMarkedChoices(const QString& PpdFile, const QString& JobOptions)
{
    TOptions o;
    const QByteArray text = JobOptions.toUtf8();
    o.Count = cupsParseOptions(text.constData(), 0, &o.List);
    std::map<QString, QString> out;
    if (PpdFile.isEmpty()) {
        for (const char* name : kOptions)
            if (const char* v = cupsGetOption(name, o.Count, o.List))
                out[QString::fromLatin1(name)] = QString::fromUtf8(v);
        return out;
    }
    const std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> ppd(ppdOpenFile(PpdFile.toLocal8Bit().constData()),
                                                                 ppdClose);
    if (!ppd)
        throw std::runtime_error(
            QStringLiteral("Die Druckerbeschreibung \"%1\" kann nicht gelesen werden").arg(PpdFile).toStdString());
    ppdMarkDefaults(ppd.get());
    cupsMarkOptions(ppd.get(), o.Count, o.List);
    for (const char* name : kOptions)
        if (const ppd_choice_t* c = ppdFindMarkedChoice(ppd.get(), name))
            out[QString::fromLatin1(name)] = QString::fromLatin1(c->choice);
    const auto size = out.find(QStringLiteral("PageSize"));
    if (size != out.end() && size->second.compare(QStringLiteral("Custom"), Qt::CaseInsensitive) == 0)
        size->second = CustomSize(o);
    return out;
}
#pragma GCC diagnostic pop
