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

// name + ext, made safe as a single file name:
//   "/" becomes "%2F" (a name never reaches another directory);
//   a result of "", "." or ".." becomes "%00", "%2E" or "%2E%2E";
//   a result that starts like our temporary files gets its first "." written as "%2E".
// Every other name is used byte for byte, so "circle" + ".qls" is "circle.qls".
std::string StoreFileName(const XChar *name, const XChar *ext);

// StoreDirectory(sub) + "/" + StoreFileName(name, ext).
std::string StorePath(const XChar *sub, const XChar *name, const XChar *ext);

// True for directory entries that no loader reads: ".", ".." and unfinished temporary files.
bool SkipStoreEntry(const char *entry);
