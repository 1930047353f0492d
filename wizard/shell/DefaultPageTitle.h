#pragma once
#include <QDate>
#include <string>

// "Image gallery " and the day in the user's short date format, as bytes in the locale's
// character set. The page information page offers it and SaveSettings compares against it:
// both must come from here so that the comparison matches.
std::string DefaultPageTitle(const QDate& day);

// The default title for today.
std::string DefaultPageTitle();
