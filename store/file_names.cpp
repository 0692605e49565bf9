// The store's directories and the mapping from names to file names; start at StoreFileName.
#include "store/file_names.h"

#include <cstring>

#include "core/state.h"
#include "store/atomic_file.h"

std::string StoreDirectory(const XChar *sub) { return QuorvatPath + "/" + sub; }

std::string StoreFileName(const XChar *name, const XChar *ext) {
    std::string out = name ? name : "";
    if (out.find('/') != std::string::npos) return "";
    out += ext ? ext : "";
    if (out.empty() || out == "." || out == "..") return "";
    if (out.compare(0, std::strlen(kStoreTempPrefix), kStoreTempPrefix) == 0) return "";
    return out;
}

std::string StorePath(const XChar *sub, const XChar *name, const XChar *ext) {
    std::string file = StoreFileName(name, ext);
    return file.empty() ? file : StoreDirectory(sub) + "/" + file;
}

bool SkipStoreEntry(const char *entry) {
    return std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0 ||
           std::strncmp(entry, kStoreTempPrefix, std::strlen(kStoreTempPrefix)) == 0;
}
