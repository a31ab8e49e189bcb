#pragma once
// What drawing a label may cost, weighed before the first dot is drawn: a
// program that draws labels it did not choose (the file manager's
// thumbnailer runs on every file it lists) refuses one whose elements,
// texts or pictures would take more time or memory than it allows.

#include <cstdint>

class TLabelDoc;

struct TRenderBudget {
    int MaxElements = 0;
    int64_t MaxTextUnits = 0;    // UTF-16 code units of all texts together
    int64_t MaxWorkDots = 0;     // dots the elements draw or work on, all together
    int64_t MaxPictureDots = 0;  // pixels of all decoded pictures, background included
};

// Raises EModelError with a German message naming the first limit the
// document goes beyond. Picture sizes come from the pictures' headers; no
// picture is decoded.
void CheckRenderBudget(const TLabelDoc& Doc, const TRenderBudget& Budget);
