// The process-wide state that is not X's: the installation directory, the symbol library,
// the plugin registry, the preferences and the action-editor flag. X state lives in runtime/base_display.h.
#pragma once

#include <string>

#include "core/records.h"

extern std::string QuorvatPath;          // installation directory
extern QuorvatSymbolList *allSymbols;    // head of the symbol library
extern QuorvatPluginList *allPlugins;    // head of the plugin registry
extern QuorvatPlugin *DefaultPlugin;     // the plugin of class "Default"
extern QuorvatUserOptions *user;         // the live preferences
extern int32_t editingPlugin;            // 1 while the action editor is open
extern const XChar *ProgramName;         // first command-line word
