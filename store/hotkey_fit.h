// Hot keys fitted to a keyboard, the store's side: an imported or bundled HotKey's text turned into
// the key records of the user's keyboard, and the hot keys whose stored keys no longer give their
// text. The store holds no X: the keyboard's answers come from functions its caller passes in
// (exec/hotkey_text's, on a display that the caller opened). Start at FitHotKey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "store/setup_text.h"

// What one keyboard map says of readable key strokes ("Control-w").
struct KeyboardMap {
    // The stroke that gives `text` there; in: the stored stroke, kept when it gives the text. False
    // when the text names no key of the map.
    bool (*resolve)(const XChar *text, unsigned *keycode, unsigned *keystate);
    // Whether a stroke gives `text` there.
    bool (*gives)(unsigned keycode, unsigned keystate, const XChar *text);
    // The readable form of a stroke there.
    std::string (*name)(unsigned keycode, unsigned keystate);
};

// Gives a one-key HotKey the keys of its text on `keys` (null: no keyboard was reached). False, with
// `why`, when the command has a text but no key records and the text cannot give it any (the
// caller decides whether that is a fault).
bool FitHotKey(QuorvatCmd *cmd, const KeyboardMap *keys, std::string *why);
// A plugin file's bytes with every hot key fitted to `keys`; the bytes as they were when nothing
// changed or they are not a whole plugin.
std::vector<uint8_t> FitPluginFileHotKeys(const std::vector<uint8_t> &bytes, const KeyboardMap *keys);
// The hot keys of the plugins under `dir` whose stored keys do not give their text on `keys`.
std::vector<SetupProblem> CheckHotKeys(const std::string &dir, const KeyboardMap *keys);
