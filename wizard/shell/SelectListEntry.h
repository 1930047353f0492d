#pragma once
#include <QString>

class QComboBox;

// Selects the entry of the box whose text equals the given text, case counted. The walk
// selects every entry in turn until one matches, so with no match the last entry stays
// selected; an empty text selects the first entry.
void SelectListEntry(QComboBox& box, const QString& text);
