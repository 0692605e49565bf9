// Plugin files (plugins/<classname>.qla) and the plugin registry `allPlugins`.
// A file is the header "QuorvatPlugin", the 1164-byte plugin record, then per action a 1012-byte
// record followed by its command blocks (56-byte record and ntext text bytes). Start-up reads
// only up to the plugin record; FindPlugin reads a plugin's actions the first time it is wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

constexpr const XChar *QuorvatPluginFileHeaderString = "QuorvatPlugin";
constexpr const XChar *QuorvatPluginFileExt = ".qla";
constexpr size_t kPluginRecordBytes = 1164;
constexpr size_t kActionRecordBytes = 1012;
constexpr size_t kCmdRecordBytes = 56;
constexpr size_t kPluginHeaderBytes = 13 + kPluginRecordBytes;
static_assert(kPluginHeaderBytes == 1177, "a plugin file without actions is 1177 bytes");
// Lazy reads look at no more of a file than this; content beyond it counts as missing.
constexpr size_t kMaxPluginFileBytes = size_t(64) << 20;

// Parsing from memory: the header and plugin record (actions left empty), or the whole plugin.
// ParsePluginActions prints the reading messages and, on failure, leaves `pin` holding only the
// complete actions read before the fault.
bool ParsePluginHeader(const uint8_t *data, size_t size, QuorvatPlugin *pin);
// With `report` false the reading messages stay unprinted (the file tools give their own reasons).
bool ParsePluginActions(const uint8_t *data, size_t size, QuorvatPlugin *pin, bool report = true);
// The whole file in memory as UnLoadPlugin writes it; command ntext fields follow their texts.
std::vector<uint8_t> FormatPluginFile(QuorvatPlugin *pin);

QuorvatPlugin *ReadPluginHeader(const XChar *fname, QuorvatPlugin *pin);
QuorvatPlugin *ReadPluginActions(const XChar *fname, QuorvatPlugin *pin);
QuorvatPlugin *LoadPlugin(const XChar *fname);
// Writes the whole plugin atomically to plugins/<fname>.qla; pin on success, null on failure.
QuorvatPlugin *UnLoadPlugin(QuorvatPlugin *pin, const XChar *fname);
QuorvatPlugin *PluginSave(QuorvatPlugin *plugin, const XChar *name);
// The file a plugin lives in: the name it was read from, or <class>.qla for one made during the
// run or no longer registered. Every later write and the deletion use it, so a plugin never
// splits into two files.
std::string PluginFileName(const QuorvatPlugin *pin);
// Writes the whole plugin atomically to PluginFileName; pin on success, null on failure.
QuorvatPlugin *SavePluginFile(QuorvatPlugin *pin);

// Builds the registry from the plugin directory in listing order, headers only; returns the count.
int LoadPlugins();
// Reads the node's actions if that has not been tried yet.
void EnsurePluginLoaded(QuorvatPluginList *node);
// The registry node of the first plugin of that class, not loaded; or null. Class texts are
// compared as cut to the 63 characters a plugin record holds, wherever a plugin is looked up.
QuorvatPluginList *FindPluginNode(const XChar *classname);
// The plugin a stroke over an application of that class uses: FindPluginNode's, else the first
// plugin whose class part (before the first full stop) is the application's; or null.
QuorvatPluginList *FindApplicationPluginNode(const XChar *classname);
// The first plugin of that class (compared as FindPluginNode does), loaded; or null.
QuorvatPlugin *FindPlugin(const XChar *classname);
// The existing plugin of that class, or a new one registered first and written at once; *written
// (when given) is 0 when that write failed ("Save Plugin" reported), else 1.
QuorvatPlugin *CreatePlugin(const XChar *appname, const XChar *classname, int *written = nullptr);
QuorvatPlugin *GetDefaultPlugin();
// Deletes the plugin's own file (fname + ".qla" only for a plugin no longer registered) and
// drops the plugin itself from the registry.
int DeletePlugin(QuorvatPlugin *killpin, const XChar *fname);
// Frees the actions (and their commands and texts) that ParsePluginActions gave `pin`.
void FreePluginActions(QuorvatPlugin *pin);
