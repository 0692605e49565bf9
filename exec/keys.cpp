// The character-to-key table, readable key strokes and synthetic key strokes.
// BuildCharToKeycode looks every (state, key code) pair up once and keeps the first hit of each
// character, which gives the same table as searching the pairs anew for every character.
#include "exec/keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "exec/hotkey_text.h"
#include "runtime/base_display.h"

uint8_t charTableKeycodes[kCharTableSize];
uint8_t charTableKeystates[kCharTableSize];
unsigned keyTableBuilds = 0;

const XChar *labelControlMask = "Control-";
const XChar *labelMod2Mask = "Mod2-";
const XChar *labelMod3Mask = "Mod3-";
const XChar *labelMod4Mask = "Mod4-";
const XChar *labelMod5Mask = "Mod5-";
const XChar *labelMod1Mask = "Alt-";
const XChar *labelShiftMask = "Shift-";

namespace {

bool tableStale = false;
// The changes since the tables were built, merged into one: Xlib reads a keyboard change's whole
// range again, and a modifier change the modifiers.
XMappingEvent keyChange, modifierChange;
bool keysChanged = false, modifiersChanged = false;

void MergeKeyChange(const XMappingEvent *m) {
    if (!keysChanged) {
        keyChange = *m;
        keysChanged = true;
        return;
    }
    int first = std::min(keyChange.first_keycode, m->first_keycode);
    int last = std::max(keyChange.first_keycode + keyChange.count, m->first_keycode + m->count);
    keyChange = *m;
    keyChange.first_keycode = first;
    keyChange.count = last - first;
}

// The modifier states tried, in this order: 0 to 64, then 128 alone.
constexpr unsigned kLastLowState = 64;
constexpr unsigned kHighState = 128;

XKeyEvent RootKeyEvent() {
    XKeyEvent e;
    memset(&e, 0, sizeof e);
    e.type = KeyPress;
    e.display = dpy;
    e.window = root;
    e.root = root;
    e.subwindow = None;
    e.time = 0;
    e.same_screen = False;
    return e;
}

void KeepFirstHits(XKeyEvent *e, unsigned state, int minKey, int maxKey) {
    e->state = state;
    for (int k = minKey; k <= maxKey; ++k) {
        e->keycode = unsigned(k);
        char buf[32];
        if (XLookupString(e, buf, sizeof buf, nullptr, nullptr) != 1) continue;
        unsigned ch = static_cast<unsigned char>(buf[0]);
        if (ch >= unsigned(kKeyedChars) || charTableKeycodes[ch] != 0) continue;
        charTableKeycodes[ch] = uint8_t(k);
        charTableKeystates[ch] = uint8_t(state);
    }
}

}  // namespace

void BuildCharToKeycode() {
    tableStale = false;
    ++keyTableBuilds;
    memset(charTableKeycodes, 0, sizeof charTableKeycodes);
    memset(charTableKeystates, 0, sizeof charTableKeystates);
    XKeyEvent e = RootKeyEvent();
    int minKey = 0, maxKey = 0;
    XDisplayKeycodes(dpy, &minKey, &maxKey);
    // Key code 0 marks "no key" in the table, and X never uses codes below 8.
    if (minKey < 1) minKey = 1;
    for (unsigned s = 0; s <= kLastLowState; ++s) KeepFirstHits(&e, s, minKey, maxKey);
    KeepFirstHits(&e, kHighState, minKey, maxKey);
    BuildKeySymTable();
}

void KeyTableStale(const XMappingEvent *change) {
    tableStale = true;
    if (change->request == MappingKeyboard) MergeKeyChange(change);
    if (change->request == MappingModifier) modifierChange = *change, modifiersChanged = true;
}

void RefreshKeyTable() {
    if (!tableStale) return;
    if (keysChanged) XRefreshKeyboardMapping(&keyChange);
    if (modifiersChanged) XRefreshKeyboardMapping(&modifierChange);
    keysChanged = modifiersChanged = false;
    BuildCharToKeycode();
}

unsigned CharToKeycode(XChar ch, unsigned *keycode, unsigned *keystate) {
    RefreshKeyTable();
    unsigned n = static_cast<unsigned char>(ch);
    *keycode = n < unsigned(kKeyedChars) ? charTableKeycodes[n] : 0;
    *keystate = n < unsigned(kKeyedChars) ? charTableKeystates[n] : 0;
    return *keycode;
}

XChar *KeyStrokeToString(XChar *buf, unsigned keycode, unsigned keystate) {
    buf[0] = 0;
    KeySym sym = keycode <= 255 ? XkbKeycodeToKeysym(dpy, KeyCode(keycode), 0, 0) : NoSymbol;
    const char *name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
    if (!name) return buf;
    struct Label {
        unsigned mask;
        const XChar *text;
    };
    const Label labels[] = {{ControlMask, labelControlMask}, {Mod2Mask, labelMod2Mask},
                            {Mod3Mask, labelMod3Mask},       {Mod4Mask, labelMod4Mask},
                            {Mod5Mask, labelMod5Mask},       {Mod1Mask, labelMod1Mask},
                            {ShiftMask, labelShiftMask}};
    size_t used = 0;
    auto append = [&](const char *text) {
        for (; *text && used + 1 < size_t(kKeyStrokeBufSize); ++text) buf[used++] = *text;
        buf[used] = 0;
    };
    for (const Label &l : labels)
        if (keystate & l.mask) append(l.text);
    append(name);
    return buf;
}

void SendHotKey(Window win, int winx, int winy, unsigned keycode, unsigned keystate, int rootx,
                int rooty) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    XKeyEvent &k = ev.xkey;
    k.type = KeyPress;
    k.display = dpy;
    k.window = win;
    k.root = root;
    k.subwindow = None;
    k.time = CurrentTime;
    k.x = winx;
    k.y = winy;
    k.x_root = rootx;
    k.y_root = rooty;
    k.state = keystate;
    k.keycode = keycode;
    k.same_screen = True;
    XSendEvent(dpy, win, True, 0xffffff, &ev);
    k.type = KeyRelease;
    XSendEvent(dpy, win, True, 0xffffff, &ev);
}
