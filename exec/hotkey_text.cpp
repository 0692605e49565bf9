// Hot keys by their text. The table holds two symbols per key code, which is all the readable form
// can name (a key's plain symbol, and Shift); a lookup walks at most 248 key codes.
#include "exec/hotkey_text.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstring>

#include "core/key_text.h"
#include "core/state.h"
#include "exec/keys.h"
#include "runtime/base_display.h"
#include "store/options_file.h"

namespace {

constexpr int kKeyCodes = 256;
KeySym keySyms[kKeyCodes][2];  // [key code][0 plain, 1 shifted]; NoSymbol where the key has none
int firstKey = 8, lastKey = 255;

bool TextSymbol(const XChar *text, KeyStrokeText *t, KeySym *sym) {
    RefreshKeyTable();
    if (!ParseKeyStrokeText(text, t)) return false;
    *sym = XStringToKeysym(t->keyname.c_str());
    return *sym != NoSymbol;
}

bool Gives(unsigned keycode, unsigned keystate, const KeyStrokeText &t, KeySym sym) {
    if (keycode >= unsigned(kKeyCodes)) return false;
    unsigned mods = keystate & ~unsigned(LockMask);
    const KeySym *s = keySyms[keycode];
    if (s[0] == sym && mods == t.modifiers) return true;
    return s[1] == sym && s[1] != s[0] && mods == (t.modifiers | ShiftMask);
}

}  // namespace

void BuildKeySymTable() {
    memset(keySyms, 0, sizeof keySyms);
    XDisplayKeycodes(dpy, &firstKey, &lastKey);
    if (firstKey < 1) firstKey = 1;
    if (lastKey >= kKeyCodes) lastKey = kKeyCodes - 1;
    for (int k = firstKey; k <= lastKey; ++k)
        for (int level = 0; level < 2; ++level) keySyms[k][level] = XkbKeycodeToKeysym(dpy, KeyCode(k), 0, level);
}

bool HotKeyGivesText(unsigned keycode, unsigned keystate, const XChar *text) {
    KeyStrokeText t;
    KeySym sym;
    return TextSymbol(text, &t, &sym) && Gives(keycode, keystate, t, sym);
}

bool ResolveHotKeyText(const XChar *text, unsigned *keycode, unsigned *keystate) {
    KeyStrokeText t;
    KeySym sym;
    if (!TextSymbol(text, &t, &sym)) return false;
    if (Gives(*keycode, *keystate, t, sym)) return true;
    for (int level = 0; level < 2; ++level) {
        for (int k = firstKey; k <= lastKey; ++k) {
            if (keySyms[k][level] != sym) continue;
            *keycode = unsigned(k);
            *keystate = t.modifiers | (level ? unsigned(ShiftMask) : 0u);
            return true;
        }
    }
    return false;
}

bool HotKeyByText(const QuorvatCmd *cmd, unsigned *keycode, unsigned *keystate) {
    if (!cmd || cmd->type != CmdHotKey || cmd->nkeys > 1 || !cmd->text || !HasBehaviour(user, BehaveXTest))
        return false;
    *keycode = cmd->nkeys ? cmd->keycode[0] : 0;
    *keystate = cmd->nkeys ? cmd->keystate[0] : 0;
    return ResolveHotKeyText(cmd->text, keycode, keystate);
}

bool MenuKeyByText(const QuorvatCmd *cmd, int i, unsigned *keycode, unsigned *keystate) {
    // The letters were turned into keys with the character table of the keyboard they were made on.
    if (!cmd || cmd->type != CmdMenu || !cmd->text || i < 0 || i >= cmd->nkeys ||
        strlen(cmd->text) != size_t(cmd->nkeys) || !HasBehaviour(user, BehaveXTest))
        return false;
    if (!CharToKeycode(cmd->text[i], keycode, keystate)) return false;
    *keystate |= Mod1Mask;
    return true;
}

bool HotKeySentStroke(const QuorvatCmd *cmd, unsigned *keycode, unsigned *keystate) {
    if (HotKeyByText(cmd, keycode, keystate)) return true;
    if (!cmd || cmd->type != CmdHotKey || cmd->nkeys != 1 || !HasBehaviour(user, BehaveXTest)) return false;
    *keycode = cmd->keycode[0];
    *keystate = cmd->keystate[0];
    return true;
}

bool OpenKeyMapDisplay(const char *name) {
    if (!dpy) dpy = XOpenDisplay(name && *name ? name : nullptr);
    if (!dpy) return false;
    screen = DefaultScreen(dpy);
    root = RootWindow(dpy, screen);
    BuildKeySymTable();
    return true;
}

void CloseKeyMapDisplay() {
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
}

KeyboardMap DisplayKeyboardMap() {
    auto name = [](unsigned keycode, unsigned keystate) {
        XChar buf[kKeyStrokeBufSize];
        return std::string(KeyStrokeToString(buf, keycode, keystate));
    };
    return KeyboardMap{ResolveHotKeyText, HotKeyGivesText, name};
}
