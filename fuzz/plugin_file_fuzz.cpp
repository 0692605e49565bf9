// Fuzzes the plugin header read and the lazy action read: afterwards the plugin holds only
// whole, reachable actions and commands within their limits, whatever the file held.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "store/plugin_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The reader's messages go to standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

static void CheckAndFree(QuorvatPlugin *pin) {
    FUZZ_CHECK(pin->nactions <= kMaxActions);
    FUZZ_CHECK(std::memchr(pin->classname, 0, sizeof pin->classname) && std::memchr(pin->appname, 0, sizeof pin->appname));
    for (int i = 0; i < pin->nactions; ++i) {
        QuorvatAction *act = pin->actions[i];
        FUZZ_CHECK(act != nullptr);
        FUZZ_CHECK(act->ncmds <= uint32_t(kMaxCmds) && act->sym.npoints <= kMaxSymbolPoints);
        FUZZ_CHECK(act->sym.signature == nullptr);
        for (uint32_t j = 0; j < act->ncmds; ++j) {
            QuorvatCmd *cmd = act->cmds[j];
            FUZZ_CHECK(cmd != nullptr && cmd->nkeys <= kMaxKeys);
            FUZZ_CHECK((cmd->ntext == 0) == (cmd->text == nullptr));
            if (cmd->text) FUZZ_CHECK(cmd->text[cmd->ntext] == 0);
            delete[] cmd->text;
            delete cmd;
        }
        delete act;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QuorvatPlugin header{};
    bool listed = ParsePluginHeader(data, size, &header);
    FUZZ_CHECK(header.nactions <= kMaxActions);
    QuorvatPlugin pin{};
    bool whole = ParsePluginActions(data, size, &pin);
    FUZZ_CHECK(!whole || listed);
    CheckAndFree(&pin);
    return 0;
}
