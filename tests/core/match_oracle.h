// The matching algorithm transcribed plainly, step by step, as the reference that the fast
// matcher in core/match.cpp is checked and timed against.
#pragma once

#include <cstring>

#include "core/match.h"
#include "core/signature.h"

namespace oracle {

inline bool Swappable(const XChar *s, int p) {
    char c1 = s[p], c2 = s[p + 1];
    return !((c1 == 'a' && c2 == 'b') || (c1 == 'b' && c2 == 'a') || (c1 == 'c' && c2 == 'd') ||
             (c1 == 'd' && c2 == 'c'));
}

// Texts of at most kSignatureLetters letters.
inline int SignatureMatch(const XChar *sigSym, const XChar *sigDrawn) {
    if (std::strcmp(sigSym, sigDrawn) == 0) return 1;
    int len = int(std::strlen(sigDrawn));
    if (len < 3) return 0;
    int pos[10], n = 0;
    for (int p = 0; p <= len - 2 && n < 10; ++p)
        if (Swappable(sigDrawn, p)) pos[n++] = p;
    for (int k = 0; k < (1 << n); ++k) {
        XChar work[kSignatureSize];
        std::strcpy(work, sigDrawn);
        for (int b = 0; b < n; ++b) {
            if (!(k & (1 << b))) continue;
            int p = pos[n - 1 - b];
            XChar t = work[p];
            work[p] = work[p + 1];
            work[p + 1] = t;
        }
        if (std::strcmp(work, sigSym) == 0) return 1;
    }
    return 0;
}

inline QuorvatAction *FirstMatchingAction(QuorvatPlugin *pin, const XChar *sigDrawn) {
    for (int i = 0; i < pin->nactions; ++i)
        if (SignatureMatch(SymbolSignature(&pin->actions[i]->sym), sigDrawn)) return pin->actions[i];
    return nullptr;
}

}  // namespace oracle
