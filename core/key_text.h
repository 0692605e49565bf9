// The readable form of a key stroke read back: modifier labels, then a key symbol's name, as the
// action editor and the setup text write it ("Control-Shift-c", "Alt-Left"). No X here: the name is
// turned into keys against the display's keyboard map in exec/hotkey_text.
#pragma once

#include <string>

#include "core/records.h"

struct KeyStrokeText {
    unsigned modifiers;   // X modifier bits: Shift 1, Control 4, Alt (Mod1) 8, Mod2 16 ... Mod5 128
    std::string keyname;  // the key symbol's name, "w", "Left", "F4"
};

// Splits `text` into its modifier labels (in any order) and the key name after them; false when
// the text is empty, holds a blank, or has no key name after its labels.
bool ParseKeyStrokeText(const XChar *text, KeyStrokeText *out);
