#pragma once
#include <string>
#include <string_view>

// A picture's file name made safe for where it lands, so that every legal file name loads
// and none can inject markup or script. Letters, digits, blanks, "-", "_" and "." pass as
// they are.

// For an HTML attribute value that is also a relative URL: what a URL path needs is
// percent-encoded ("%", "#", "?", "\", quotes, "<", ">", controls, bytes above ASCII ...),
// then what an attribute needs is HTML-escaped ("&", "'").
std::string AttributeUrl(std::string_view name);

// For the inside of a JavaScript string literal in single or double quotes. A byte that is
// no UTF-8 becomes the lone surrogate U+DC80 + byte ("\uDCE9"), which the album's scripts
// turn back into that byte when they ask for the file.
std::string ScriptString(std::string_view name);
