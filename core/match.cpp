// Signature matching. The variants of a drawn signature are never all built: a candidate whose
// length or letters differ is rejected at once, and the exchanges are searched from the last
// position toward the first, giving up on a branch as soon as a settled letter differs.
// Start with FirstMatchingAction.
#include "core/match.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "core/signature.h"

namespace {

bool PairSwappable(XChar c1, XChar c2) {
    auto pair = [&](XChar p, XChar q) { return (c1 == p && c2 == q) || (c1 == q && c2 == p); };
    return !pair('a', 'b') && !pair('c', 'd');
}

// A drawn signature with its swappable positions, worked out once per gesture.
struct Drawn {
    const XChar *text;
    int length;
    int npos;
    int pos[kMaxSwapPositions];
};

Drawn PrepareDrawn(const XChar *sigDrawn) {
    Drawn d{sigDrawn ? sigDrawn : "", 0, 0, {}};
    d.length = int(std::strlen(d.text));
    for (int p = 0; p + 1 < d.length && d.npos < kMaxSwapPositions; ++p)
        if (PairSwappable(d.text[p], d.text[p + 1])) d.pos[d.npos++] = p;
    return d;
}

bool SameLetters(const XChar *s, const XChar *t, int n) {
    int count[256] = {};
    for (int i = 0; i < n; ++i) {
        ++count[uint8_t(s[i])];
        --count[uint8_t(t[i])];
    }
    return std::all_of(std::begin(count), std::end(count), [](int c) { return c == 0; });
}

// work holds the drawn letters from index base on. Deciding position j (exchange it or not)
// settles the letters from just past the reach of position j - 1 up to pos[j] + 1.
bool SearchExchanges(const Drawn &d, const XChar *sym, XChar *work, int base, int j) {
    int p = d.pos[j] - base;
    int lo = (j > 0 ? d.pos[j - 1] + 2 : d.pos[0]) - base;
    int n = p + 2 - lo;
    bool same = work[p] == work[p + 1];  // exchanging equal letters gives the same variant
    for (int swap = 0; swap < (same ? 1 : 2); ++swap) {
        if (swap) Swap(&work[p], &work[p + 1]);
        bool found = std::memcmp(work + lo, sym + base + lo, n) == 0 &&
                     (j == 0 || SearchExchanges(d, sym, work, base, j - 1));
        if (swap) Swap(&work[p], &work[p + 1]);
        if (found) return true;
    }
    return false;
}

bool MatchDrawn(const XChar *sigSym, const Drawn &d) {
    if (!sigSym) sigSym = "";
    if (int(std::strlen(sigSym)) != d.length) return false;
    if (std::memcmp(sigSym, d.text, d.length) == 0) return true;
    if (d.length < kMinSwapLength || d.npos == 0) return false;
    int first = d.pos[0], end = d.pos[d.npos - 1] + 2;  // exchanges touch only [first, end)
    if (std::memcmp(sigSym, d.text, first) != 0) return false;
    if (std::memcmp(sigSym + end, d.text + end, d.length - end) != 0) return false;
    if (!SameLetters(sigSym + first, d.text + first, end - first)) return false;
    XChar local[kSignatureSize];
    std::string large;
    XChar *work = local;
    if (end - first > kSignatureSize) {
        large.assign(d.text + first, end - first);
        work = large.data();
    } else {
        std::memcpy(work, d.text + first, end - first);
    }
    return SearchExchanges(d, sigSym, work, first, d.npos - 1);
}

}  // namespace

int CanSwap(int n, const XChar *signature) {
    if (!signature || n < 0) return 0;
    for (int i = 0; i <= n + 1; ++i)
        if (!signature[i]) return 0;
    return PairSwappable(signature[n], signature[n + 1]) ? 1 : 0;
}

void Swap(XChar *char1, XChar *char2) { std::swap(*char1, *char2); }

int SignatureMatch(const XChar *sigSym, const XChar *sigDrawn) {
    return MatchDrawn(sigSym, PrepareDrawn(sigDrawn)) ? 1 : 0;
}

const XChar *SymbolSignature(QuorvatSymbol *sym) {
    if (sym->signature) return sym->signature;
    int16_t xs[kSymbolPointBuffer], ys[kSymbolPointBuffer];
    XChar text[kSignatureSize];
    StrokeSignature(text, SymVectorToPoints(sym, xs, ys), xs, ys);
    // Room for four letters per vector point: a straight segment crosses each line at most once.
    int room = 4 * std::min(int(sym->npoints), kMaxSymbolPoints);
    int len = std::min(int(std::strlen(text)), room);
    // Without memory the text is still compared, just not kept (the program is single-threaded).
    static XChar uncached[kSignatureSize];
    XChar *cached = new (std::nothrow) XChar[room + 1];
    if (cached) sym->signature = cached;
    else cached = uncached;
    std::memcpy(cached, text, len);
    cached[len] = 0;
    return cached;
}

int SymbolMatch(QuorvatSymbol *sym, const XChar *sigDrawn) { return SignatureMatch(SymbolSignature(sym), sigDrawn); }

QuorvatAction *FirstMatchingAction(QuorvatPlugin *pin, const XChar *sigDrawn) {
    if (!pin) return nullptr;
    Drawn d = PrepareDrawn(sigDrawn);
    int n = std::min(int(pin->nactions), kMaxActions);
    for (int i = 0; i < n; ++i) {
        QuorvatAction *a = pin->actions[i];
        if (a && MatchDrawn(SymbolSignature(&a->sym), d)) return a;
    }
    return nullptr;
}

void ForgetSignature(QuorvatSymbol *sym) {
    if (!sym) return;
    sym->signature = nullptr;
}
