#pragma once
#include <QIcon>
#include <QPixmap>

// The pictures compiled into the window library. The logos lie on a transparent ground and
// come drawn for the screen's pixel ratio (or the given one): 2 and above get twice the pixels.
QPixmap HeaderLogo(qreal ratio = 0);  // 249 x 69
QPixmap SmallLogo(qreal ratio = 0);   // 150 x 36, the link to the home page
QIcon ProgramIcon();                  // every size of the desktop icon
