// Where the stored files live and how a symbol or class name becomes a file name.
// Names come from the user and from other clients' windows, so StoreFileName keeps every
// result a plain name inside its directory.
#pragma once

#include <string>

#include "core/records.h"

constexpr const XChar *symbolDirectory = "symbols";
constexpr const XChar *pluginDirectory = "plugins";
constexpr const XChar *optionDirectory = "options";

// The installation directory, "/", the sub-directory.
std::string StoreDirectory(const XChar *sub);

// name + ext as a file name, byte for byte ("circle" + ".qls" is "circle.qls"), or "" when it
// cannot be one plain file of the directory: a name holding "/", a result of "", "." or "..",
// or one that starts like our temporary files. Callers treat "" as a failed open.
std::string StoreFileName(const XChar *name, const XChar *ext);

// StoreDirectory(sub) + "/" + StoreFileName(name, ext), or "" for a refused name.
std::string StorePath(const XChar *sub, const XChar *name, const XChar *ext);

// True for directory entries that no loader reads: ".", ".." and unfinished temporary files.
bool SkipStoreEntry(const char *entry);
