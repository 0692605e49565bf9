// Keys: the character-to-key table built once from the server's keyboard mapping, the readable
// form of a key stroke, and one synthetic key stroke sent to a window. Start at BuildCharToKeycode.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "core/records.h"

constexpr int kCharTableSize = 256;
constexpr int kKeyedChars = 128;        // only character codes 0 to 127 can have a key
constexpr int kKeyStrokeBufSize = 128;  // the least room KeyStrokeToString's buffer must have

extern uint8_t charTableKeycodes[kCharTableSize];   // 0: no key types the character
extern uint8_t charTableKeystates[kCharTableSize];  // modifier state to send with that key

extern const XChar *labelControlMask, *labelMod2Mask, *labelMod3Mask, *labelMod4Mask,
    *labelMod5Mask, *labelMod1Mask, *labelShiftMask;

// Fills both tables from the keyboard mapping of `dpy`; the first hit wins, lower states before
// higher ones and lower key codes first within a state. Called once at start-up.
void BuildCharToKeycode();
// The keyboard map changed (a MappingNotify of the keyboard or the modifiers): Xlib's copy of
// the map and the tables are read again before their next use, so a burst of changes costs one
// rebuild, not one per change.
void KeyTableStale(const XMappingEvent *change);
// Rebuilds both tables (and the hot keys' symbol table) when the map changed since they were
// built; CharToKeycode, the hot keys' lookups and every command call it first.
void RefreshKeyTable();
extern unsigned keyTableBuilds;  // how often the tables were built
// Stores the table entries of `ch` and returns the key code (0: the character has no key).
unsigned CharToKeycode(XChar ch, unsigned *keycode, unsigned *keystate);
// Writes the modifier labels and the key's name into `buf` (kKeyStrokeBufSize bytes at least);
// empty when the key's first symbol has no name. Lock is never shown.
XChar *KeyStrokeToString(XChar *buf, unsigned keycode, unsigned keystate);
// One synthetic key press and one release to `win`; the modifiers travel only in the state.
void SendHotKey(Window win, int winx, int winy, unsigned keycode, unsigned keystate, int rootx,
                int rooty);
