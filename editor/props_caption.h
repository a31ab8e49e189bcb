#pragma once
// Captions of the properties panel's groups.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The colours of the panel's texts: captions and secondary hints.
inline const QColor kCaptionColour(32, 32, 32);
inline const QColor kHintColour(112, 112, 112);

void SetTextColour(QWidget* W, const QColor& C);

// A caption whose text starts at (Left, Top + 3) inside Parent, sized to its
// text, in Colour.
QLabel* AddCaption(QWidget* Parent, const QString& Caption, int Left, int Top, const QColor& Colour = kCaptionColour);

// The one-line list of placeholders under a text or code data field, in the
// hint colour, with every form and an example in its tooltip.
QLabel* AddPlaceholderHint(QWidget* Parent, int Left, int Top);
