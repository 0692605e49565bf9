// String utilities: lengths, byte-order comparison, copies, and the display copy with "...".
#include "core/strutil.h"

#include <cstring>

size_t StrLength(const XChar *src) { return std::strlen(src); }

int StrCmp(const XChar *a, const XChar *b) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    while (*p && *p == *q) ++p, ++q;
    return int(*p) - int(*q);
}

XChar *StrCopy(XChar *dst, const XChar *src) { return std::strcpy(dst, src); }

XChar *StrAppend(XChar *dst, const XChar *src) { return std::strcat(dst, src); }

XChar *StrDup(const XChar *src) {
    if (!src) return nullptr;
    size_t n = std::strlen(src);
    XChar *copy = new XChar[n + 1];
    std::memcpy(copy, src, n + 1);
    return copy;
}

XChar *MaxStrCopy(const XChar *src, int n) {
    if (!src) return nullptr;
    int len = int(std::strlen(src));
    if (n < 4 || len <= n - 3) return StrDup(src);
    XChar *copy = new XChar[n];
    std::memcpy(copy, src, size_t(n - 4));
    std::memcpy(copy + n - 4, "...", 4);
    return copy;
}

int NameLineBreak(const XChar *name, int len) {
    int cut = 0;
    while (cut < len && name[cut] != ' ') ++cut;
    return cut == len ? len / 2 : cut;
}
