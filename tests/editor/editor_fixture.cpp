/*
 * Support code for the label editor tests. TScriptedDialogs answers the form's dialog calls from
 * queues the test fills in advance, logs each text into Shown with a prefix for the dialog kind,
 * and records a failure when a question comes with nothing queued. TEditorFixture::Create builds
 * the main form with these dialogs, a clock that reads the fixture's Now and a print controller
 * made over Ble, then waits for the template browser to finish loading.
 */
#include "editor_fixture.h"

#include "editor/template_browser.h"
#include "printing/print_controller.h"
#include "settings/app_settings.h"

#include <QListView>

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

TDialogs::TAnswer TScriptedDialogs::AskYesNoCancel(QWidget*, const QString& text)
{
    Shown << QStringLiteral("yesnocancel: ") + text;
    // With no answer queued, the question is recorded as a failure and answered Cancel, so the
    // form can go on.
    if (YesNoCancel.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return TAnswer::Cancel;
    }
    const TAnswer a = YesNoCancel.front();
    YesNoCancel.pop_front();
    return a;
}

bool TScriptedDialogs::AskYesNo(QWidget*, const QString& text)
{
    Shown << QStringLiteral("yesno: ") + text;
    if (YesNo.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool a = YesNo.front();
    YesNo.pop_front();
    return a;
}

void TScriptedDialogs::ShowInfo(QWidget*, const QString& text)
{
    Shown << QStringLiteral("info: ") + text;
}

void TScriptedDialogs::ShowWarning(QWidget*, const QString& text)
{
    Shown << QStringLiteral("warning: ") + text;
}

void TScriptedDialogs::ShowError(QWidget*, const QString& text)
{
    Shown << QStringLiteral("error: ") + text;
}

bool TScriptedDialogs::InputBox(QWidget*, const QString& caption, const QString& prompt, QString& Value)
{
    Shown << QStringLiteral("input: %1 | %2 | %3").arg(caption, prompt, Value);
    if (Inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << caption.toStdString();
        return false;
    }
    // Each queued input is an (accepted, text) pair; when it is refused, Value keeps what the form
    // passed in.
    const auto [ok, answer] = Inputs.front();
    Inputs.pop_front();
    if (ok)
        Value = answer;
    return ok;
}

QString TScriptedDialogs::OpenFile(QWidget*, const QString& title, const QString& filter)
{
    Shown << QStringLiteral("open: %1 | %2").arg(title, filter);
    if (Files.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
        return {};
    }
    const QString f = Files.front();
    Files.pop_front();
    return f;
}

bool TScriptedDialogs::ChooseItem(QWidget*, const QString& caption, const QString& prompt, const QStringList& Items,
                                  int& Index)
{
    // The logged Index is the form's preselection, before any answer is applied.
    Shown << QStringLiteral("choose: %1 | %2 | %3 | %4").arg(caption, prompt, Items.join(QLatin1Char(','))).arg(Index);
    if (Choices.empty()) {
        ADD_FAILURE() << "unexpected choice: " << caption.toStdString();
        return false;
    }
    const int choice = Choices.front();
    Choices.pop_front();
    // A negative queued choice acts as a cancelled dialog and leaves Index unchanged.
    if (choice < 0)
        return false;
    Index = choice;
    return true;
}

void ResetDataFolder()
{
    QDir(TAppSettings::AppDir()).removeRecursively();
    QDir(TThumbnailCache::DefaultFolder()).removeRecursively();
}

QStringList ListCaptions(const QListView* List)
{
    QStringList c;
    if (!List) {
        ADD_FAILURE() << "no templates list";
        return c;
    }
    for (int i = 0; i < List->model()->rowCount(); ++i)
        c << List->model()->index(i, 0).data().toString();
    return c;
}

bool WaitForTemplates(TLabelMainForm& Form, int TimeoutMs)
{
    TTemplateBrowser* b = Form.TemplateBrowser();
    // Polls until the browser stops loading; returns false if the time runs out first.
    return QTest::qWaitFor([b] { return !b->Loading(); }, TimeoutMs);
}

TBlockedFolder::TBlockedFolder(const QString& APath) : FPath(APath)
{
    // The folder is deleted and a file is created at its path, so anything that needs a folder
    // there fails; the destructor deletes only that file.
    EXPECT_TRUE(QDir(APath).removeRecursively());
    QFile f(APath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << APath.toStdString();
}

TBlockedFolder::~TBlockedFolder()
{
    QFile::remove(FPath);
}

TLabelMainForm& TEditorFixture::Create(bool show)
{
    TMainFormDeps deps;
    deps.Dialogs = &Dialogs;
    // The form reads the time through this lambda, so a test moves the form's clock by changing
    // Now.
    deps.TickMs = [this] { return Now; };
    deps.Printing = PrintControllerMaker(&Ble);
    Form = std::make_unique<TLabelMainForm>(deps);
    if (show) {
        Form->show();
        Form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // A template load that times out is recorded as a failure, but the form is still returned.
    EXPECT_TRUE(WaitForTemplates(*Form));
    return *Form;
}
