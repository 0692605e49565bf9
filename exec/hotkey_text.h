// Hot keys by their text: which key stroke gives a readable text ("Control-w", "Alt-Left") on the
// display's keyboard map as it is now. The symbols of every key are read with the key table and
// read again with it on a map change, so a layout switch is followed. Start at ResolveHotKeyText.
#pragma once

#include "core/records.h"
#include "store/hotkey_fit.h"

// Reads the first two symbols (plain and shifted, first group) of every key code from the display.
// BuildCharToKeycode calls it, so the two tables always describe the same map.
void BuildKeySymTable();
// Whether the stroke gives `text` here: the key's plain symbol with exactly the text's modifiers,
// or its shifted symbol with Shift added to them. Lock plays no part.
bool HotKeyGivesText(unsigned keycode, unsigned keystate, const XChar *text);
// The stroke that gives `text` on this keyboard: the one in `*keycode`, `*keystate` when it already
// does, else the lowest key code with the symbol unshifted, else shifted (Shift added). False, the
// outputs untouched, when the text names no key of this map.
bool ResolveHotKeyText(const XChar *text, unsigned *keycode, unsigned *keystate);
// The stroke to send for a HotKey command of one key when hot keys follow the layout (with XTest
// delivery, the desktop behaviour); false: the stored keys are sent as they are.
bool HotKeyByText(const QuorvatCmd *cmd, unsigned *keycode, unsigned *keystate);
// Key i of a Menu command when menu letters follow the layout (with XTest delivery): the key that
// types letter i of its text on this keyboard, with Alt. False: send the stored key i.
bool MenuKeyByText(const QuorvatCmd *cmd, int i, unsigned *keycode, unsigned *keystate);
// The stroke a HotKey command of one key sends on this keyboard when hot keys follow the layout:
// its text's keys, else its stored key. False with every flag off (the command shows as stored).
bool HotKeySentStroke(const QuorvatCmd *cmd, unsigned *keycode, unsigned *keystate);
// For programs beside the main one: opens display `name` (null or empty: $DISPLAY) for key lookups
// only and reads its map; false when no display can be reached.
bool OpenKeyMapDisplay(const char *name);
// Closes the display OpenKeyMapDisplay opened, so that a program it starts does not inherit it.
void CloseKeyMapDisplay();
// This display's keyboard map as the store's import, copy and check ask it.
KeyboardMap DisplayKeyboardMap();
