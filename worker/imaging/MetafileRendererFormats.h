#pragma once
// The renderer module's drawing of each format, into straight-alpha RGBA pixels.
#include <cairo.h>

#include <vector>

#include "worker/imaging/MetafileRenderer.h"
#include "worker/imaging/Status.h"

namespace imaging {

Status DrawEmf(const MetafileJob& job, uint8_t* rgba);
Status DrawWmf(const MetafileJob& job, uint8_t* rgba);

// The EMF+ records of an EMF, drawn into cairo's premultiplied pixels: not there (no EMF+
// header first), drawn (all of them, or as far as a file of EMF+ records only is readable), or
// unreadable (damaged before anything was drawn, or anywhere in a dual file, whose GDI records
// then serve). `dual` says whether GDI records draw the same picture.
// GDI records that the EMF+ records hand the drawing over to (with a GetDC record) are drawn
// by `drawHandedOver`, when there is one, onto the EMF+ drawing.
enum class PlusDrawing { NoRecords, Drawn, Unreadable };
using HandedOverDrawer = void (*)(const MetafileJob& job, const std::vector<uint8_t>& records, cairo_t* onto);
PlusDrawing DrawEmfPlus(const MetafileJob& job, uint8_t* rgba, bool& dual, HandedOverDrawer drawHandedOver);

}  // namespace imaging
