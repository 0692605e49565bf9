// Real input through XTest, on a connection of its own: the server treats it like a mouse and a
// keyboard, so passive grabs, replays and implicit grabs behave as they do for a user.
// Every request is synchronised and checked; a failure is a gtest failure and returns false.
//
//   MovePointer(x, y)           absolute, root coordinates of screen 0
//   PressButton(b) / ReleaseButton(b) / Click(b)
//   DoubleClick(b)              two clicks in one batch of requests: the server stamps them
//                               together, within any double-click interval, however slow the test
//   DragPath(b, {{x,y},...})    move to the first point, press b, move through the rest, release
//   KeyDown(ks) / KeyUp(ks)     the key of a keysym (fails if the keymap has none)
//   TypeKeysym(ks, {XK_Shift_L, ...})  modifiers down in order, the key down and up, modifiers up
//                               in reverse order
//   InputDisplay()              the XTest connection, e.g. for XQueryPointer
// Buttons and keys still pressed when a test ends (a failed assertion in between) are released
// then, so one failure does not leave the next test with a button held.
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

struct InputPoint {
    int x, y;
};

Display *InputDisplay();
bool MovePointer(int x, int y);
bool PressButton(unsigned button);
bool ReleaseButton(unsigned button);
bool Click(unsigned button);
bool DoubleClick(unsigned button);
bool DragPath(unsigned button, const std::vector<InputPoint> &path);
bool KeyDown(KeySym keysym);
bool KeyUp(KeySym keysym);
bool TypeKeysym(KeySym keysym, const std::vector<KeySym> &modifiers = {});
