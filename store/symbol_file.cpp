// Symbol files and the symbol library. The byte layout is in ReadSymbolRecord and
// WriteSymbolRecord; the library operations follow from LoadSymbols.
#include "store/symbol_file.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/strutil.h"
#include "store/atomic_file.h"
#include "store/examples_file.h"
#include "store/file_names.h"

// name, npoints and a pad byte, x, y, two pad bytes, icon, spare, signature reference.
static_assert(kSymbolNameSize + 2 + 2 * 2 * kSymbolPoints + 2 + 4 * kIconRows + 4 + 4 == kSymbolRecordBytes,
              "the symbol record's fields fill its 428 bytes");

void ReadSymbolRecord(ByteReader *r, QuorvatSymbol *sym) {
    GetText(r, sym->name, kSymbolNameSize);
    sym->npoints = std::min<uint8_t>(GetU8(r), kMaxSymbolPoints);
    SkipBytes(r, 1);
    for (int i = 0; i < kSymbolPoints; ++i) sym->x[i] = GetU16(r);
    for (int i = 0; i < kSymbolPoints; ++i) sym->y[i] = GetU16(r);
    SkipBytes(r, 2);
    for (int i = 0; i < kIconRows; ++i) sym->icon[i] = GetU32(r);
    sym->spare = GetU32(r);
    SkipBytes(r, 4);  // the stored signature reference means nothing here
    sym->signature = nullptr;
}

void WriteSymbolRecord(ByteWriter *w, const QuorvatSymbol *sym) {
    PutText(w, sym->name, kSymbolNameSize);
    PutU8(w, sym->npoints);
    PutZeros(w, 1);
    for (int i = 0; i < kSymbolPoints; ++i) PutU16(w, sym->x[i]);
    for (int i = 0; i < kSymbolPoints; ++i) PutU16(w, sym->y[i]);
    PutZeros(w, 2);
    for (int i = 0; i < kIconRows; ++i) PutU32(w, sym->icon[i]);
    PutU32(w, sym->spare);
    PutZeros(w, 4);
}

QuorvatSymbol *ParseSymbolFile(const uint8_t *data, size_t size) {
    if (size < kSymbolFileBytes || std::memcmp(data, QuorvatSymbolFileHeaderString, kFileHeaderBytes) != 0)
        return nullptr;
    ByteReader r = MakeByteReader(data + kFileHeaderBytes, kSymbolRecordBytes);
    QuorvatSymbol *sym = new QuorvatSymbol{};
    ReadSymbolRecord(&r, sym);
    return sym;
}

std::vector<uint8_t> FormatSymbolFile(const QuorvatSymbol *sym) {
    ByteWriter w;
    PutBytes(&w, QuorvatSymbolFileHeaderString, kFileHeaderBytes);
    WriteSymbolRecord(&w, sym);
    return w.out;
}

namespace {

QuorvatSymbol *LoadSymbolPath(const std::string &path) {
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(path, kSymbolFileBytes, &bytes)) return nullptr;
    return ParseSymbolFile(bytes.data(), bytes.size());
}

QuorvatSymbolList *NewSymbolTerminator() { return new QuorvatSymbolList{nullptr, nullptr, nullptr}; }

}  // namespace

QuorvatSymbol *LoadSymbol(const XChar *fname, const XChar *ext) {
    return LoadSymbolPath(StorePath(symbolDirectory, fname, ext));
}

QuorvatSymbol *UnLoadSymbol(QuorvatSymbol *sym, const XChar *fname, const XChar *ext) {
    AtomicFile f;
    if (!AtomicOpen(&f, StorePath(symbolDirectory, fname, ext))) {
        perror("Save Symbol");
        return nullptr;
    }
    std::vector<uint8_t> bytes = FormatSymbolFile(sym);
    if (!AtomicWrite(&f, bytes.data(), bytes.size())) {
        AtomicAbort(&f);
        perror("Save Symbol");
        return nullptr;
    }
    if (!AtomicCommit(&f)) {
        perror("Save Symbol");
        return nullptr;
    }
    return sym;
}

int LoadSymbols() {
    allSymbols = NewSymbolTerminator();
    std::string dir = StoreDirectory(symbolDirectory);
    DIR *d = opendir(dir.c_str());
    if (!d) return 0;
    int count = 0;
    QuorvatSymbolList *tail = allSymbols;
    while (struct dirent *e = readdir(d)) {
        if (SkipStoreEntry(e->d_name)) continue;
        QuorvatSymbol *sym = LoadSymbolPath(dir + "/" + e->d_name);
        if (!sym) continue;
        ++count;
        tail->sym = sym;
        tail->filename = StrDup(e->d_name);
        tail->next = NewSymbolTerminator();
        tail = tail->next;
    }
    closedir(d);
    LoadSymbolExamples();
    return count;
}

int SortStrCmp(const XChar *const *a, const XChar *const *b) { return StrCmp(*a, *b); }

void SortSymNames(XChar **names, int n) {
    std::sort(names, names + n, [](XChar *a, XChar *b) { return SortStrCmp(&a, &b) < 0; });
}

XChar **UpdateSymbols(int *n) {
    int count = 0;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) ++count;
    XChar **names = new XChar *[size_t(count) + 1];
    int i = 0;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; l = l->next) names[i++] = l->sym->name;
    names[count] = nullptr;
    SortSymNames(names, count);
    *n = count;
    return names;
}

int SaveLibrarySymbol(QuorvatSymbol *sym, const XChar *name) {
    FieldCopy(sym->name, name);
    if (!UnLoadSymbol(sym, sym->name, QuorvatSymbolFileExt)) return 0;
    if (!allSymbols) allSymbols = NewSymbolTerminator();
    QuorvatSymbol *saved = LoadSymbol(sym->name, QuorvatSymbolFileExt);
    if (!saved) return 1;
    for (QuorvatSymbolList *l = allSymbols; l->sym; l = l->next) {
        if (StrCmp(l->sym->name, saved->name) == 0) {
            l->sym = saved;
            return 1;
        }
    }
    allSymbols = new QuorvatSymbolList{StrDup(saved->name), saved, allSymbols};
    return 1;
}

int RemoveLibrarySymbol(QuorvatSymbol *sym, const XChar *fname) {
    if (unlink(StorePath(symbolDirectory, fname, QuorvatSymbolFileExt).c_str()) != 0) {
        perror("Remove Symbol");
        return 0;
    }
    // Its examples go with it, so a new symbol of the same name starts without them.
    if (SymbolExampleCount(sym->name)) {
        SetSymbolExamples(sym->name, {});
        SaveSymbolExamples();
    }
    QuorvatSymbolList *prev = nullptr;
    for (QuorvatSymbolList *l = allSymbols; l && l->sym; prev = l, l = l->next) {
        if (l->sym != sym) continue;
        if (prev)
            prev->next = l->next;
        else
            allSymbols = l->next;
        break;
    }
    return 1;
}
