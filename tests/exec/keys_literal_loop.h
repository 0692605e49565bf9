// The character-to-key table computed the slow way: for every character, search all modifier
// states and key codes again until one types it. Kept as the reference the fast table must equal.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>

inline void BuildCharToKeycodeLiterally(Display *d, uint8_t keycodes[256], uint8_t keystates[256]) {
    memset(keycodes, 0, 256);
    memset(keystates, 0, 256);
    XKeyEvent e;
    memset(&e, 0, sizeof e);
    e.type = KeyPress;
    e.display = d;
    e.window = e.root = DefaultRootWindow(d);
    e.subwindow = None;
    e.same_screen = False;
    int minKey, maxKey;
    XDisplayKeycodes(d, &minKey, &maxKey);
    unsigned states[67];
    for (unsigned s = 0; s <= 64; ++s) states[s] = s;
    states[65] = 64;
    states[66] = 128;
    for (int n = 0; n < 256; ++n) {
        bool found = false;
        for (unsigned s : states) {
            for (int k = minKey; k <= maxKey && !found; ++k) {
                e.state = s;
                e.keycode = unsigned(k);
                char buf[32];
                // A char compares equal to codes 0 to 127 only: higher entries stay 0.
                if (XLookupString(&e, buf, sizeof buf, nullptr, nullptr) == 1 && buf[0] == n) {
                    keycodes[n] = uint8_t(k);
                    keystates[n] = uint8_t(s);
                    found = true;
                }
            }
            if (found) break;
        }
    }
}
