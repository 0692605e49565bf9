// Fitting hot keys to a keyboard map that the caller reads: at import, when quorvat-session copies
// the bundle, and in quorvat-tool check. Start at FitHotKey.
#include "store/hotkey_fit.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "store/atomic_file.h"
#include "store/file_names.h"
#include "store/plugin_file.h"

namespace {

bool HasKeys(const QuorvatCmd *cmd) {
    for (int i = 0; i < cmd->nkeys && i < kMaxKeys; ++i)
        if (cmd->keycode[i]) return true;
    return false;
}

std::string Quote(const char *s) { return QuoteSetupText(s, std::strlen(s)); }

// Calls f(action, command) for every HotKey of a whole plugin file; false when it is not one.
template <typename F>
bool ForEachHotKey(const std::vector<uint8_t> &bytes, QuorvatPlugin *pin, F f) {
    if (bytes.size() < kPluginHeaderBytes || !ParsePluginActions(bytes.data(), bytes.size(), pin, false)) return false;
    for (int i = 0; i < pin->nactions; ++i)
        for (uint32_t j = 0; j < pin->actions[i]->ncmds; ++j)
            if (pin->actions[i]->cmds[j]->type == CmdHotKey) f(pin->actions[i], pin->actions[i]->cmds[j]);
    return true;
}

}  // namespace

bool FitHotKey(QuorvatCmd *cmd, const KeyboardMap *keys, std::string *why) {
    if (cmd->type != CmdHotKey || !cmd->text || !cmd->text[0]) return true;
    if (keys && cmd->nkeys <= 1) {
        unsigned code = cmd->nkeys ? cmd->keycode[0] : 0, state = cmd->nkeys ? cmd->keystate[0] : 0;
        if (keys->resolve(cmd->text, &code, &state)) {
            cmd->nkeys = 1;
            cmd->keycode[0] = uint16_t(code);
            cmd->keystate[0] = uint16_t(state);
            return true;
        }
    }
    if (HasKeys(cmd)) return true;
    *why = "HotKey " + Quote(cmd->text) + " has no 'key' line, and " +
           (keys ? std::string("its text names no key of this display's keyboard map")
                 : std::string("no X display was reached to find its keys (set DISPLAY, or give nkeys 1 and key 0 CODE STATE)"));
    return false;
}

std::vector<uint8_t> FitPluginFileHotKeys(const std::vector<uint8_t> &bytes, const KeyboardMap *keys) {
    QuorvatPlugin pin{};
    bool changed = false;
    bool whole = ForEachHotKey(bytes, &pin, [&](QuorvatAction *, QuorvatCmd *cmd) {
        QuorvatCmd before = *cmd;
        std::string why;
        FitHotKey(cmd, keys, &why);
        changed = changed || cmd->nkeys != before.nkeys || cmd->keycode[0] != before.keycode[0] ||
                  cmd->keystate[0] != before.keystate[0];
    });
    std::vector<uint8_t> out = whole && changed ? FormatPluginFile(&pin) : bytes;
    FreePluginActions(&pin);
    return out;
}

std::vector<SetupProblem> CheckHotKeys(const std::string &dir, const KeyboardMap *keys) {
    std::vector<SetupProblem> stale;
    std::vector<std::string> names;
    if (DIR *d = opendir((dir + "/" + pluginDirectory).c_str())) {
        while (dirent *e = readdir(d))
            if (!SkipStoreEntry(e->d_name)) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::string rel = std::string(pluginDirectory) + "/" + name;
        std::vector<uint8_t> bytes;
        if (!ReadFilePrefix(dir + "/" + rel, kMaxPluginFileBytes, &bytes)) continue;
        QuorvatPlugin pin{};
        ForEachHotKey(bytes, &pin, [&](QuorvatAction *act, QuorvatCmd *cmd) {
            if (!cmd->text || !cmd->text[0] || cmd->nkeys > 1) return;
            std::string where = "hot key " + Quote(cmd->text) + " of action " + Quote(act->name);
            if (!cmd->nkeys || !cmd->keycode[0]) {
                stale.push_back({rel, where + " has no key stored"});
            } else if (!keys->gives(cmd->keycode[0], cmd->keystate[0], cmd->text)) {
                std::string gives = keys->name(cmd->keycode[0], cmd->keystate[0]);
                stale.push_back({rel, where + " is stored as key " + std::to_string(cmd->keycode[0]) + ", which gives " +
                                          (gives.empty() ? std::string("no named key") : Quote(gives.c_str())) +
                                          " on this display"});
            }
        });
        FreePluginActions(&pin);
    }
    return stale;
}
