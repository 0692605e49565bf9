// A hint that stands near the pointer while the program waits for the user (Record waits for a
// stroke): a small label of its own, over everything, that takes neither the focus nor the
// pointer. Start with ShowPointerHint.
#pragma once

#include <X11/Xlib.h>

#include "core/records.h"

// Shows `text` just below and right of the pointer, kept on the screen; replaces a hint shown.
void ShowPointerHint(const XChar *text);
void HidePointerHint();
// The hint's window (None before the first hint), for tests.
Window PointerHintWindow();
