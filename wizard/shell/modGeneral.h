#pragma once

// The job settings' persistence, over the one record `Settings`.

// Fills `Settings` from the per-user store and applies the defaults. Called once, before any
// window exists.
void LoadSettings();

// Writes `Settings` to the per-user store and the program's directory (`SetupLocation`) to
// the machine store. A default page title is stored as the empty text. False when the
// per-user store could not be written; the machine store may fail silently.
bool SaveSettings();
