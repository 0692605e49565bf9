// The passive, synchronous grab of the draw button on the root window, and which button it holds.
// Capture and its synthetic click read grabbedButton, so a new draw button in the preferences
// only counts once the grab holds it. Start with GrabDrawButton.
#pragma once

// The button the grab holds; 0 while none is held.
extern int grabbedButton;

// Grabs `button` (1 to 5) without modifiers. An earlier grab of another button is released only
// once the new one is held, so on failure (another client holds it: BadAccess, or a button
// outside 1 to 5) the old grab and grabbedButton stay as they were. Returns whether it is held.
bool GrabDrawButton(int button);
// Lets go of the grab; grabbedButton becomes 0.
void ReleaseDrawButton();
// The preferences' hook: tries `button` and returns the button held afterwards (the old one when
// the new grab fails).
int MoveDrawButton(int button);
