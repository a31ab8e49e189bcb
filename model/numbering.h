#pragma once
// "Weiterzählen": tags numbered in several prints. After a print the editor
// offers to let the next print's running numbers go on where this one
// stopped; the label keeps that as its NumberOffset.

#include <QString>

#include <cstdint>
#include <optional>

class TLabelDoc;

// The first running number ({NR:…}) of the label's texts and codes as
// label Running of a print shows it (NumberOffset counted), or std::nullopt
// when the label has none.
std::optional<QString> RunningNumberAt(const TLabelDoc& Doc, int64_t Running);

// The question after a print of Printed labels, or an empty text when the
// label has no running number: "Die Nummerierung endete bei 0003. Beim
// nächsten Druck mit 0004 weiterzählen?"
QString ContinueNumberingQuestion(const TLabelDoc& Doc, int64_t Printed);

// The next print goes on after the Printed labels of this one.
void ContinueNumbering(TLabelDoc& Doc, int64_t Printed);
