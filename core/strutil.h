// String utilities on zero-terminated XChar texts, used throughout the program.
// StrDup and MaxStrCopy return owned copies (new[]); records own the texts they point to.
#pragma once

#include <cstddef>

#include "core/records.h"

size_t StrLength(const XChar *src);
int StrCmp(const XChar *a, const XChar *b);  // byte order, bytes compared unsigned
XChar *StrCopy(XChar *dst, const XChar *src);
XChar *StrAppend(XChar *dst, const XChar *src);
XChar *StrDup(const XChar *src);             // null gives null
XChar *MaxStrCopy(const XChar *src, int n);  // shortened with "..." to fit n bytes
// Where a name too wide for one line under an icon is split in two: at its first blank, which
// starts the second line, or else at half its len bytes.
int NameLineBreak(const XChar *name, int len);

// Bounded copy into a fixed field of `size` bytes: cut at size - 1 and always terminated.
template <size_t N>
void FieldCopy(XChar (&dst)[N], const XChar *src) {
    size_t i = 0;
    for (; src && i + 1 < N && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}
