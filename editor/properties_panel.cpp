// The properties panel on the right: the label's group and the groups of the
// selected element, and the two-way binding between them and the document.
#include "controls/group_panel.h"
#include "controls/ui_font.h"
#include "editor/label_main_form.h"
#include "editor/props_caption.h"
#include "editor/props_code_group.h"
#include "editor/props_tone_group.h"
#include "editor/props_radio_group.h"
#include "editor/props_spin_edit.h"
#include "editor/props_text.h"
#include "editor/props_updating.h"
#include "editor/dialogs.h"
#include "model/dot_math.h"
#include "model/label_doc.h"
#include "model/model_error.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>

namespace {

// Fills the scroll area, its viewport and the scrolled surface alike, so the gaps between the
// groups show one even colour.
const QColor PanelColour(243, 243, 243);
// Colour of the small hints beside fields, such as the label width and the pixel scale under the
// font size.
const QColor SecondaryColour(112, 112, 112);
// Colour of the element title at the top of the element group, which names the kind or the number
// of selected elements.
const QColor TitleColour(0, 120, 215);
// Every group sits at this x, and the surface is GroupLeft + GroupWidth + GroupGap wide: 8 + 278 +
// 8 = 294 px.
constexpr int GroupLeft = 8;
constexpr int GroupWidth = 278;
// Space above the first group and below each shown group; LayoutGroups adds it after every group,
// the last one included.
constexpr int GroupGap = 8;

// Lists, number fields and the slider change their value under a turning
// wheel. While the user scrolls the panel past them they must not: the wheel
// only reaches the one that has the focus, and otherwise scrolls the panel.
class TPanelWheelGuard : public QObject {
public:
    // Parented to the scroll area, so the guard lives exactly as long as the panel whose scroll
    // bar it forwards to.
    explicit TPanelWheelGuard(QScrollArea* AScroll)
        : QObject(AScroll), FScroll(AScroll)
    {
    }

    // StrongFocus takes focus by Tab and click but not by wheel, so turning the wheel over an
    // unfocused field cannot first focus it and then change its value.
    void Guard(QWidget* w)
    {
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }

protected:
    // Other events pass untouched. A focused widget keeps its wheel; any other wheel event is
    // handed to the panel's vertical scroll bar and consumed, so the widget never sees it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->hasFocus())
            return false;
        // Sent synchronously to the scroll bar with the same event object, before this filter
        // returns.
        QCoreApplication::sendEvent(FScroll->verticalScrollBar(), event);
        return true;
    }

private:
    QScrollArea* FScroll;
};

// Installed families as the font list offers them: without the vertical
// variants ("@" names), each once, sorted without regard to case.
QStringList FontFamilies()
{
    // Collects from the font database in its own order; duplicates are dropped only after this
    // point.
    QStringList families;
    for (const QString& f : QFontDatabase::families()) {
        // The first spelling met is kept: with "Arial" and "arial" both installed, only the one
        // listed first appears.
        if (!f.startsWith(u'@') && !families.contains(f, Qt::CaseInsensitive))
            families << f;
    }
    // Case-blind order, so "arial" sorts before "Bahnschrift" rather than after every capitalised
    // name.
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return families;
}

// The three kinds the shape group edits; the same three share one branch in ShowElemProps and
// ElemPropsChanged.
bool IsShape(TElemKind k)
{
    return k == ekRect || k == ekEllipse || k == ekLine;
}

} // namespace

// A 20 px high check box at the given place. OnClick runs on toggled, so it also fires when code
// calls setChecked; with an empty OnClick nothing is connected and the caller wires the box
// itself.
QCheckBox* TLabelMainForm::AddCheck(QWidget* Parent, const QString& Caption, int Left, int Top, int Width,
                                    std::function<void()> OnClick)
{
    auto* c = new QCheckBox(Caption, Parent);
    c->setGeometry(Left, Top, Width, 20);
    SetTextColour(c, QColor(32, 32, 32));
    if (OnClick)
        connect(c, &QCheckBox::toggled, this, [OnClick = std::move(OnClick)](bool) { OnClick(); });
    return c;
}

// A number field of fixed 24 px height that starts at its lowest allowed value until a Show method
// fills it.
TSpinEdit* TLabelMainForm::AddSpinEdit(QWidget* Parent, int Left, int Top, int Width, int MinValue, int MaxValue)
{
    auto* s = new TSpinEdit(Parent);
    s->setGeometry(Left, Top, Width, 24);
    s->SetRange(MinValue, MaxValue);
    s->SetValue(MinValue);
    return s;
}

// Order matters: the scroll area and surface first, then every group on the surface, then the
// wheel guard over the widgets that now exist, then LayoutGroups to hide and stack them for the
// current selection.
void TLabelMainForm::BuildPropertiesPanel()
{
    auto* lay = new QVBoxLayout(PnlRight);
    lay->setContentsMargins(0, 0, 0, 0);
    PropScroll = new QScrollArea(PnlRight);
    PropScroll->setObjectName(QStringLiteral("PropScroll"));
    PropScroll->setFrameShape(QFrame::NoFrame);
    // The surface keeps the size LayoutGroups gives it instead of being stretched to the viewport,
    // so the scroll range follows the height of the shown groups.
    PropScroll->setWidgetResizable(false);
    // The surface width is fixed at 294 px, so only vertical scrolling is needed.
    PropScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The surface follows the thumb while it is dragged, not only when it is released.
    PropScroll->verticalScrollBar()->setTracking(true);
    QPalette pal = PropScroll->palette();
    pal.setColor(QPalette::Window, PanelColour);
    PropScroll->setPalette(pal);
    // Without autofill the viewport would not paint the palette's Window colour behind the
    // surface.
    PropScroll->viewport()->setAutoFillBackground(true);
    PropScroll->viewport()->setPalette(pal);
    PropContent = new QWidget;
    PropContent->setObjectName(QStringLiteral("PropContent"));
    PropContent->setAutoFillBackground(true);
    PropContent->setPalette(pal);
    // Starts 294 px wide and only one gap high; LayoutGroups sets the real height.
    PropContent->resize(GroupLeft + GroupWidth + GroupGap, GroupGap);
    PropScroll->setWidget(PropContent);
    lay->addWidget(PropScroll);

    BuildLabelGroup();
    BuildElemGroups();

    // findChildren searches recursively, so lists, spin boxes and sliders inside every group on
    // the surface are guarded, including those of the tone and code groups; widgets created after
    // this point are not.
    auto* guard = new TPanelWheelGuard(PropScroll);
    for (QWidget* w : PropContent->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QSlider*>(w))
            guard->Guard(w);
    }
    // Until this runs, every group sits where it was created, overlapping the others.
    LayoutGroups();
}

void TLabelMainForm::BuildLabelGroup()
{
    QWidget* g = GbLabel = CreateGroupPanel(this, PropContent, QStringLiteral("Etikett"), 330);
    g->setObjectName(QStringLiteral("GbLabel"));
    // Each connection gets a slot bound to its own sender, so LabelPropsChanged can tell an
    // orientation click from the other fields.
    const auto L = [this](QObject* sender) { return [this, sender] { LabelPropsChanged(sender); }; };

    AddLabel(g, QStringLiteral("Name"), 40, 14);
    EdDocName = new QLineEdit(g);
    EdDocName->setObjectName(QStringLiteral("EdDocName"));
    EdDocName->setGeometry(96, 40, 168, 24);
    // Fires on every keystroke; each one goes through LabelPropsChanged and rewrites the name.
    connect(EdDocName, &QLineEdit::textChanged, this, L(EdDocName));

    AddLabel(g, QStringLiteral("Länge (mm)"), 72, 14);
    CbLength = new QComboBox(g);
    CbLength->setObjectName(QStringLiteral("CbLength"));
    // Editable so any length can be typed; LabelPropsChanged parses and clamps what is there.
    CbLength->setEditable(true);
    // Completing "1" to "15" would apply a length nobody typed, and Enter
    // must not grow the list.
    CbLength->setCompleter(nullptr);
    CbLength->setInsertPolicy(QComboBox::NoInsert);
    CbLength->addItems({QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30"),
                        QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("80"),
                        QStringLiteral("100"), QStringLiteral("150")});
    CbLength->setGeometry(96, 72, 80, 24);
    // editTextChanged fires both for typing and for picking one of the preset lengths.
    connect(CbLength, &QComboBox::editTextChanged, this, L(CbLength));
    SetTextColour(AddLabel(g, QStringLiteral("Breite 48 mm"), 72, 184), SecondaryColour);

    // The two choices map to a flag: index 0 is passed to SetOrientation as true, anything else as
    // false.
    RgOrient = new TRadioGroup(QStringLiteral(" Druckausrichtung "),
                               {QStringLiteral("Hochformat"), QStringLiteral("Querformat")}, 2, g);
    RgOrient->setObjectName(QStringLiteral("RgOrient"));
    RgOrient->setGeometry(14, 102, 250, 44);
    connect(RgOrient, &TRadioGroup::Clicked, this, L(RgOrient));

    AddLabel(g, QStringLiteral("Hintergrund"), 156, 14);
    CbBg = new QComboBox(g);
    CbBg->setObjectName(QStringLiteral("CbBg"));
    CbBg->setGeometry(96, 156, 168, 24);
    CbBg->setMaxVisibleItems(20);
    // The background list has its own handler. ShowLabelProps selects the entry whose index equals
    // BgPreset, so the entries must come in the enum's order.
    connect(CbBg, &QComboBox::currentIndexChanged, this, [this](int) { CbBgChange(); });

    AddLabel(g, QStringLiteral("Bild-Modus"), 186, 14);
    CbBgMode = new QComboBox(g);
    CbBgMode->setObjectName(QStringLiteral("CbBgMode"));
    // The entry index is cast to TBgMode and back, so these three must keep the enum's order.
    CbBgMode->addItems({QStringLiteral("Einpassen"), QStringLiteral("Ausfüllen"), QStringLiteral("Strecken")});
    CbBgMode->setGeometry(96, 186, 168, 24);
    connect(CbBgMode, &QComboBox::currentIndexChanged, this, [this](int) { LabelPropsChanged(CbBgMode); });

    // Its text is rewritten with the percentage and resized both when the label is shown and on
    // every slider change.
    LblLighten = AddLabel(g, QStringLiteral("Aufhellen: 0 %"), 218, 14);
    LblLighten->setObjectName(QStringLiteral("LblLighten"));
    TbLighten = new QSlider(Qt::Horizontal, g);
    TbLighten->setObjectName(QStringLiteral("TbLighten"));
    // Lightening ranges from 0 to 90 percent.
    TbLighten->setRange(0, 90);
    TbLighten->setTickPosition(QSlider::NoTicks);
    TbLighten->setTickInterval(10);
    TbLighten->setGeometry(104, 214, 164, 30);
    connect(TbLighten, &QSlider::valueChanged, this, [this](int) { LabelPropsChanged(TbLighten); });

    // With an OnClick given, AddCheck connects toggled, so the box reports to LabelPropsChanged
    // with itself as sender.
    ChkBgDither = AddCheck(g, QStringLiteral("Bild rastern (für Fotos)"), 14, 250, 250,
                           [this] { LabelPropsChanged(ChkBgDither); });
    ChkBgDither->setObjectName(QStringLiteral("ChkBgDither"));

    auto* folder = new QPushButton(QStringLiteral("Hintergrund-Ordner öffnen"), g);
    folder->setObjectName(QStringLiteral("BtnBgFolder"));
    folder->setToolTip(QStringLiteral("Eigene Bilder dort ablegen – sie erscheinen in der Hintergrundliste"));
    folder->setGeometry(14, 284, 250, 30);
    connect(folder, &QPushButton::clicked, this, [this] { OpenBackgroundFolder(); });

    // Built on the surface as a group of its own; LayoutGroups places it under the label group
    // while the background is a picture.
    FBgTone = new TPropsToneGroup(this, PropContent, QStringLiteral("Hintergrundbild im Druck"), QStringLiteral("Bg"));
    connect(FBgTone, &TPropsToneGroup::Edited, this, [this] { LabelPropsChanged(FBgTone); });
}

void TLabelMainForm::BuildElemGroups()
{
    // Like L, but every element field reports itself as sender, which MultiElemPropsChanged
    // compares against to learn which one field changed.
    const auto E = [this](QObject* sender) { return [this, sender] { ElemPropsChanged(sender); }; };
    // Each number field is named and wired to ElemPropsChanged with itself as sender.
    const auto Spin = [&](QWidget* g, const char* name, int left, int top, int width, int lo, int hi) {
        TSpinEdit* s = AddSpinEdit(g, left, top, width, lo, hi);
        s->setObjectName(QLatin1String(name));
        connect(s, &TSpinEdit::Changed, this, E(s));
        return s;
    };
    const auto Check = [&](QWidget* g, const QString& caption, const char* name, int left, int top, int width) {
        // A null OnClick leaves AddCheck's toggled connection out, so each box reports only
        // through stateChanged below.
        QCheckBox* c = AddCheck(g, caption, left, top, width, nullptr);
        c->setObjectName(QLatin1String(name));
        // The state, not just on/off: a box showing mixed values of several
        // elements becomes a choice when it is clicked.
        connect(c, &QCheckBox::stateChanged, this, E(c));
        return c;
    };

    QWidget* g = GbElem = CreateGroupPanel(this, PropContent, QStringLiteral("Position & Größe"), 122);
    g->setObjectName(QStringLiteral("GbElem"));
    LblElemTitle = new QLabel(g);
    LblElemTitle->setObjectName(QStringLiteral("LblElemTitle"));
    LblElemTitle->setFont(UiFont(9, TUiWeight::Bold));
    SetTextColour(LblElemTitle, TitleColour);
    // Right of the group's caption; ShowElemProps and ShowMultiElemProps set its text.
    LblElemTitle->move(170, 12);
    AddLabel(g, QStringLiteral("X"), 46, 14);
    // X and Y run from -2000 to 4000, so an element may start off the label; width and height
    // start at 1.
    SeX = Spin(g, "SeX", 30, 46, 92, -2000, 4000);
    AddLabel(g, QStringLiteral("Y"), 46, 146);
    SeY = Spin(g, "SeY", 162, 46, 92, -2000, 4000);
    AddLabel(g, QStringLiteral("B"), 80, 14);
    SeW = Spin(g, "SeW", 30, 80, 92, 1, 4000);
    AddLabel(g, QStringLiteral("H"), 80, 146);
    SeH = Spin(g, "SeH", 162, 80, 92, 1, 4000);

    g = GbText = CreateGroupPanel(this, PropContent, QStringLiteral("Text"), 356);
    g->setObjectName(QStringLiteral("GbText"));
    MemoText = new QPlainTextEdit(g);
    MemoText->setObjectName(QStringLiteral("MemoText"));
    MemoText->setGeometry(14, 38, 250, 74);
    MemoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Fires on every keystroke and on programmatic rewrites; ShowElemProps avoids the latter when
    // the text is unchanged.
    connect(MemoText, &QPlainTextEdit::textChanged, this, E(MemoText));
    AddPlaceholderHint(g, 14, 111);
    AddLabel(g, QStringLiteral("Schrift"), 142, 14);
    CbFont = new QComboBox(g);
    CbFont->setObjectName(QStringLiteral("CbFont"));
    // The font list is gathered once here; fonts installed while the editor runs do not appear.
    CbFont->addItems(FontFamilies());
    CbFont->setGeometry(76, 142, 188, 24);
    CbFont->setMaxVisibleItems(25);
    // An index of -1 (no entry) is ignored by both change handlers, so the element's font stays.
    connect(CbFont, &QComboBox::currentIndexChanged, this, [this](int) { ElemPropsChanged(CbFont); });
    AddLabel(g, QStringLiteral("Größe (px)"), 174, 14);
    // Font sizes from 6 to 400 px; the hint beside it gives the scale of 8 px per mm.
    SeFontSize = Spin(g, "SeFontSize", 96, 174, 70, 6, 400);
    SetTextColour(AddLabel(g, QStringLiteral("8 px = 1 mm"), 174, 174), SecondaryColour);
    ChkBold = Check(g, QStringLiteral("Fett"), "ChkBold", 14, 206, 60);
    ChkItalic = Check(g, QStringLiteral("Kursiv"), "ChkItalic", 78, 206, 70);
    ChkUnderline = Check(g, QStringLiteral("Unterstr."), "ChkUnderline", 154, 206, 100);
    // The button index is cast to TLblAlign and back, so the three entries must keep the enum's
    // order.
    RgAlign = new TRadioGroup(QStringLiteral(" Ausrichtung "),
                              {QStringLiteral("Links"), QStringLiteral("Mitte"), QStringLiteral("Rechts")}, 3, g);
    RgAlign->setObjectName(QStringLiteral("RgAlign"));
    RgAlign->setGeometry(14, 232, 250, 44);
    connect(RgAlign, &TRadioGroup::Clicked, this, E(RgAlign));
    ChkInvert = Check(g, QStringLiteral("Weiß auf Schwarz (invertiert)"), "ChkInvert", 14, 290, 250);
    ChkFitText = Check(g, QStringLiteral("Größe anpassen"), "ChkFitText", 14, 316, 250);
    ChkFitText->setToolTip(QStringLiteral("Verkleinert die Schrift bis höchstens zur eingestellten Größe, "
                                          "damit der ganze Text in den Rahmen passt (mindestens 6 px)"));

    g = GbImage = CreateGroupPanel(this, PropContent, QStringLiteral("Bild"), 140);
    g->setObjectName(QStringLiteral("GbImage"));
    ChkImgDither = Check(g, QStringLiteral("Rastern (Fotos, Graustufen)"), "ChkImgDither", 14, 40, 250);
    ChkKeepAspect = Check(g, QStringLiteral("Seitenverhältnis beibehalten"), "ChkKeepAspect", 14, 66, 250);
    auto* replace = new QPushButton(QStringLiteral("Bild ersetzen …"), g);
    replace->setObjectName(QStringLiteral("BtnReplaceImage"));
    replace->setGeometry(14, 96, 250, 30);
    connect(replace, &QPushButton::clicked, this, [this] { ReplaceImage(); });

    g = GbShape = CreateGroupPanel(this, PropContent, QStringLiteral("Form"), 104);
    g->setObjectName(QStringLiteral("GbShape"));
    AddLabel(g, QStringLiteral("Linienstärke (px)"), 40, 14);
    // Strokes from 1 to 60 px.
    SeLineWidth = Spin(g, "SeLineWidth", 134, 40, 70, 1, 60);
    ChkFilled = Check(g, QStringLiteral("Gefüllt"), "ChkFilled", 14, 72, 120);

    FImgTone = new TPropsToneGroup(this, PropContent, QStringLiteral("Bild im Druck"), QStringLiteral("Img"));
    connect(FImgTone, &TPropsToneGroup::Edited, this, E(FImgTone));

    // The code group builds its own panel on the surface; GbCode only points at it so LayoutGroups
    // can treat it like the others.
    FCodeGroup = new TPropsCodeGroup(this, PropContent);
    GbCode = FCodeGroup->Panel();
    connect(FCodeGroup, &TPropsCodeGroup::Edited, this, E(FCodeGroup));
}

void TLabelMainForm::LayoutGroups()
{
    // Several elements show the groups they all have.
    const std::vector<TLabelElement*> sel = SelectedElements();
    // False for an empty selection, so with nothing selected only the label groups can show. With
    // a text and an image selected, neither the text nor the image group shows.
    const auto all = [&](auto pred) {
        return !sel.empty() && std::all_of(sel.begin(), sel.end(), [&](const TLabelElement* e) { return pred(e->Kind); });
    };
    // Array order is top-to-bottom order on the panel.
    const std::pair<QWidget*, bool> groups[] = {
        {GbLabel, true},
        {FBgTone->Panel(), FDoc->BgPreset == bpImage},
        {GbElem, !sel.empty()},
        {GbText, all([](TElemKind k) { return k == ekText; })},
        {GbImage, all([](TElemKind k) { return k == ekImage; })},
        {FImgTone->Panel(), all([](TElemKind k) { return k == ekImage; })},
        {GbShape, all(IsShape)},
        // The code group edits one element; several codes share only the
        // fields of the element group.
        {GbCode, sel.size() == 1 && sel.front()->Kind == ekCode},
    };
    // The groups stand on the scrolled surface, so a group placed at y shows
    // at y minus the scroll position without further arithmetic.
    int y = GroupGap;
    // Hidden groups take no room. A shown group 330 px high placed at y 8 puts the next one at 8 +
    // 330 + 8 = 346.
    for (const auto& [group, wanted] : groups) {
        if (!wanted) {
            group->hide();
            continue;
        }
        group->setGeometry(GroupLeft, y, GroupWidth, group->height());
        group->show();
        y += group->height() + GroupGap;
    }
    // The height includes the gap after the last group, so the scroll range ends with a margin.
    PropContent->resize(GroupLeft + GroupWidth + GroupGap, y);
}

void TLabelMainForm::ShowLabelProps()
{
    // Held over all writes, because LabelPropsChanged returns while FUpdating is set and would
    // otherwise read the half-filled fields back into the document.
    TUpdatingScope updating(FUpdating);
    const TLabelDoc& d = *FDoc;
    EdDocName->setText(d.Name);
    // Written as text, because the length box is editable and may hold a value that is not in its
    // list.
    CbLength->setEditText(QString::number(d.LengthMm));
    ShowOrientation();
    // The list index is the BgPreset value itself.
    CbBg->setCurrentIndex(static_cast<int>(d.BgPreset));
    CbBgMode->setCurrentIndex(static_cast<int>(d.BgMode));
    TbLighten->setValue(d.BgLighten);
    // The label tells the stored value even where the bar stops short of it.
    LblLighten->setText(QStringLiteral("Aufhellen: %1 %").arg(d.BgLighten));
    LblLighten->adjustSize();
    ChkBgDither->setChecked(d.BgDither);
    // Mode, lightening and raster options apply only to a picture background and are disabled for
    // the others.
    const bool picture = d.BgPreset == bpImage;
    CbBgMode->setEnabled(picture);
    TbLighten->setEnabled(picture);
    ChkBgDither->setEnabled(picture);
    FBgTone->ShowTone(d.BgTone);
    // The tone group's raster settings are enabled only while the background is dithered.
    FBgTone->SetRasterEnabled(d.BgDither);
    // The background's print group comes and goes with its picture.
    if (GbElem)
        LayoutGroups();
}

// Several selected elements take the multi path. Otherwise the fields are filled from FSel under
// FUpdating, and the groups are laid out after the scope ends. With FSel null, the fields keep
// their last values.
void TLabelMainForm::ShowElemProps()
{
    if (MultiSelected()) {
        ShowMultiElemProps();
        LayoutGroups();
        return;
    }
    {
        TUpdatingScope updating(FUpdating);
        // Boxes that showed the mixed values of several elements are plain again.
        for (QCheckBox* c :
             {ChkBold, ChkItalic, ChkUnderline, ChkInvert, ChkFitText, ChkImgDither, ChkKeepAspect, ChkFilled})
            c->setTristate(false);
        if (const TLabelElement* e = FSel) {
            LblElemTitle->setText(e->KindName());
            LblElemTitle->adjustSize();
            // Position and size are filled for every kind; the switch fills only the kind's own
            // group.
            SeX->SetValue(e->X);
            SeY->SetValue(e->Y);
            SeW->SetValue(e->W);
            SeH->SetValue(e->H);
            switch (e->Kind) {
            case ekText:
                // Rewriting an unchanged text would throw the caret to the
                // start while the user types.
                if (DocText(MemoRawText(MemoText)) != e->Text)
                    MemoText->setPlainText(FieldText(e->Text));
                // FontBoxIndex picks the entry for the element's font name.
                CbFont->setCurrentIndex(FontBoxIndex(CbFont, e->FontName));
                SeFontSize->SetValue(e->FontSize);
                ChkBold->setChecked(e->Bold);
                ChkItalic->setChecked(e->Italic);
                ChkUnderline->setChecked(e->Underline);
                RgAlign->SetItemIndex(static_cast<int>(e->Align));
                ChkInvert->setChecked(e->Inverted);
                ChkFitText->setChecked(e->FitText);
                break;
            case ekImage:
                ChkImgDither->setChecked(e->Dither);
                ChkKeepAspect->setChecked(e->KeepAspect);
                FImgTone->ShowTone(e->Tone);
                FImgTone->SetRasterEnabled(e->Dither);
                break;
            case ekRect:
            case ekEllipse:
            case ekLine:
                SeLineWidth->SetValue(e->LineWidth);
                ChkFilled->setChecked(e->Filled);
                // A line has no fill, so its box is hidden; the other two shapes show it.
                ChkFilled->setVisible(e->Kind != ekLine);
                break;
            case ekCode:
                // The code group fills its own fields under its own guard.
                FCodeGroup->ShowElement(*e);
                break;
            }
        }
    }
    LayoutGroups();
}

// Rereads every label field from the widgets, not only the sender, so one handler serves all of
// them. The sender matters only for orientation.
void TLabelMainForm::LabelPropsChanged(QObject* Sender)
{
    // Ignores the echoes of ShowLabelProps writing into the fields.
    if (FUpdating)
        return;
    // The undo step is pushed before any field of the document is written.
    PushUndoMerged();
    TLabelDoc& d = *FDoc;
    d.Name = EdDocName->text();
    bool ok = false;
    // Examples: " 40 " gives 40; "abc" fails and keeps the old length; 2000 becomes 1000 and 3
    // becomes 5.
    const int length = CbLength->currentText().trimmed().toInt(&ok);
    d.LengthMm = std::clamp(ok ? length : d.LengthMm, 5, 1000);
    if (Sender == RgOrient) {
        // This path rereads only name and length and returns here, so the background fields and
        // DocChanged are not reached.
        SetOrientation(RgOrient->ItemIndex() == 0);
        return;
    }
    // A list with no current item reports -1, which would be no valid TBgMode, so the mode is
    // kept.
    if (CbBgMode->currentIndex() >= 0)
        d.BgMode = static_cast<TBgMode>(CbBgMode->currentIndex());
    d.BgLighten = TbLighten->value();
    // The label text is refreshed here as well, since ShowLabelProps does not run on a change.
    LblLighten->setText(QStringLiteral("Aufhellen: %1 %").arg(d.BgLighten));
    LblLighten->adjustSize();
    d.BgDither = ChkBgDither->isChecked();
    d.BgTone = FBgTone->Tone();
    FBgTone->SetRasterEnabled(d.BgDither);
    ShowOrientation();
    // The length may have changed, so the canvas is resized before the document reports its
    // change.
    UpdateCanvasSize();
    DocChanged();
}

// Returns for echoes of the Show methods and when nothing is selected. Several elements go to
// MultiElemPropsChanged. A single element gets all its fields rewritten from the panel, after its
// position has been checked.
void TLabelMainForm::ElemPropsChanged(QObject* Sender)
{
    if (FUpdating || !FSel)
        return;
    if (MultiSelected()) {
        MultiElemPropsChanged(Sender);
        return;
    }
    const int32_t x = SeX->Value();
    const int32_t y = SeY->Value();
    // A width or height of zero or less is stored as 1, matching the fields' lower bound.
    const int32_t w = SeW->Value() <= 0 ? 1 : SeW->Value();
    const int32_t h = SeH->Value() <= 0 ? 1 : SeH->Value();
    try {
        // The fields take any 32-bit number, but an element whose far edge
        // cannot be counted could be neither drawn nor hit: it keeps its place.
        DotAdd(x, w);
        DotAdd(y, h);
    } catch (const EModelError& err) {
        // The error is shown and the method returns before the undo step, so neither the document
        // nor the undo history changes.
        FDialogs->ShowError(this, err.Message());
        return;
    }
    // Only after the check has passed is an undo step pushed.
    PushUndoMerged();
    TLabelElement& e = *FSel;
    e.X = x;
    e.Y = y;
    e.W = w;
    e.H = h;
    switch (e.Kind) {
    case ekText:
        e.Text = DocText(MemoRawText(MemoText));
        // A stand-in shown for a missing font is not a choice of the user.
        if (CbFont->currentIndex() >= 0 && CbFont->currentIndex() != FontBoxIndex(CbFont, e.FontName))
            e.FontName = CbFont->currentText();
        e.FontSize = SeFontSize->Value();
        e.Bold = ChkBold->isChecked();
        e.Italic = ChkItalic->isChecked();
        e.Underline = ChkUnderline->isChecked();
        // With no button selected, the index is -1 and the alignment is kept.
        if (RgAlign->ItemIndex() >= 0)
            e.Align = static_cast<TLblAlign>(RgAlign->ItemIndex());
        e.Inverted = ChkInvert->isChecked();
        e.FitText = ChkFitText->isChecked();
        break;
    case ekImage:
        e.Dither = ChkImgDither->isChecked();
        e.KeepAspect = ChkKeepAspect->isChecked();
        e.Tone = FImgTone->Tone();
        // The tone's raster settings follow the dither box at once.
        FImgTone->SetRasterEnabled(e.Dither);
        break;
    case ekRect:
    case ekEllipse:
    case ekLine:
        // A stroke of no width would draw differently from what the same
        // label shows after saving and opening it again, where it reads as 1.
        e.LineWidth = SeLineWidth->Value() <= 0 ? 1 : SeLineWidth->Value();
        e.Filled = ChkFilled->isChecked();
        break;
    case ekCode:
        // The code group writes its own fields and refreshes its size line.
        FCodeGroup->ApplyTo(e);
        break;
    }
    // One change notice is sent after all fields are written.
    DocChanged();
}
