#pragma once
#include <QString>
#include <optional>

// The text as a whole number under the user's number format: surrounding blanks allowed, a
// fraction rounded to the nearest whole number and a half to the even one. Nothing when the
// text is no number or does not fit into 32 bits.
std::optional<int> WholeNumber(const QString& text);
