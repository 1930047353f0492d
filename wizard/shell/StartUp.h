#pragma once

// The wizard's start: settings loaded, the frame created and shown, page 0 entered.
// From here on the program runs on window events, and the navigation ends it.
void Main();
