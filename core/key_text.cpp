// Reading a key stroke's readable form: the labels the action editor writes before a key name.
// Start at ParseKeyStrokeText.
#include "core/key_text.h"

#include <cstring>

namespace {

struct ModifierLabel {
    const char *label;
    unsigned mask;
};

// The labels the action editor writes, and "Mod1-", which people write for Alt.
const ModifierLabel kLabels[] = {{"Control-", 4}, {"Mod2-", 16}, {"Mod3-", 32}, {"Mod4-", 64},
                                 {"Mod5-", 128},  {"Alt-", 8},   {"Mod1-", 8},  {"Shift-", 1}};

}  // namespace

bool ParseKeyStrokeText(const XChar *text, KeyStrokeText *out) {
    if (!text) return false;
    unsigned mods = 0;
    const char *rest = text;
    for (bool more = true; more;) {
        more = false;
        for (const ModifierLabel &l : kLabels) {
            size_t n = std::strlen(l.label);
            // A label is one only when a key name follows it: "Shift-" alone names no key.
            if (std::strncmp(rest, l.label, n) == 0 && rest[n]) {
                mods |= l.mask;
                rest += n;
                more = true;
            }
        }
    }
    if (!*rest || std::strpbrk(rest, " \t\r\n")) return false;
    *out = KeyStrokeText{mods, rest};
    return true;
}
