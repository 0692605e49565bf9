// Symbol files (symbols/<name>.qls: 13-byte header "QuorvatSymbol" and a 428-byte record)
// and the in-memory symbol library `allSymbols` with its sorted name list.
// The symbol editor's SaveSymbol and RemoveSymbol do their file and library work through
// SaveLibrarySymbol and RemoveLibrarySymbol, then refresh the editor's name list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/records.h"
#include "store/bytes.h"

constexpr const XChar *QuorvatSymbolFileHeaderString = "QuorvatSymbol";
constexpr const XChar *QuorvatSymbolFileExt = ".qls";
constexpr size_t kFileHeaderBytes = 13;
constexpr size_t kSymbolRecordBytes = 428;
constexpr size_t kSymbolFileBytes = kFileHeaderBytes + kSymbolRecordBytes;
static_assert(kSymbolFileBytes == 441, "a symbol file is 441 bytes");

// The 428-byte record, shared with the action records of plugin files. A record read never
// carries a signature, and its point count is bounded by the point arrays.
void ReadSymbolRecord(ByteReader *r, QuorvatSymbol *sym);
void WriteSymbolRecord(ByteWriter *w, const QuorvatSymbol *sym);

// A whole symbol file in memory: a new record, or null when it is short or foreign.
QuorvatSymbol *ParseSymbolFile(const uint8_t *data, size_t size);
std::vector<uint8_t> FormatSymbolFile(const QuorvatSymbol *sym);

// Reads symbols/<fname><ext>; null when missing, short or foreign (no message).
QuorvatSymbol *LoadSymbol(const XChar *fname, const XChar *ext);
// Writes sym to symbols/<fname><ext> atomically; sym on success, null on failure
// ("Save Symbol" is reported when the file cannot be created or put in place).
QuorvatSymbol *UnLoadSymbol(QuorvatSymbol *sym, const XChar *fname, const XChar *ext);
// Builds `allSymbols` from the symbols directory in listing order; returns the count.
int LoadSymbols();

// Byte-order comparison of two name references, and the in-place sort that uses it.
int SortStrCmp(const XChar *const *a, const XChar *const *b);
void SortSymNames(XChar **names, int n);
// A new array (owned by the caller) of the library's names, sorted; *n gets the count.
XChar **UpdateSymbols(int *n);

// Saves `sym` under `name` (cut at 31 characters, stored into sym->name) and updates the library:
// the first node of that name gets the record read back, else a new node goes to the front.
// 1 when the file was written, 0 when the save failed (the library is then unchanged).
int SaveLibrarySymbol(QuorvatSymbol *sym, const XChar *name);
// Deletes symbols/<fname>.qls and unlinks the node holding this very record.
// 1 on success; 0 with "Remove Symbol" reported when the file cannot be deleted.
int RemoveLibrarySymbol(QuorvatSymbol *sym, const XChar *fname);
