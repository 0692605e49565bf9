// The single instances of the process-wide state declared in core/state.h.
#include "core/state.h"

std::string QuorvatPath = ".";
QuorvatSymbolList *allSymbols = nullptr;
QuorvatPluginList *allPlugins = nullptr;
QuorvatPlugin *DefaultPlugin = nullptr;
QuorvatUserOptions *user = nullptr;
int32_t editingPlugin = 0;
const XChar *ProgramName = "quorvat";
