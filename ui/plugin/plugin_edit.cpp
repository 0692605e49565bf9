// The shared edits of a plugin's actions: record copies, appending an action and saving with the
// failure shown. The main window's clipboard and the action editor both stand on these, so
// neither needs the other for them. Start with PluginNewAction.
#include "ui/plugin/plugin_edit.h"

#include <cstdio>
#include <string>

#include "core/match.h"
#include "core/strutil.h"
#include "store/plugin_file.h"
#include "widgets/icon.h"
#include "widgets/message_dialog.h"

QuorvatCmd *CopyQuorvatCmd(const QuorvatCmd *src) {
    QuorvatCmd *cmd = new QuorvatCmd(*src);
    cmd->text = src->text ? StrDup(src->text) : nullptr;
    cmd->ntext = cmd->text ? uint32_t(StrLength(cmd->text)) : 0;
    return cmd;
}

void CopyCommands(QuorvatAction *dst, const QuorvatAction *src) {
    uint32_t n = src->ncmds <= uint32_t(kMaxCmds) ? src->ncmds : uint32_t(kMaxCmds);
    for (uint32_t k = 0; k < n; ++k) dst->cmds[k] = CopyQuorvatCmd(src->cmds[k]);
    for (uint32_t k = n; k < uint32_t(kMaxCmds); ++k) dst->cmds[k] = nullptr;
    dst->ncmds = n;
}

void CopySymbolForStore(QuorvatSymbol *dst, const QuorvatSymbol *src) {
    CopyQuorvatSymbol(dst, src);
    dst->spare = src->spare;
    ForgetSignature(dst);
}

int SavePluginShowingFailure(QuorvatPlugin *pin) {
    if (SavePluginFile(pin)) return 1;
    ShowPluginFailureDialog(pin->appname, PluginFileName(pin), false);
    return 0;
}

QuorvatAction *PluginNewAction(QuorvatPlugin *pin, const QuorvatAction *src, const XChar *name,
                               bool *written) {
    if (written) *written = false;
    if (!src || !name || !name[0]) return nullptr;
    if (pin && pin->nactions >= kMaxActions) {
        std::string full = "A PlugIn holds at most " + std::to_string(kMaxActions) + " actions";
        printf("%s\n", full.c_str());
        fflush(stdout);
        ShowMessageDialog("Action Not Added",
                          {"The action was not added: this plugin already holds " + std::to_string(kMaxActions) +
                               " actions, the most a plugin can hold.",
                           "Delete an action or cut it to another plugin, then try again."});
        return nullptr;
    }
    QuorvatAction *action = new QuorvatAction{};
    CopySymbolForStore(&action->sym, &src->sym);
    FieldCopy(action->name, name);
    CopyCommands(action, src);
    if (!pin) return action;
    pin->actions[pin->nactions] = action;
    pin->nactions = uint8_t(pin->nactions + 1);
    if (SavePluginShowingFailure(pin) && written) *written = true;
    return action;
}
