/*
 * Resolves a command's label argument to a file (the path itself, or a template of that name in
 * the templates folder), loads it with errors that name the path, lists the templates and reads
 * the --now option. LoadLabel runs ResolveLabelPath and then LoadLabelFile. ResolveLabelPath and
 * ListTemplates both call EnsureBuiltinTemplates before they look in the folder, so an empty
 * folder is filled first. ParseNow's result goes to TPlaceholderClockScope, which fixes the
 * placeholder clock until the scope ends.
 */
#include "cli/cli_label.h"

#include "cli/cli_args.h"
#include "cli/cli_error.h"
#include "model/builtin_templates.h"
#include "model/label_doc.h"
#include "model/placeholders.h"
#include "settings/app_settings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

QString ResolveLabelPath(const QString& Arg)
{
    // An existing file wins even when a template of the same name exists.
    if (QFileInfo(Arg).isFile())
        return Arg;
    // A name with the label extension is a file name: when mistyped it must
    // be reported as missing, not quietly replaced by a template. Template
    // names may hold a slash ("Preis: 5/kg"); SafeFileName maps it.
    const bool templateName = !Arg.endsWith(kLabelFileExt, Qt::CaseInsensitive) && !Arg.trimmed().isEmpty();
    if (templateName) {
        EnsureBuiltinTemplates();
        const QString candidate = QDir(TAppSettings::TemplateDir()).filePath(SafeFileName(Arg) + kLabelFileExt);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // When no template file matches, the argument is returned as typed, so the load error names
    // what the user wrote.
    return Arg;
}

std::unique_ptr<TLabelDoc> LoadLabel(const QString& Arg)
{
    return LoadLabelFile(ResolveLabelPath(Arg));
}

std::unique_ptr<TLabelDoc> LoadLabelFile(const QString& Path)
{
    auto doc = std::make_unique<TLabelDoc>();
    // The loader's reason is kept but rethrown as std::runtime_error, so callers cannot tell
    // failure kinds apart by type.
    try {
        doc->LoadFromFile(Path);
    } catch (const std::exception& e) {
        throw std::runtime_error(QStringLiteral("Etikett \"%1\" konnte nicht geladen werden: %2")
                                     .arg(Path, QString::fromUtf8(e.what()))
                                     .toStdString());
    }
    return doc;
}

void EnsureBuiltinTemplates()
{
    const QString dir = TAppSettings::TemplateDir();
    const QStringList labels = QDir(dir).entryList({QStringLiteral("*") + kLabelFileExt}, QDir::Files);
    // The folder is filled only when it holds no label at all; a single remaining label keeps
    // deleted built-ins from coming back.
    if (labels.isEmpty())
        CreateBuiltinTemplates(dir);
}

std::vector<TTemplateEntry> ListTemplates(QStringList* Skipped)
{
    EnsureBuiltinTemplates();
    const QDir dir(TAppSettings::TemplateDir());
    std::vector<TTemplateEntry> out;
    for (const QString& file :
         dir.entryList({QStringLiteral("*") + kLabelFileExt}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString path = dir.filePath(file);
        TLabelDoc doc;
        // A file that fails to load is skipped instead of ending the listing; with a null Skipped
        // the failure goes unreported.
        try {
            doc.LoadFromFile(path);
        } catch (const std::exception& e) {
            if (Skipped)
                *Skipped << path + QStringLiteral(": ") + QString::fromUtf8(e.what());
            continue;
        }
        out.push_back({doc.Name, path});
    }
    return out;
}

std::optional<QDateTime> ParseNow(const TCliArgs& A)
{
    const std::optional<QString> text = A.Value(QStringLiteral("--now"));
    if (!text)
        return std::nullopt;
    // Spaces around the text are trimmed, but the format must match exactly; seconds or another
    // separator give an invalid result.
    const QDateTime t = QDateTime::fromString(text->trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!t.isValid())
        throw ECliUsage(QStringLiteral("--now erwartet Datum und Uhrzeit als \"JJJJ-MM-TT HH:MM\", nicht \"%1\"")
                            .arg(*text)
                            .toStdString(),
                        A.Command.toStdString());
    return t;
}

TPlaceholderClockScope::TPlaceholderClockScope(const std::optional<QDateTime>& ANow)
{
    // FSet records whether this object set the clock, so the destructor resets only a clock it set
    // itself.
    if (ANow) {
        SetPlaceholderClock(ANow);
        FSet = true;
    }
}

TPlaceholderClockScope::~TPlaceholderClockScope()
{
    if (FSet)
        SetPlaceholderClock(std::nullopt);
}
