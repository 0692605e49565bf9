// The edits of a plugin's actions that the main window and the action editor share: copying
// commands and symbols into stored records, appending an action, and saving the plugin with its
// failure shown. Start with PluginNewAction.
#pragma once

#include "core/records.h"

// A new command record with the fields and a copy of the text of src.
QuorvatCmd *CopyQuorvatCmd(const QuorvatCmd *src);
// Fresh copies of src's commands (at most kMaxCmds) into dst, whose own pointers are overwritten.
void CopyCommands(QuorvatAction *dst, const QuorvatAction *src);
// The stored form of a symbol: vector, icon and spare, and no signature of an older shape.
void CopySymbolForStore(QuorvatSymbol *dst, const QuorvatSymbol *src);

// Appends an action built from src (symbol, commands copied) under `name` to `pin` and writes
// the plugin file. Returns the new action, or null when name is empty or the plugin holds
// kMaxActions already (then it says so on standard output and in a message dialog, and nothing
// changes). *written (when given) tells whether the file was written; a failed write is shown
// and the action stays appended in memory.
QuorvatAction *PluginNewAction(QuorvatPlugin *pin, const QuorvatAction *src, const XChar *name,
                               bool *written = nullptr);
// Writes the plugin under its class name; on failure shows "Save Plugin: <reason>" in the message
// dialog (standard error has it already) and returns 0.
int SavePluginShowingFailure(QuorvatPlugin *pin);
