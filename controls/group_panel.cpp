/*
 * Creates a white panel of fixed height with a title label, used to group properties. The panel
 * paints its own background from a palette set to white, so it stays white whatever the style. The
 * title is placed at a fixed spot and sized to fit its text.
 */
#include "controls/group_panel.h"

#include "controls/ui_font.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

QWidget* CreateGroupPanel(QWidget* Owner, QWidget* Parent, const QString& Title, int Height)
{
    auto* panel = new QWidget(Parent ? Parent : Owner);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setFixedHeight(Height);

    auto* title = new QLabel(Title, panel);
    title->setObjectName(QStringLiteral("GroupTitle"));
    title->setFont(UiFont(10, TUiWeight::Semibold));
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, QColor(32, 32, 32));
    title->setPalette(tp);
    // Plain text, so a title containing "<" is never read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->move(14, 10);
    title->adjustSize();
    return panel;
}
