// The templates panel on the left, and the label commands New, Save, Save as.
#include "controls/modern_button.h"
#include "controls/ui_font.h"
#include "editor/dialogs.h"
#include "editor/label_main_form.h"
#include "editor/template_browser.h"
#include "model/builtin_templates.h"
#include "model/label_doc.h"
#include "settings/app_settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>
#include <stdexcept>

namespace {

// Trims every character from U+0000 to U+0020 at both ends.
QString TrimControls(const QString& s)
{
    // Works on UTF-16 code units from both ends. Unlike QString::trimmed, it also strips control
    // characters such as U+0001 that are not whitespace; a string made only of these gives an
    // empty result.
    int b = 0;
    int e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString TemplatePath(const QString& name)
{
    // The path depends only on the name, so the existence checks before saving test exactly the
    // file a save would write.
    return QDir(TAppSettings::TemplateDir()).filePath(SafeFileName(name) + QStringLiteral(".pellwerk"));
}

// Whether two paths name one template file. Spelling alone cannot tell: where
// the file system ignores case, "Anna" and "anna" are one file, and where it
// does not they are two templates, and mistaking one for the other would
// overwrite or delete the wrong one.
bool SameFile(const QString& a, const QString& b)
{
    // An empty path names no file, so an unsaved label with an empty FileName never matches a
    // template.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // The error_code overload does not throw; if a file is missing or cannot be checked it returns
    // false, so a path not yet written counts as a different file.
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), ec);
}

void RemoveFileOrThrow(const QString& path)
{
    QFile f(path);
    // A failure reaches the caller as an exception carrying the path and the system's reason.
    if (!f.remove())
        throw std::runtime_error(
            QStringLiteral("Die Datei \"%1\" konnte nicht gelöscht werden: %2").arg(path, f.errorString()).toStdString());
}

} // namespace

void TLabelMainForm::BuildTemplatesPanel()
{
    auto* lay = new QVBoxLayout(PnlLeft);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* header = new QWidget(PnlLeft);
    header->setFixedHeight(40);
    auto* title = new QLabel(QStringLiteral("Vorlagen"), header);
    title->setFont(UiFont(12, TUiWeight::Semibold));
    QPalette pal = title->palette();
    pal.setColor(QPalette::WindowText, QColor(32, 32, 32));
    title->setPalette(pal);
    title->move(14, 11);
    title->adjustSize();
    lay->addWidget(header);

    TTemplateBrowser::TOptions opts;
    opts.CacheFolder = FThumbCacheDir;
    FTemplates = new TTemplateBrowser(opts, PnlLeft);
    FTemplates->OnOpen = [this](const QString& path) { OpenTemplate(path); };
    // The browser marks the open label's template with the same file test that rename and delete
    // use.
    FTemplates->IsCurrent = [this](const QString& path) { return SameFile(path, FDoc->FileName); };
    auto* listBox = new QHBoxLayout;
    listBox->setContentsMargins(6, 0, 6, 0);
    listBox->addWidget(FTemplates);
    lay->addLayout(listBox, 1);

    auto* buttons = new QWidget(PnlLeft);
    buttons->setFixedHeight(76);
    int X = 8;
    // AddButton decides the horizontal place; row only sets the vertical one, 4 for the first row
    // and 38 for the second, inside the 76-pixel strip.
    auto row = [](TModernButton* b, int top) { b->move(b->x(), top); };
    row(AddButton(buttons, QStringLiteral("Öffnen"), true, QStringLiteral("Vorlage in den Editor laden (Doppelklick)"),
                  [this] { OpenTemplate(SelectedTemplate()); }, X, ikGlyph, 0xE8E5),
        4);
    row(AddButton(buttons, QStringLiteral("Kopie"), true, QStringLiteral("Kopie der Vorlage anlegen"),
                  [this] { CopyTemplate(); }, X, ikGlyph, 0xE8C8),
        4);
    // The second row starts again from the left margin.
    X = 8;
    row(AddButton(buttons, QStringLiteral("Umbenennen"), true, QString(), [this] { RenameTemplate(); }, X, ikGlyph,
                  0xE8AC),
        38);
    row(AddButton(buttons, QString(), true, QStringLiteral("Vorlage löschen"), [this] { DeleteTemplate(); }, X,
                  ikGlyph, 0xE74D),
        38);
    row(AddButton(buttons, QString(), true, QStringLiteral("Vorlagenordner im Explorer öffnen"),
                  [this] { OpenTemplateFolder(); }, X, ikGlyph, 0xE838),
        38);
    lay->addWidget(buttons);
}

void TLabelMainForm::LoadTemplates()
{
    FTemplates->Reload();
}

QString TLabelMainForm::SelectedTemplate() const
{
    return FTemplates->SelectedPath();
}

void TLabelMainForm::OpenTemplate(const QString& FileName)
{
    // An empty path (no selection) returns before any question, and a refused discard leaves the
    // current label as it is.
    if (FileName.isEmpty() || !ConfirmDiscard())
        return;
    try {
        FDoc->LoadFromFile(FileName);
    } catch (const std::exception& e) {
        FDialogs->ShowError(this, QStringLiteral("Vorlage konnte nicht geladen werden:\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    // Undo entries and the selection point into the previous contents, so they are dropped before
    // anything repaints.
    ResetEditState();
    FSettings->LastTemplate = FileName;
    RefreshAll();
    SetStatus(3, QStringLiteral("Vorlage geladen: ") + FDoc->Name);
}

void TLabelMainForm::NewLabel()
{
    if (!ConfirmDiscard())
        return;
    FDoc->Clear();
    ResetEditState();
    RefreshAll();
    SetStatus(3, QStringLiteral("Neues Etikett – Elemente über die Werkzeugleiste einfügen"));
}

void TLabelMainForm::SaveLabel()
{
    // A label that was never saved has no file to write to, so Save becomes Save as.
    if (FDoc->FileName.isEmpty()) {
        SaveLabelAs();
        return;
    }
    // An exception from the write is not caught here, and it leaves LastTemplate, the list and the
    // title unchanged.
    FDoc->SaveToFile(FDoc->FileName);
    FSettings->LastTemplate = FDoc->FileName;
    LoadTemplates();
    UpdateTitle();
    SetStatus(3, QStringLiteral("Gespeichert: ") + FDoc->Name);
}

void TLabelMainForm::SaveLabelAs()
{
    QString answer = FDoc->Name;
    if (!FDialogs->InputBox(this, QStringLiteral("Als Vorlage speichern"), QStringLiteral("Name der Vorlage:"), answer))
        return;
    answer = TrimControls(answer);
    // A name made only of blanks or control characters cancels, just as the dialog's cancel does.
    if (answer.isEmpty())
        return;
    const QString path = TemplatePath(answer);
    // The overwrite question is asked only for another template's file; saving again under the
    // label's own file goes straight through.
    if (QFileInfo::exists(path) && !SameFile(path, FDoc->FileName)
        && !FDialogs->AskYesNo(this, QStringLiteral("Die Vorlage \"%1\" gibt es schon. Überschreiben?").arg(answer)))
        return;
    // The name changes only with a successful save, so a failed write leaves
    // the label as it was.
    const QString oldName = FDoc->Name;
    FDoc->Name = answer;
    try {
        FDoc->SaveToFile(path);
    } catch (...) {
        FDoc->Name = oldName;
        throw;
    }
    // LastTemplate follows the new path only once the write has succeeded.
    FSettings->LastTemplate = path;
    LoadTemplates();
    ShowLabelProps();
    UpdateTitle();
    SetStatus(3, QStringLiteral("Gespeichert: ") + answer);
}

void TLabelMainForm::CopyTemplate()
{
    const QString src = SelectedTemplate();
    if (src.isEmpty())
        return;
    TLabelDoc doc;
    doc.LoadFromFile(src);
    const QString n = doc.Name;
    QString candidate = n + QStringLiteral(" (Kopie)");
    // This tries "Name (Kopie)", then "Name (Kopie 2)", "Name (Kopie 3)" and so on, until no file
    // exists under that name.
    for (int k = 2; QFileInfo::exists(TemplatePath(candidate)); ++k)
        // One pass: a chained arg() would also fill a "%2" inside the name.
        candidate = QStringLiteral("%1 (Kopie %2)").arg(n, QString::number(k));
    doc.Name = candidate;
    // The copy is the loaded document saved again under the new name, not a byte copy of the file.
    doc.SaveToFile(TemplatePath(candidate));
    LoadTemplates();
}

void TLabelMainForm::RenameTemplate()
{
    const QString src = SelectedTemplate();
    if (src.isEmpty())
        return;
    TLabelDoc doc;
    doc.LoadFromFile(src);
    QString answer = doc.Name;
    if (!FDialogs->InputBox(this, QStringLiteral("Vorlage umbenennen"), QStringLiteral("Neuer Name:"), answer))
        return;
    answer = TrimControls(answer);
    if (answer.isEmpty())
        return;
    const QString dst = TemplatePath(answer);
    // A clash is refused unless the target is the source itself, as when only the case changes
    // where the file system ignores case.
    if (QFileInfo::exists(dst) && !SameFile(dst, src)) {
        FDialogs->ShowWarning(this, QStringLiteral("Eine Vorlage mit diesem Namen gibt es schon."));
        return;
    }
    // This is decided before anything is written or removed; afterwards src may no longer exist,
    // and SameFile would report false.
    const bool isOpen = SameFile(FDoc->FileName, src);
    doc.Name = answer;
    // The new file is written first and the old one removed only after that, so a failed save
    // leaves the template under its old name.
    doc.SaveToFile(dst);
    // A new spelling of the same name is a second file where case counts.
    if (!SameFile(dst, src))
        RemoveFileOrThrow(src);
    // The open label takes the new file and name in place; its other edits stay and Modified is
    // left as it was.
    if (isOpen) {
        FDoc->FileName = dst;
        FDoc->Name = answer;
        ShowLabelProps();
        UpdateTitle();
    }
    LoadTemplates();
}

void TLabelMainForm::DeleteTemplate()
{
    const QString file = SelectedTemplate();
    if (file.isEmpty())
        return;
    // The question shows the browser's name for the entry, not a name read from the file.
    const QString caption = FTemplates->SelectedName();
    if (!FDialogs->AskYesNo(this, QStringLiteral("Vorlage \"%1\" wirklich löschen?").arg(caption)))
        return;
    // This is checked before removal, for the same reason as in RenameTemplate.
    const bool isOpen = SameFile(FDoc->FileName, file);
    RemoveFileOrThrow(file);
    if (isOpen) {
        // The label stays open but has lost its file: an empty FileName makes Save ask for a name,
        // and Modified marks it as unsaved.
        FDoc->FileName.clear();
        FDoc->Modified = true;
        UpdateTitle();
    }
    LoadTemplates();
}

void TLabelMainForm::OpenTemplateFolder()
{
    // Opens the template folder with the desktop's default handler for local folders.
    QDesktopServices::openUrl(QUrl::fromLocalFile(TAppSettings::TemplateDir()));
}
