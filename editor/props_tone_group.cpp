/*
 * Builds a titled group of two sliders and a method combo box for a picture's tone. Beside each
 * slider it keeps a label that shows the value with its sign. Every change to a control ends in
 * Changed, which refreshes those labels and raises Edited. ShowTone writes a TPictureTone into the
 * controls while FFilling is held, so those changes stay silent, and Tone reads all three controls
 * back into a fresh value.
 */
#include "editor/props_tone_group.h"

#include "controls/group_panel.h"
#include "editor/props_caption.h"
#include "editor/props_updating.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// "+25", "0", "−40": the sign shows which way the picture moves.
QString Signed(int V)
{
    if (V == 0)
        return QStringLiteral("0");
    // The sign is put in front of the absolute value, so -40 becomes "−" followed by "40" rather
    // than a doubled sign.
    return (V > 0 ? QStringLiteral("+") : QStringLiteral("−")) + QString::number(std::abs(V));
}

}  // namespace

TPropsToneGroup::TPropsToneGroup(QWidget* Owner, QWidget* Parent, const QString& Title, const QString& Name)
    : QObject(Owner)
{
    FPanel = CreateGroupPanel(Owner, Parent, Title, 150);
    FPanel->setObjectName(QStringLiteral("Gb%1Tone").arg(Name));
    // Rows sit at fixed pixel tops (40, 72, 106); each caption, slider and value label in a row is
    // placed from that one top.
    FBrightness = AddSlider(QStringLiteral("Helligkeit"), QStringLiteral("Tb%1Brightness").arg(Name), 40, FBrightnessValue);
    FContrast = AddSlider(QStringLiteral("Kontrast"), QStringLiteral("Tb%1Contrast").arg(Name), 72, FContrastValue);

    AddCaption(FPanel, QStringLiteral("Rasterung"), 14, 106);
    FMethod = new QComboBox(FPanel);
    FMethod->setObjectName(QStringLiteral("Cb%1DitherMethod").arg(Name));
    // Index = TDitherMethod.
    FMethod->addItems({QStringLiteral("Fehlerverteilung"), QStringLiteral("Atkinson (heller, kräftig)"),
                       QStringLiteral("Raster 8 × 8 (gleichmäßig)")});
    FMethod->setGeometry(96, 106, 168, 24);
    FMethod->setToolTip(QStringLiteral("Wie Graustufen zu Punkten werden, wenn das Bild gerastert wird"));
    // The index is ignored here, because Tone asks the box again when it is read.
    connect(FMethod, &QComboBox::currentIndexChanged, this, [this](int) { Changed(); });
}

QSlider* TPropsToneGroup::AddSlider(const QString& Caption, const QString& Name, int Top, QLabel*& Value)
{
    AddCaption(FPanel, Caption, 14, Top);
    auto* S = new QSlider(Qt::Horizontal, FPanel);
    S->setObjectName(Name);
    // This matches the -100..100 range that Tone hands on unchanged.
    S->setRange(-100, 100);
    S->setPageStep(10);
    S->setTickPosition(QSlider::NoTicks);
    S->setGeometry(96, Top - 3, 128, 30);
    // The label is created with "+100", the widest text it will show, and then set to "0" to match
    // the slider's start value.
    Value = AddCaption(FPanel, QStringLiteral("+100"), 232, Top);
    Value->setText(QStringLiteral("0"));
    // This also fires when ShowTone sets the value, which is why Changed checks FFilling.
    connect(S, &QSlider::valueChanged, this, [this](int) { Changed(); });
    return S;
}

void TPropsToneGroup::ShowTone(const TPictureTone& Tone)
{
    // FFilling is held for the lifetime of this scope, so the slider and combo signals raised
    // below skip Edited.
    const TUpdatingScope Filling(FFilling);
    FBrightness->setValue(Tone.Brightness);
    FContrast->setValue(Tone.Contrast);
    FMethod->setCurrentIndex(Tone.Method);
    ShowValues();
}

TPictureTone TPropsToneGroup::Tone() const
{
    TPictureTone T;
    T.Brightness = FBrightness->value();
    T.Contrast = FContrast->value();
    // currentIndex is -1 when the box has no current item; clamping to 0 gives the first method
    // instead of an invalid enum value.
    T.Method = static_cast<TDitherMethod>(std::max(0, FMethod->currentIndex()));
    return T;
}

void TPropsToneGroup::SetRasterEnabled(bool On)
{
    FMethod->setEnabled(On);
}

void TPropsToneGroup::ShowValues()
{
    FBrightnessValue->setText(Signed(FBrightness->value()));
    FContrastValue->setText(Signed(FContrast->value()));
}

void TPropsToneGroup::Changed()
{
    ShowValues();
    // Edited is raised only for changes the user makes, never for those from ShowTone.
    if (!FFilling)
        emit Edited();
}
