#pragma once
#include <QIcon>
#include <QPixmap>

// The pictures compiled into the window library.
QPixmap HeaderLogo();  // 249 x 69
QPixmap SmallLogo();   // 150 x 36, the link to the home page
QIcon ProgramIcon();   // every size of the desktop icon
