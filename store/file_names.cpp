// The store's directories and the mapping from names to file names; start at StoreFileName.
#include "store/file_names.h"

#include <cstring>

#include "core/state.h"
#include "store/atomic_file.h"

std::string StoreDirectory(const XChar *sub) { return QuorvatPath + "/" + sub; }

std::string StoreFileName(const XChar *name, const XChar *ext) {
    std::string out;
    for (const XChar *p = name ? name : ""; *p; ++p) {
        if (*p == '/')
            out += "%2F";
        else
            out += *p;
    }
    out += ext ? ext : "";
    if (out.empty()) return "%00";
    if (out == ".") return "%2E";
    if (out == "..") return "%2E%2E";
    if (out.compare(0, std::strlen(kStoreTempPrefix), kStoreTempPrefix) == 0) out.replace(0, 1, "%2E");
    return out;
}

std::string StorePath(const XChar *sub, const XChar *name, const XChar *ext) {
    return StoreDirectory(sub) + "/" + StoreFileName(name, ext);
}

bool SkipStoreEntry(const char *entry) {
    return std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0 ||
           std::strncmp(entry, kStoreTempPrefix, std::strlen(kStoreTempPrefix)) == 0;
}
