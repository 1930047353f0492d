#pragma once
#include <string>
#include <string_view>

// A file name or path as it may be printed on a terminal: control characters (C0, DEL and
// C1, which could clear the screen or forge a line) and bytes that are no UTF-8 are shown
// escaped ("\n", "\x1b", "\xe9"); everything else is kept as it is.
std::string PrintableText(std::string_view text);
