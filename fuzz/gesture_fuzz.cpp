// Fuzzes the path a gesture takes through stored files: a symbol file (the first 441 bytes) and a
// plugin file (the rest) are read, the symbol's vector is drawn as a stroke of at most 256 points
// as capture keeps them, and the plugin's actions are matched against it at every tolerance.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/match.h"
#include "core/recognise.h"
#include "core/shape.h"
#include "core/signature.h"
#include "core/stroke_buffer.h"
#include "fuzz/fuzz_common.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The reader's messages go to standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

namespace {

// The symbol's dense points in screen pixels, kept the way capture keeps a long stroke.
int DrawnStroke(const QuorvatSymbol *sym, int16_t *xs, int16_t *ys) {
    static int16_t gx[kSymbolPointBuffer], gy[kSymbolPointBuffer];
    int n = SymVectorToPoints(sym, gx, gy);
    FUZZ_CHECK(n >= 0 && n <= kSymbolPointBuffer);
    StrokeThinning thin{};
    int kept = 0;
    for (int i = 0; i < n; ++i) KeepStrokePoint(&thin, &kept, xs, ys, gx[i] * 8, gy[i] * 8);
    FUZZ_CHECK(kept <= kStrokePoints && (n == 0 || (xs[kept - 1] == gx[n - 1] * 8 && ys[kept - 1] == gy[n - 1] * 8)));
    return kept;
}

bool Holds(const QuorvatPlugin *pin, const QuorvatAction *a) {
    for (int i = 0; i < pin->nactions; ++i)
        if (pin->actions[i] == a) return true;
    return false;
}

void Free(QuorvatPlugin *pin) {
    for (int i = 0; i < pin->nactions; ++i) {
        QuorvatAction *act = pin->actions[i];
        for (uint32_t j = 0; j < act->ncmds; ++j) {
            delete[] act->cmds[j]->text;
            delete act->cmds[j];
        }
        // The program keeps cached signatures and shapes for good; a fuzzer must give them back.
        ForgetShape(&act->sym);
        delete[] act->sym.signature;
        delete act;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < kSymbolFileBytes) return 0;
    QuorvatSymbol *sym = ParseSymbolFile(data, kSymbolFileBytes);
    if (!sym) return 0;
    QuorvatPlugin pin{};
    ParsePluginActions(data + kSymbolFileBytes, size - kSymbolFileBytes, &pin, false);
    static int16_t xs[kStrokePoints], ys[kStrokePoints];
    int n = DrawnStroke(sym, xs, ys);
    XChar drawn[kSignatureSize];
    StrokeSignature(drawn, n, xs, ys);
    FUZZ_CHECK(std::memchr(drawn, 0, sizeof drawn) != nullptr);
    QuorvatAction *first = FirstMatchingAction(&pin, drawn);
    FUZZ_CHECK(!first || Holds(&pin, first));
    for (int32_t tolerance : {kToleranceLow, kToleranceMedium, kToleranceHigh, int32_t(0), int32_t(99)}) {
        QuorvatAction *a = RecogniseStroke(&pin, n, xs, ys, tolerance);
        FUZZ_CHECK(!a || Holds(&pin, a));
    }
    Free(&pin);
    delete sym;
    return 0;
}
