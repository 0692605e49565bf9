// Matching a drawn signature against symbols: exact equality, or equality after exchanging
// neighbouring letters at the first ten swappable positions. Start with FirstMatchingAction.
#pragma once

#include "core/records.h"

constexpr int kMaxSwapPositions = 10;  // so at most 1024 variants of a drawn signature
constexpr int kMinSwapLength = 3;      // shorter drawn signatures must match exactly

// 1 when the letters at n and n + 1 exist and are not a, b or c, d in either order.
int CanSwap(int n, const XChar *signature);
void Swap(XChar *char1, XChar *char2);
// 1 when some variant of sigDrawn (only the drawn side is permuted) equals sigSym.
int SignatureMatch(const XChar *sigSym, const XChar *sigDrawn);
// The symbol's cached signature, computed from its vector when it has none.
const XChar *SymbolSignature(QuorvatSymbol *sym);
int SymbolMatch(QuorvatSymbol *sym, const XChar *sigDrawn);
// The first action of the plugin, in plugin order, whose symbol matches; null when none does.
QuorvatAction *FirstMatchingAction(QuorvatPlugin *pin, const XChar *sigDrawn);

// Call whenever a record's vector is replaced (read from a file, copied into, edited): the next
// comparison then computes the signature of the new vector. The old text is not freed, because
// records are copied by assignment and a copy may share it; like other records it simply stays.
// A record that never had a cached signature must hold null, not an uninitialised pointer.
void ForgetSignature(QuorvatSymbol *sym);
