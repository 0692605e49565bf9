// The one X dependency of the file commands: import and check ask the keyboard map of the display
// they can reach what a hot key's text gives (exec/hotkey_text); without a display they do without.
#include <cstdio>

#include "exec/hotkey_text.h"
#include "tools/tool.h"

const KeyboardMap *ToolKeyboardMap(const char *command, const std::string &display, bool *failed) {
    static KeyboardMap keys;
    *failed = false;
    if (OpenKeyMapDisplay(display.c_str())) return &(keys = DisplayKeyboardMap());
    // Asked for by name, a display that cannot be reached is a mistake; $DISPLAY is only a chance.
    if (!display.empty()) {
        std::fprintf(stderr, "quorvat-tool %s: cannot open display %s\n", command, display.c_str());
        *failed = true;
    }
    return nullptr;
}
