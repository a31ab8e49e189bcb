// The editor's side of recovery copies: when a copy is written or removed,
// and how a copy that a crash left behind is offered back at start.
#include "editor/dialogs.h"
#include "editor/label_main_form.h"
#include "editor/recovery_copy.h"
#include "model/label_doc.h"

#include <QDir>
#include <QTimer>

void TLabelMainForm::ScheduleRecoveryCopy()
{
    // Not restarted by every keystroke: a copy comes at most the delay after
    // the first change since the last one, however busy the user is.
    if (FRecoveryTimer && !FRecoveryTimer->isActive())
        FRecoveryTimer->start();
}

void TLabelMainForm::UpdateRecoveryCopy()
{
    if (!FRecovery)
        return;
    if (FRecoveryTimer)
        FRecoveryTimer->stop();
    if (!FDoc->Modified) {
        FRecovery->Remove();
        return;
    }
    try {
        FRecovery->Write(*FDoc);
    } catch (const std::exception& e) {
        // Editing goes on; the user learns that a crash would now cost work.
        SetStatus(3, QString::fromUtf8(e.what()));
    }
}

void TLabelMainForm::OfferRecovery()
{
    if (!FRecovery)
        return;
    for (const TRecoveryCopy& C : FRecovery->Orphans()) {
        const QString when = C.Written.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm 'Uhr'"));
        if (C.Damaged) {
            FRecovery->Discard(C);
            FDialogs->ShowWarning(this, QStringLiteral("Eine Wiederherstellungskopie vom %1 ist beschädigt und kann "
                                                       "nicht geöffnet werden; sie wurde verworfen.")
                                            .arg(when));
            continue;
        }
        const QString name = C.LabelName.isEmpty() ? QStringLiteral("Neues Etikett") : C.LabelName;
        const QString where = C.FileName.isEmpty()
                                  ? QStringLiteral("Das Etikett war noch nie gespeichert.")
                                  : QStringLiteral("Gespeichert war es zuletzt als \"%1\".").arg(QDir::toNativeSeparators(C.FileName));
        const std::optional<bool> restore = FDialogs->AskRestore(
            this, QStringLiteral("Pellwerk wurde nicht ordnungsgemäß beendet. Vom Etikett \"%1\" gibt es eine "
                                 "Wiederherstellungskopie vom %2 mit nicht gespeicherten Änderungen. %3\n\n"
                                 "Wiederherstellen öffnet das Etikett mit diesen Änderungen, Verwerfen löscht die Kopie.")
                      .arg(name, when, where));
        if (!restore)
            return;  // the copies wait for the next start
        if (!*restore) {
            FRecovery->Discard(C);
            continue;
        }
        if (!ConfirmDiscard())
            return;
        FDoc->LoadFromBytes(C.Bytes, C.FileName);
        FDoc->FileName = C.FileName;
        FDoc->Modified = true;
        ResetEditState();
        RefreshAll();
        FocusCanvas();
        // The restored work is this run's copy from now on.
        UpdateRecoveryCopy();
        FRecovery->Discard(C);
        SetStatus(3, QStringLiteral("Wiederhergestellt: ") + FDoc->Name);
        // One label at a time: further copies are offered at the next start.
        return;
    }
}
