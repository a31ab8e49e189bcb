#pragma once
// A group of the properties panel for how a picture prints: "Helligkeit" and
// "Kontrast" (-100..100) and the kind of rastering. The panel has one for
// the selected picture elements and one for the background picture. It owns
// its controls; the window fills it with ShowTone, hears Edited and reads
// Tone back.

#include "model/label_doc.h"

#include <QObject>

class QComboBox;
class QLabel;
class QSlider;
class QWidget;

class TPropsToneGroup : public QObject {
    Q_OBJECT
public:
    // Builds the group titled Title as a white panel inside Parent (Owner as
    // for CreateGroupPanel); the caller places Panel(). Name prefixes the
    // object names of the controls ("Img", "Bg").
    TPropsToneGroup(QWidget* Owner, QWidget* Parent, const QString& Title, const QString& Name);

    QWidget* Panel() const { return FPanel; }

    // Fills the controls without raising Edited.
    void ShowTone(const TPictureTone& Tone);
    TPictureTone Tone() const;
    // Whether the rastering applies (the picture is dithered at all).
    void SetRasterEnabled(bool On);

signals:
    void Edited();

private:
    QSlider* AddSlider(const QString& Caption, const QString& Name, int Top, QLabel*& Value);
    void ShowValues();
    void Changed();

    QWidget* FPanel = nullptr;
    QSlider* FBrightness = nullptr;
    QSlider* FContrast = nullptr;
    QLabel* FBrightnessValue = nullptr;
    QLabel* FContrastValue = nullptr;
    QComboBox* FMethod = nullptr;
    bool FFilling = false;
};
