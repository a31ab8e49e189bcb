/*
 * Builds the code group and keeps it in step with one element. ShowElement fills the fields under
 * FFilling, so its writes do not emit Edited. A user change runs Changed, which updates which
 * fields are enabled and emits Edited; the panel's handler then calls ApplyTo. Both ShowElement
 * and ApplyTo end in ShowSize, which plans the code and shows its module size and area in
 * millimetres, or the planning error in red.
 */
#include "editor/props_code_group.h"

#include "controls/group_panel.h"
#include "editor/props_caption.h"
#include "editor/props_updating.h"
#include "model/code_layout.h"
#include "model/label_doc.h"
#include "model/model_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

// Colour of the size line when planning the code fails.
const QColor ErrorColour(196, 43, 28);

// Millimetres with a German decimal comma, one place.
QString Mm(int32_t Dots) { return QString::number(Dots / 8.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')); }

}  // namespace

// The group object is parented to Owner, while its panel is created on Parent with the caption
// "Code".
TPropsCodeGroup::TPropsCodeGroup(QWidget* Owner, QWidget* Parent) : QObject(Owner)
{
    QWidget* G = FPanel = CreateGroupPanel(Owner, Parent, QStringLiteral("Code"), 262);
    G->setObjectName(QStringLiteral("GbCode"));

    AddCaption(G, QStringLiteral("Art"), 14, 40);
    CbType = new QComboBox(G);
    CbType->setObjectName(QStringLiteral("CbCodeType"));
    // One entry per code type in enum order, so the list index casts straight to TCodeType.
    for (int T = 0; T < kCodeTypeCount; ++T)
        CbType->addItem(CodeTypeName(static_cast<TCodeType>(T)));
    CbType->setGeometry(96, 40, 168, 24);
    connect(CbType, &QComboBox::currentIndexChanged, this, [this](int) { Changed(); });

    AddCaption(G, QStringLiteral("Daten"), 14, 72);
    EdData = new QLineEdit(G);
    EdData->setObjectName(QStringLiteral("EdCodeData"));
    EdData->setGeometry(96, 72, 168, 24);
    connect(EdData, &QLineEdit::textChanged, this, [this](const QString&) { Changed(); });
    AddPlaceholderHint(G, 14, 98);

    AddCaption(G, QStringLiteral("Fehlerkorrektur"), 14, 126);
    CbEcc = new QComboBox(G);
    CbEcc->setObjectName(QStringLiteral("CbCodeEcc"));
    // Four levels in the order of TCodeEcc, whose value is the list index.
    CbEcc->addItems({QStringLiteral("L (7 %)"), QStringLiteral("M (15 %)"), QStringLiteral("Q (25 %)"),
                     QStringLiteral("H (30 %)")});
    CbEcc->setGeometry(134, 126, 130, 24);
    connect(CbEcc, &QComboBox::currentIndexChanged, this, [this](int) { Changed(); });

    AddCaption(G, QStringLiteral("Modulgröße"), 14, 158);
    CbModule = new QComboBox(G);
    CbModule->setObjectName(QStringLiteral("CbCodeModule"));
    // Index 0 means automatic and index n means n dots, so CodeModule stores the index itself: "3
    // Punkte" is index 3.
    CbModule->addItem(QStringLiteral("Automatisch"));
    CbModule->addItem(QStringLiteral("1 Punkt"));
    for (int M = 2; M <= kCodeModuleMax; ++M)
        CbModule->addItem(QStringLiteral("%1 Punkte").arg(M));
    CbModule->setMaxVisibleItems(21);
    CbModule->setGeometry(134, 158, 130, 24);
    connect(CbModule, &QComboBox::currentIndexChanged, this, [this](int) { Changed(); });

    LblSize = new QLabel(G);
    LblSize->setObjectName(QStringLiteral("LblCodeSize"));
    LblSize->setGeometry(14, 186, 250, 36);
    // Wraps so a long planning error fits in the two lines of height.
    LblSize->setWordWrap(true);
    LblSize->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ChkShowText = new QCheckBox(QStringLiteral("Klartext anzeigen"), G);
    ChkShowText->setObjectName(QStringLiteral("ChkCodeShowText"));
    ChkShowText->setGeometry(14, 226, 250, 20);
    // Dark while it applies; the style's gray once a matrix code makes it moot.
    QPalette Pal = ChkShowText->palette();
    Pal.setColor(QPalette::Active, QPalette::WindowText, kCaptionColour);
    Pal.setColor(QPalette::Inactive, QPalette::WindowText, kCaptionColour);
    ChkShowText->setPalette(Pal);
    connect(ChkShowText, &QCheckBox::toggled, this, [this](bool) { Changed(); });
}

void TPropsCodeGroup::ShowElement(const TLabelElement& E)
{
    // ShowElement's writes fire the fields' signals; FFilling makes Changed ignore them.
    TUpdatingScope Filling(FFilling);
    CbType->setCurrentIndex(static_cast<int>(E.CodeType));
    // Rewriting an unchanged text would throw the caret to the end.
    if (EdData->text() != E.Text)
        EdData->setText(E.Text);
    CbEcc->setCurrentIndex(static_cast<int>(E.CodeEcc));
    // A stored module outside 0..kCodeModuleMax is shown as the nearest end of the list.
    CbModule->setCurrentIndex(std::clamp(E.CodeModule, 0, kCodeModuleMax));
    ChkShowText->setChecked(E.CodeShowText);
    // Changed is muted here, so the enabled states are set directly for the new type.
    EnableForType();
    ShowSize(E);
}

void TPropsCodeGroup::ApplyTo(TLabelElement& E)
{
    if (CbType->currentIndex() >= 0)
        E.CodeType = static_cast<TCodeType>(CbType->currentIndex());
    E.Text = EdData->text();
    if (CbEcc->currentIndex() >= 0)
        E.CodeEcc = static_cast<TCodeEcc>(CbEcc->currentIndex());
    // An empty selection (-1) is stored as 0, meaning automatic.
    E.CodeModule = std::max(CbModule->currentIndex(), 0);
    E.CodeShowText = ChkShowText->isChecked();
    // The size line follows the values just written.
    ShowSize(E);
}

void TPropsCodeGroup::FocusData()
{
    EdData->setFocus(Qt::OtherFocusReason);
    EdData->selectAll();
}

void TPropsCodeGroup::ShowSize(const TLabelElement& E)
{
    try {
        // PlanCode throws EModelError for data the code type cannot hold; the catch below shows
        // the message.
        const TCodePlan P = PlanCode(E, 1);
        // Singular for one dot, plural for more.
        const QString Module = P.Module == 1 ? QStringLiteral("1 Punkt") : QStringLiteral("%1 Punkte").arg(P.Module);
        LblSize->setText(QStringLiteral("%1 pro Modul · %2 × %3 mm")
                             .arg(Module, Mm(P.Area.Width()), Mm(P.Area.Height())));
        SetTextColour(LblSize, kHintColour);
    } catch (const EModelError& Err) {
        LblSize->setText(QStringLiteral("Code ungültig: ") + Err.Message());
        SetTextColour(LblSize, ErrorColour);
    }
}

void TPropsCodeGroup::EnableForType()
{
    // With no type selected (-1), the first type decides.
    const auto T = static_cast<TCodeType>(std::max(CbType->currentIndex(), 0));
    // Error correction applies only to QR; the plain-text box only to linear codes.
    CbEcc->setEnabled(T == ctQr);
    ChkShowText->setEnabled(IsLinearCode(T));
}

void TPropsCodeGroup::Changed()
{
    // Writes made by ShowElement are not reported as edits.
    if (FFilling)
        return;
    EnableForType();
    emit Edited();
}
