/*
 * Colours a widget's text through its palette and places captions and the placeholder hint label,
 * with its full list in the tooltip, inside the properties groups.
 */
#include "editor/props_caption.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void SetTextColour(QWidget* W, const QColor& C)
{
    // Works on a copy of the palette and sets it back; labels and check boxes draw their text in
    // WindowText.
    QPalette Pal = W->palette();
    Pal.setColor(QPalette::WindowText, C);
    W->setPalette(Pal);
}

QLabel* AddCaption(QWidget* Parent, const QString& Caption, int Left, int Top, const QColor& Colour)
{
    auto* L = new QLabel(Caption, Parent);
    L->move(Left, Top + 3);
    SetTextColour(L, Colour);
    // Sized after text and colour are set, so the label fits its caption exactly.
    L->adjustSize();
    return L;
}

QLabel* AddPlaceholderHint(QWidget* Parent, int Left, int Top)
{
    QLabel* L = AddCaption(Parent, QStringLiteral("Platzhalter: {NR:0001} {DATUM+30} {KW} …"), Left, Top,
                           kHintColour);
    L->setObjectName(QStringLiteral("LblPlaceholders"));
    L->setToolTip(QStringLiteral(
        "{NR}  Nummer der Kopie: 1, 2, 3 …\n"
        "{NR:0001}  laufende Nummer mit Stellen: 0001, 0002 …\n"
        "{NR:10+5}  in Schritten: 10, 15, 20 …\n"
        "{DATUM}  heute, z. B. 31.01.2027\n"
        "{DATUM+30}  in 30 Tagen; {DATUM+2W}, {DATUM+6M}, {DATUM+1J}: Wochen, Monate, Jahre; {DATUM-1}: gestern\n"
        "{DATUM:TT.MM.JJ}  mit Format: T TT TTT TTTT, M MM MMM MMMM, JJ JJJJ\n"
        "{DATUM+6M:MM/JJJJ}  beides: 07/2027\n"
        "{KW}  Kalenderwoche\n"
        "{ZEIT}  Uhrzeit 14:30; {ZEIT:hh.mm}: 14.30\n"
        "{JAHR}  Jahr\n"
        "Mehr dazu in der Hilfe (F1)."));
    return L;
}
