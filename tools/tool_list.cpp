// quorvat-tool list -p DIR: the plugins in the order the program finds them, each with its class
// text and its actions (symbol and commands), then the symbol names in the editor's order.
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "store/atomic_file.h"
#include "store/file_names.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"
#include "tools/tool.h"

namespace {

const char *const kTypeNames[CmdLast] = {"HotKey", "Menu", "Text", "Sound", "Run", "Internet"};

void PrintAction(const QuorvatAction *act) {
    std::printf("    %-24s [%s]", act->name, act->sym.name);
    for (uint32_t j = 0; j < act->ncmds; ++j) {
        const QuorvatCmd *cmd = act->cmds[j];
        std::string type = cmd->type < CmdLast ? kTypeNames[cmd->type] : "type " + std::to_string(cmd->type);
        std::string text = cmd->text ? QuoteSetupText(cmd->text, std::strlen(cmd->text)) : "\"\"";
        std::printf("%s %s %s", j ? ";" : "", type.c_str(), text.c_str());
    }
    std::printf("\n");
}

void PrintPlugin(const QuorvatPluginList *node) {
    std::vector<uint8_t> bytes;
    QuorvatPlugin pin{};
    bool whole = ReadFilePrefix(StoreDirectory(pluginDirectory) + "/" + node->filename, kMaxPluginFileBytes, &bytes) &&
                 ParsePluginActions(bytes.data(), bytes.size(), &pin, false);
    std::string cls = QuoteSetupText(node->plugin->classname, std::strlen(node->plugin->classname));
    std::printf("%s  (class %s, %s/%s)%s\n", node->plugin->appname, cls.c_str(),
                pluginDirectory, node->filename, whole ? "" : "  damaged: only the complete actions are shown");
    for (int i = 0; i < pin.nactions; ++i) PrintAction(pin.actions[i]);
    FreePluginActions(&pin);
}

}  // namespace

int ToolList(int argc, char **argv) {
    ToolWords w;
    if (!ParseToolWords(argc, argv, "p", &w)) return 2;
    if (!w.rest.empty()) return ToolUsageError(argv[0], "unexpected word " + w.rest[0]);
    if (int status = ChooseInstallation(argv[0], &w, false)) return status;
    QuorvatPath = w.dir;
    int nplugins = LoadPlugins();
    std::printf("Plugins (%d):\n", nplugins);
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next) PrintPlugin(l);
    int nsymbols = LoadSymbols();
    XChar **names = UpdateSymbols(&nsymbols);
    std::printf("Symbols (%d):\n", nsymbols);
    for (int i = 0; i < nsymbols; ++i) std::printf("  %s\n", names[i]);
    delete[] names;
    return 0;
}
