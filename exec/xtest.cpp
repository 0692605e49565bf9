// XTest delivery: hot keys with their modifiers pressed as real keys, typed text (with spare key
// codes bound for characters the keyboard map lacks) and real clicks. XTestTypeText is the
// involved one: it plans every character's key, binds what is missing and types.
#include "exec/xtest.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/state.h"
#include "exec/execute.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "store/options_file.h"

namespace {

// A spare key code bound to one symbol for typed text. It stays bound after the text: a client
// reads a changed mapping only when it gets to its queued keys, which a busy or stopped one does
// late. A binding is given another symbol only when every spare carries one, and then not before
// this long after its last key; the program's exit gives the spares back.
struct Binding {
    KeyCode code;
    KeySym sym;
    std::chrono::steady_clock::time_point lastKey;
    unsigned long part;  // the part of a text that last typed on it
};
constexpr std::chrono::milliseconds kReuseGrace{2000};
std::vector<Binding> held;
Display *heldOn = nullptr;
unsigned long partCount = 0;

enum class XTestSupport { Unknown, Present, Missing };
XTestSupport support = XTestSupport::Unknown;
Display *supportChecked = nullptr;

// The request serials of our own binding changes and of the keys typed on them: a MappingNotify
// that the server made while it processed one of them is our own, whatever key range it names.
struct SerialRange {
    unsigned long first, last;
};
constexpr size_t kOwnRanges = 16;
SerialRange ownChanges[kOwnRanges];
size_t nextOwnChange = 0;

// Runs `change` (requests only) and remembers the serials it used.
template <typename F>
void OwnKeymapChange(F change) {
    unsigned long first = NextRequest(dpy);
    change();
    unsigned long last = NextRequest(dpy) - 1;
    if (last >= first) ownChanges[nextOwnChange++ % kOwnRanges] = SerialRange{first, last};
    XSync(dpy, False);
}

bool ServerHasXTest() {
    if (supportChecked != dpy) {
        supportChecked = dpy;
        int ev, err, major, minor;
        support = XTestQueryExtension(dpy, &ev, &err, &major, &minor) ? XTestSupport::Present : XTestSupport::Missing;
        if (support == XTestSupport::Missing) {
            printf("The X server has no XTest extension: keys and clicks are sent as synthetic events.\n");
            fflush(stdout);
        }
    }
    return support == XTestSupport::Present;
}

KeyCode ModifierKey(const XModifierKeymap *map, int index) {
    for (int i = 0; i < map->max_keypermod; ++i) {
        KeyCode k = map->modifiermap[index * map->max_keypermod + i];
        if (k) return k;
    }
    return 0;
}

// The modifier map, asked for at the first delivery and kept until the server says it changed:
// a question per key would sit between the release and the key.
XModifierKeymap *modifierMap = nullptr;
Display *modifierMapOf = nullptr;

// The keyboard state as the caller last saw it, for the next delivery only.
bool stateKnown = false;
unsigned knownState = 0;

struct ModifierMap {
    XModifierKeymap *map;
    ModifierMap() {
        if (modifierMapOf != dpy) ForgetModifierMap();
        if (!modifierMap) {
            modifierMap = XGetModifierMapping(dpy);
            modifierMapOf = dpy;
        }
        map = modifierMap;
    }
    // The modifiers of `state` as key codes, Shift first; Lock is never pressed (it would toggle).
    std::vector<KeyCode> Keys(unsigned state) const {
        std::vector<KeyCode> keys;
        for (int index = ShiftMapIndex; map && index <= Mod5MapIndex; ++index) {
            if (index == LockMapIndex || !(state & (1u << index))) continue;
            if (KeyCode k = ModifierKey(map, index)) keys.push_back(k);
        }
        return keys;
    }
};

void Key(KeyCode k, bool down) { XTestFakeKeyEvent(dpy, k, down ? True : False, CurrentTime); }

void Stroke(KeyCode key, const std::vector<KeyCode> &mods) {
    for (KeyCode m : mods) Key(m, true);
    Key(key, true);
    Key(key, false);
    for (auto m = mods.rbegin(); m != mods.rend(); ++m) Key(*m, false);
}

// A Caps Lock that is on would turn typed letters and hot keys upper case; it is unlocked for the
// delivery and locked again after it.
// A known state without the Lock bit shows Caps Lock off without asking.
struct CapsAside {
    bool was = false;
    CapsAside() {
        bool off = stateKnown && !(knownState & LockMask);
        stateKnown = false;
        XkbStateRec s;
        if (!off && XkbGetState(dpy, XkbUseCoreKbd, &s) == Success && (s.locked_mods & LockMask)) {
            was = true;
            XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, 0);
        }
    }
    ~CapsAside() {
        if (was) XkbLockModifiers(dpy, XkbUseCoreKbd, LockMask, LockMask);
    }
};

// One character to type: a key code with a Shift state, or a key symbol still to be bound.
struct PlannedKey {
    KeyCode key;
    unsigned state;
    KeySym unbound;  // NoSymbol once key is set
};

bool Held(unsigned code) {
    for (const Binding &b : held)
        if (b.code == code) return true;
    return false;
}

// Our own bindings are not looked up on the map: what Xlib has of them may be behind the server.
bool KeyOnMap(KeySym sym, PlannedKey *p) {
    KeyCode k = XKeysymToKeycode(dpy, sym);
    if (!k || Held(k)) return false;
    for (unsigned level = 0; level < 2; ++level) {
        if (XkbKeycodeToKeysym(dpy, k, 0, int(level)) == sym) {
            *p = PlannedKey{k, level ? unsigned(ShiftMask) : 0u, NoSymbol};
            return true;
        }
    }
    return false;
}

bool PlanKey(char32_t cp, PlannedKey *p) {
    if (cp == U'\n') return KeyOnMap(XK_Return, p);
    if (cp == U'\t') return KeyOnMap(XK_Tab, p);
    unsigned keycode, keystate;
    if (cp < char32_t(kKeyedChars) && CharToKeycode(XChar(cp), &keycode, &keystate) && !Held(keycode)) {
        *p = PlannedKey{KeyCode(keycode), keystate, NoSymbol};
        return true;
    }
    KeySym sym = KeySymForCodePoint(cp);
    if (sym == NoSymbol) return false;
    if (KeyOnMap(sym, p)) return true;
    *p = PlannedKey{0, 0, sym};
    return true;
}

// Key codes that carry no symbol at all in the current mapping.
std::vector<KeyCode> SpareKeys() {
    std::vector<KeyCode> spare;
    int minKey = 0, maxKey = 0, per = 0;
    XDisplayKeycodes(dpy, &minKey, &maxKey);
    KeySym *map = XGetKeyboardMapping(dpy, KeyCode(minKey), maxKey - minKey + 1, &per);
    if (!map) return spare;
    // From the top down: the high codes are the ones no keyboard has.
    for (int k = maxKey; k >= minKey; --k) {
        bool empty = true;
        for (int i = 0; i < per && empty; ++i) empty = map[(k - minKey) * per + i] == NoSymbol;
        if (empty) spare.push_back(KeyCode(k));
    }
    XFree(map);
    return spare;
}

// Bindings belong to one connection; a new one (tests open several) starts with none.
void FollowDisplay() {
    if (heldOn == dpy) return;
    held.clear();
    heldOn = dpy;
}

int HeldFor(KeySym sym) {
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i].sym == sym) return int(i);
    return -1;
}

// The binding used longest ago outside the current part, or -1 when every one is in it.
int Oldest(unsigned long part) {
    int oldest = -1;
    for (size_t i = 0; i < held.size(); ++i)
        if (held[i].part != part && (oldest < 0 || held[i].lastKey < held[size_t(oldest)].lastKey)) oldest = int(i);
    return oldest;
}

// An application that is busy or stopped reads its queued keys, and the map they need, late.
void WaitUntilTaken(const Binding &b) {
    auto ready = b.lastKey + kReuseGrace;
    auto now = std::chrono::steady_clock::now();
    if (now >= ready) return;
    RunHeldBack();  // the stroke's overlays do not wait with us
    WaitReadingInput(long(std::chrono::ceil<std::chrono::milliseconds>(ready - now).count()));
}

// Gives each distinct symbol still unbound in plan[start..] a key code of its own (a binding it
// already holds, an empty key code, else the binding used longest ago outside this part), until
// every code is taken by this part; returns where the part that can be typed ends. With no spare
// key code at all, characters without a key are dropped.
size_t BindSegment(std::vector<PlannedKey> *plan, size_t start, unsigned long part, bool *changed) {
    std::vector<KeyCode> empty = SpareKeys();
    std::vector<size_t> rebound;
    size_t end = start;
    for (; end < plan->size(); ++end) {
        PlannedKey &p = (*plan)[end];
        if (p.unbound == NoSymbol) continue;
        KeySym sym = p.unbound;
        int i = HeldFor(sym);
        if (i < 0 && !empty.empty()) {
            held.push_back(Binding{empty.front(), NoSymbol, {}, part});
            empty.erase(empty.begin());
            i = int(held.size() - 1);
        } else if (i < 0 && (i = Oldest(part)) >= 0) {
            WaitUntilTaken(held[size_t(i)]);
        } else if (i < 0 && !held.empty()) {
            break;  // every code carries a character of this part: the rest follow once it is typed
        }
        p.key = i >= 0 ? held[size_t(i)].code : 0;
        p.unbound = NoSymbol;
        if (i < 0) continue;
        if (held[size_t(i)].sym != sym) rebound.push_back(size_t(i));
        held[size_t(i)].sym = sym;
        held[size_t(i)].part = part;
    }
    *changed = !rebound.empty();
    // The symbol on both levels, so neither the key map's case pairs nor Shift change it.
    OwnKeymapChange([&] {
        for (size_t i : rebound) {
            KeySym both[2] = {held[i].sym, held[i].sym};
            XChangeKeyboardMapping(dpy, held[i].code, 2, both, 1);
        }
    });
    return end;
}

}  // namespace

void ForgetModifierMap() {
    if (modifierMap) XFreeModifiermap(modifierMap);
    modifierMap = nullptr;
    modifierMapOf = nullptr;
}

void SetKnownKeyboardState(bool known, unsigned state) {
    stateKnown = known;
    knownState = state;
}

bool XTestDeliveryOn() { return HasBehaviour(user, BehaveXTest) && ServerHasXTest(); }

bool XTestAvailable() { return ServerHasXTest(); }

void XTestHotKey(unsigned keycode, unsigned keystate) {
    if (keycode < 8 || keycode > 255) return;
    CapsAside caps;
    ModifierMap mods;
    Stroke(KeyCode(keycode), mods.Keys(keystate));
    XFlush(dpy);
}

void XTestTypeText(const std::string &text, bool (*stop)()) {
    FollowDisplay();
    std::u32string cps;
    TextCodePoints(text, &cps);
    std::vector<PlannedKey> plan;
    plan.reserve(cps.size());
    for (char32_t cp : cps) {
        PlannedKey p;
        if (PlanKey(cp, &p)) plan.push_back(p);
    }
    for (size_t start = 0; start < plan.size();) {
        bool changed = false;
        unsigned long part = ++partCount;
        // A text that the map types as it is needs no spare key code, nor a question for one.
        bool unbound = std::any_of(plan.begin() + long(start), plan.end(),
                                   [](const PlannedKey &p) { return p.unbound != NoSymbol; });
        size_t end = unbound ? BindSegment(&plan, start, part, &changed) : plan.size();
        bool stopped = false;
        auto type = [&] {
            CapsAside caps;
            ModifierMap mods;
            for (size_t i = start; i < end && !stopped; ++i) {
                if (plan[i].key) Stroke(plan[i].key, mods.Keys(plan[i].state));
                // At the server's pace, so that the user's stop finds keys still to hold back.
                if (stop && (i - start + 1) % kStopCheckEvery == 0) {
                    XSync(dpy, False);
                    stopped = stop();
                }
            }
        };
        // The first press of a newly bound key makes XKB report the whole map changed.
        if (changed) OwnKeymapChange(type);
        else type();
        // What the action held back goes behind the first keys, before the wait for them.
        RunHeldBack();
        XSync(dpy, False);
        for (Binding &b : held)
            if (b.part == part) b.lastKey = std::chrono::steady_clock::now();
        if (stopped) return;
        start = end;
    }
}

void XTestClick(unsigned button, int rootx, int rooty, unsigned long holdMs) {
    XTestFakeMotionEvent(dpy, screen, rootx, rooty, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, holdMs);
    XSync(dpy, False);
}

void XTestButton(unsigned button, bool down) {
    XTestFakeButtonEvent(dpy, button, down ? True : False, CurrentTime);
    XSync(dpy, False);
}

KeySym KeySymForCodePoint(unsigned long cp) {
    if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff)) return KeySym(cp);
    if (cp > 0xff && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff)) return KeySym(0x1000000 + cp);
    return NoSymbol;
}

void TextCodePoints(const std::string &text, std::u32string *out) {
    out->clear();
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (!len || i + len > n) goto bytes;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (size_t j = 1; j < len; ++j) {
            if ((s[i + j] & 0xc0) != 0x80) goto bytes;
            cp = (cp << 6) | (s[i + j] & 0x3f);
        }
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) goto bytes;
        out->push_back(cp);
        i += len;
    }
    return;
bytes:
    out->assign(s, s + n);
}

void XTestReleaseBindings() {
    if (held.empty() || heldOn != dpy) return;
    KeySym none = NoSymbol;
    OwnKeymapChange([&] {
        for (const Binding &b : held) XChangeKeyboardMapping(dpy, b.code, 1, &none, 1);
    });
    held.clear();
}

bool IsOwnKeymapChange(const XMappingEvent *e) {
    if (e->request != MappingKeyboard) return false;
    for (const SerialRange &r : ownChanges)
        if (r.last && e->serial >= r.first && e->serial <= r.last) return true;
    return false;
}
