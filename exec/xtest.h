// Key and click delivery through XTest, for applications that ignore synthetic events: the
// server treats the input like a real keyboard and mouse. Characters the keyboard map lacks are
// typed on spare key codes bound for them, which stay bound until the program ends so that a
// client that reads its keys late still finds them. Start with XTestDeliveryOn.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <string>

#include "core/records.h"

// Whether keys and clicks go through XTest: the behaviour preference is on and the server has the
// extension. The first time the server lacks it, one line on standard output says so.
bool XTestDeliveryOn();
// Whether the server has the XTest extension, whatever the preference.
bool XTestAvailable();
// The stroke's modifiers pressed as real keys (first key code of each modifier), then the key,
// released in reverse order. A Caps Lock that is on is set aside for the stroke.
void XTestHotKey(unsigned keycode, unsigned keystate);
// Types a text: UTF-8 when the whole text is valid UTF-8, else one character per byte (Latin-1).
// Line feed and tab type Return and Tab. Characters without a key are bound to spare key codes,
// the symbol on both levels so that it types as itself; a binding is kept for later texts and is
// given another symbol only when every spare carries one, some time after its last key (so two
// texts in a row never change a binding the first may still need). With more such characters than
// spares the text goes in parts. A character without a key symbol, or any when the map has no
// spare key code, is skipped.
// Every kStopCheckEvery keys `stop` (when given) is asked whether the user stops the typing.
void XTestTypeText(const std::string &text, bool (*stop)() = nullptr);
// Gives the spare key codes back (the program's exit calls it).
void XTestReleaseBindings();
// The modifier state of an event just read (a release's): with its Lock bit clear the next
// delivery sets no Caps Lock aside and asks nothing about it. Known false: ask again.
void SetKnownKeyboardState(bool known, unsigned state = 0);
// The kept modifier map is stale: the server reported a changed modifier mapping.
void ForgetModifierMap();
// A real click of `button` at root (rootx, rooty): motion there, press, and the release holdMs
// later (the server waits, so the application sees a click of that length), synchronised so the
// server has delivered it before the caller takes a grab again.
void XTestClick(unsigned button, int rootx, int rooty, unsigned long holdMs = 0);

// A real press (down) or release of `button` where the pointer is, synchronised.
void XTestButton(unsigned button, bool down);

// The key symbol that types Unicode character cp (NoSymbol for none): Latin-1 symbols for the
// printable Latin-1 range, the Unicode symbols (0x1000000 + cp) above it.
KeySym KeySymForCodePoint(unsigned long cp);
// Splits a text into Unicode code points: UTF-8 when the whole text is valid UTF-8 (no overlong
// forms, no surrogates, at most 0x10FFFF), else every byte is its own code point.
void TextCodePoints(const std::string &text, std::u32string *out);

// A keyboard MappingNotify that changed only key codes of our own temporary bindings: the key
// table need not be rebuilt for it.
bool IsOwnKeymapChange(const XMappingEvent *e);
