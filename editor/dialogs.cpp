/*
 * Qt's message boxes, input dialogs and file dialog behind the TDialogs interface, plus the
 * translation of "Name|patterns" filters into Qt's filter syntax.
 */
#include "editor/dialogs.h"
#include "controls/plain_message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

QString QtFileFilter(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList entries;
    // Parts are read in name/pattern pairs: "Bilder|*.png;*.jpg|Alle|*.*" gives "Bilder (*.png
    // *.jpg);;Alle (*)", and a trailing name with no pattern part is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

TDialogs::TAnswer TQtDialogs::AskYesNoCancel(QWidget* parent, const QString& text)
{
    // Yes is the default button here, while AskYesNo defaults to No; any result other than Yes or
    // No counts as Cancel.
    const auto r = PlainMessageBox(QMessageBox::Question, parent, text,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (r == QMessageBox::Yes)
        return TAnswer::Yes;
    if (r == QMessageBox::No)
        return TAnswer::No;
    return TAnswer::Cancel;
}

bool TQtDialogs::AskYesNo(QWidget* parent, const QString& text)
{
    return PlainMessageBox(QMessageBox::Question, parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void TQtDialogs::ShowInfo(QWidget* parent, const QString& text)
{
    PlainMessageBox(QMessageBox::Information, parent, text);
}

void TQtDialogs::ShowWarning(QWidget* parent, const QString& text)
{
    PlainMessageBox(QMessageBox::Warning, parent, text);
}

void TQtDialogs::ShowError(QWidget* parent, const QString& text)
{
    PlainMessageBox(QMessageBox::Critical, parent, text);
}

bool TQtDialogs::InputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& Value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, Value, &ok);
    // On cancel Value keeps the proposal it came in with.
    if (ok)
        Value = answer;
    return ok;
}

QString TQtDialogs::OpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), QtFileFilter(filter));
}

bool TQtDialogs::ChooseItem(QWidget* parent, const QString& caption, const QString& prompt, const QStringList& Items,
                            int& Index)
{
    bool ok = false;
    // The list is not editable, so the answer is one of Items.
    const QString answer = QInputDialog::getItem(parent, caption, prompt, Items, Index, false, &ok);
    if (!ok)
        return false;
    // The index is found again from the chosen text, so with duplicate entries it is that of the
    // first match.
    Index = Items.indexOf(answer);
    return Index >= 0;
}
