// XTest delivery: hot keys with their modifiers pressed as real keys, typed text (with spare key
// codes bound for characters the keyboard map lacks) and real clicks. XTestTypeText is the
// involved one: it plans every character's key, binds what is missing, types, and restores.
#include "exec/xtest.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "core/state.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "store/options_file.h"

namespace {

// Clients read a changed mapping lazily, at their next key lookup after the MappingNotify, so a
// binding is kept this long after its last key before the old mapping comes back.
constexpr useconds_t kRestoreGraceUs = 100000;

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

// The modifier map, read once per delivery.
struct ModifierMap {
    XModifierKeymap *map = XGetModifierMapping(dpy);
    ModifierMap() = default;
    ModifierMap(const ModifierMap &) = delete;
    ModifierMap &operator=(const ModifierMap &) = delete;
    ~ModifierMap() {
        if (map) XFreeModifiermap(map);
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
struct CapsAside {
    bool was = false;
    CapsAside() {
        XkbStateRec s;
        if (XkbGetState(dpy, XkbUseCoreKbd, &s) == Success && (s.locked_mods & LockMask)) {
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

bool KeyOnMap(KeySym sym, PlannedKey *p) {
    KeyCode k = XKeysymToKeycode(dpy, sym);
    if (!k) return false;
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
    if (cp < char32_t(kKeyedChars) && CharToKeycode(XChar(cp), &keycode, &keystate)) {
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

// Binds a spare key code to each distinct symbol still unbound in plan[start..], until the spares
// run out; returns where the part that can be typed ends. With no spare at all, characters without
// a key are dropped.
size_t BindSegment(std::vector<PlannedKey> *plan, size_t start, std::vector<KeyCode> *bound) {
    std::vector<KeyCode> spare = SpareKeys();
    std::vector<KeySym> syms;
    size_t end = start;
    for (; end < plan->size(); ++end) {
        PlannedKey &p = (*plan)[end];
        if (p.unbound == NoSymbol) continue;
        size_t i = 0;
        while (i < syms.size() && syms[i] != p.unbound) ++i;
        if (i == syms.size() && !spare.empty()) {
            if (i == spare.size()) break;  // the rest after these are typed and undone
            syms.push_back(p.unbound);
            bound->push_back(spare[i]);
        }
        p.key = i < bound->size() ? (*bound)[i] : 0;
        p.unbound = NoSymbol;
    }
    OwnKeymapChange([&] {
        for (size_t i = 0; i < bound->size(); ++i) XChangeKeyboardMapping(dpy, (*bound)[i], 1, &syms[i], 1);
    });
    return end;
}

void Restore(const std::vector<KeyCode> &bound) {
    if (bound.empty()) return;
    XSync(dpy, False);
    usleep(kRestoreGraceUs);
    KeySym none = NoSymbol;
    OwnKeymapChange([&] {
        for (KeyCode k : bound) XChangeKeyboardMapping(dpy, k, 1, &none, 1);
    });
}

}  // namespace

bool XTestDeliveryOn() { return HasBehaviour(user, BehaveXTest) && ServerHasXTest(); }

void XTestHotKey(unsigned keycode, unsigned keystate) {
    if (keycode < 8 || keycode > 255) return;
    CapsAside caps;
    ModifierMap mods;
    Stroke(KeyCode(keycode), mods.Keys(keystate));
    XFlush(dpy);
}

void XTestTypeText(const std::string &text) {
    std::u32string cps;
    TextCodePoints(text, &cps);
    std::vector<PlannedKey> plan;
    plan.reserve(cps.size());
    for (char32_t cp : cps) {
        PlannedKey p;
        if (PlanKey(cp, &p)) plan.push_back(p);
    }
    for (size_t start = 0; start < plan.size();) {
        std::vector<KeyCode> bound;
        size_t end = BindSegment(&plan, start, &bound);
        auto type = [&] {
            CapsAside caps;
            ModifierMap mods;
            for (size_t i = start; i < end; ++i)
                if (plan[i].key) Stroke(plan[i].key, mods.Keys(plan[i].state));
        };
        // The first press of a newly bound key makes XKB report the whole map changed.
        if (bound.empty()) type();
        else OwnKeymapChange(type);
        Restore(bound);
        start = end;
    }
    XFlush(dpy);
}

void XTestClick(unsigned button, int rootx, int rooty) {
    XTestFakeMotionEvent(dpy, screen, rootx, rooty, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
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

bool IsOwnKeymapChange(const XMappingEvent *e) {
    if (e->request != MappingKeyboard) return false;
    for (const SerialRange &r : ownChanges)
        if (r.last && e->serial >= r.first && e->serial <= r.last) return true;
    return false;
}
