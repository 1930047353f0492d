#pragma once

class QPushButton;

// Makes the keyboard press a button as the mouse does. Its access key (Alt and the underlined
// letter) first moves the focus to it, as a mouse press would, so that a page's check on
// leaving a box runs before the click; then, if that left it enabled, clicks it at once, not
// a moment later (in the middle of an album build a moment later is the next picture).
// Return on the focused button clicks it too.
void TakeButtonKeys(QPushButton* button);
