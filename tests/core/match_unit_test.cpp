// Signature matching: the letter exchanges and their limits, the cached symbol side, the first
// matching action of a plugin, and agreement with the plain transcription in match_oracle.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/match.h"
#include "core/signature.h"
#include "tests/core/match_oracle.h"
#include "support/symbol_points.h"

namespace {

TEST(SignatureMatch, ExchangesAndTheirLimits) {
    struct Row {
        const char *sym, *drawn;
        int match;
    } rows[] = {
        {"", "", 1},
        {"abcdabcdabcd", "abcdabcdabcd", 1},
        {"ab", "ab", 1},
        {"ba", "ab", 0},       // shorter than three: exact only
        {"cabd", "acbd", 1},   // position 0 is swappable
        {"baa", "aba", 0},     // "ab" and "ba": nothing to exchange
        {"acb", "abc", 1},     // one swappable position: the text itself and one exchange
        {"bac", "abc", 0},
        // Positions 0 and 1 together move the last letter two places: applied last to first.
        {"bac", "acb", 1},
        {"cba", "acb", 0},
        {"a-c", "-ac", 1},     // pairs with "-" are swappable
        {"acbd", "acb", 0},    // lengths differ
        {"aaaaaaaaaca", "aaaaaaaaaac", 1},    // the tenth swappable position is tried
        {"aaaaaaaaaaca", "aaaaaaaaaaac", 0},  // the eleventh is not
        {"caaaaaaaaaaa", "acaaaaaaaaaa", 1},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(SignatureMatch(r.sym, r.drawn), r.match) << r.sym << " against drawn " << r.drawn;
        EXPECT_EQ(oracle::SignatureMatch(r.sym, r.drawn), r.match) << r.sym << " against drawn " << r.drawn;
    }
}

TEST(SignatureMatch, CanSwapAndSwap) {
    struct Row {
        int n;
        const char *sig;
        int can;
    } rows[] = {{0, "ab", 0}, {0, "ba", 0}, {0, "cd", 0}, {0, "dc", 0}, {0, "ac", 1}, {0, "aa", 1},
                {0, "d-", 1}, {1, "ab", 0}, {-1, "ab", 0}, {5, "ac", 0}, {0, "", 0}};
    for (const Row &r : rows) EXPECT_EQ(CanSwap(r.n, r.sig), r.can) << r.n << " in " << r.sig;
    char text[] = "xy";
    Swap(&text[0], &text[1]);
    EXPECT_STREQ(text, "yx");
}

// Drawn texts whose neighbours are mostly unswappable when `sticky` is high, so that the count of
// swappable positions ranges from none to far more than ten.
std::string RandomDrawn(std::mt19937 &rng, int length, bool dashes, double sticky) {
    const char *letters = dashes ? "abcd-" : "abcd";
    int nletters = dashes ? 5 : 4;
    std::uniform_real_distribution<double> unit(0, 1);
    std::string s;
    for (int i = 0; i < length; ++i) {
        char prev = i ? s.back() : 0;
        if (prev && prev != '-' && unit(rng) < sticky)
            s += prev == 'a' ? 'b' : prev == 'b' ? 'a' : prev == 'c' ? 'd' : 'c';
        else
            s += letters[rng() % nletters];
    }
    return s;
}

std::vector<int> SwappablePositions(const std::string &s) {
    std::vector<int> pos;
    for (int p = 0; p + 1 < int(s.size()); ++p)
        if (CanSwap(p, s.c_str())) pos.push_back(p);
    return pos;
}

// A symbol text for the drawn one: itself, a variant within the tried exchanges, exchanges
// anywhere, the same letters shuffled, one letter changed, or unrelated text.
std::string RandomSymbol(std::mt19937 &rng, const std::string &drawn, bool dashes) {
    std::string s = drawn;
    std::vector<int> pos = SwappablePositions(drawn);
    switch (rng() % 6) {
    case 0:
        break;
    case 1: {
        int n = std::min<int>(int(pos.size()), kMaxSwapPositions);
        unsigned k = rng() % (1u << n);
        for (int b = 0; b < n; ++b)
            if (k & (1u << b)) std::swap(s[pos[n - 1 - b]], s[pos[n - 1 - b] + 1]);
        break;
    }
    case 2:
        for (int i = 0, swaps = 1 + rng() % 3; i < swaps && !pos.empty(); ++i) {
            int p = pos[rng() % pos.size()];
            std::swap(s[p], s[p + 1]);
        }
        break;
    case 3:
        std::shuffle(s.begin(), s.end(), rng);
        break;
    case 4:
        if (!s.empty()) s[rng() % s.size()] = "abcd-"[rng() % 5];
        break;
    default:
        s = RandomDrawn(rng, rng() % 2 ? int(drawn.size()) : int(rng() % (kSignatureLetters + 1)), dashes, 0.5);
    }
    return s;
}

TEST(SignatureMatch, AgreesWithThePlainAlgorithm) {
    std::mt19937 rng(20240611);
    const double sticky[] = {0.0, 0.5, 0.9, 0.97, 1.0};
    int matched = 0, unmatched = 0, manyPositions = 0, fewPositions = 0, exchangedMatch = 0;
    for (int i = 0; i < 20000; ++i) {
        bool dashes = rng() % 2;
        int length = rng() % 8 ? int(rng() % (kSignatureLetters + 1)) : int(rng() % 6);
        std::string drawn = RandomDrawn(rng, length, dashes, sticky[rng() % 5]);
        std::string sym = RandomSymbol(rng, drawn, dashes);
        int expected = oracle::SignatureMatch(sym.c_str(), drawn.c_str());
        ASSERT_EQ(SignatureMatch(sym.c_str(), drawn.c_str()), expected) << "symbol " << sym << "\ndrawn  " << drawn;
        (expected ? matched : unmatched)++;
        exchangedMatch += expected && sym != drawn;
        (SwappablePositions(drawn).size() > size_t(kMaxSwapPositions) ? manyPositions : fewPositions)++;
    }
    // The generator must really reach every kind of case.
    EXPECT_GT(matched, 2000);
    EXPECT_GT(unmatched, 2000);
    EXPECT_GT(exchangedMatch, 1000);
    EXPECT_GT(manyPositions, 2000);
    EXPECT_GT(fewPositions, 2000);
}

// Records in these tests end with the test; ForgetSignature deliberately never frees.
void Release(QuorvatSymbol &sym) {
    delete[] sym.signature;
    sym.signature = nullptr;
}

const QuorvatSymbol kL = SymbolThrough({{16, 16}, {16, 256}, {256, 256}});           // "abcd"
const QuorvatSymbol kDiagonal = SymbolThrough({{16, 16}, {256, 256}});                 // "acbd"
const QuorvatSymbol kReverseL = SymbolThrough({{256, 256}, {256, 16}, {16, 16}});      // "badc"

TEST(SymbolMatch, CachesTheSymbolSideUntilTheVectorIsReplaced) {
    QuorvatSymbol sym = kL;
    ASSERT_EQ(sym.signature, nullptr);
    EXPECT_EQ(SymbolMatch(&sym, "abcd"), 1);
    ASSERT_NE(sym.signature, nullptr);
    const XChar *cached = sym.signature;
    EXPECT_STREQ(cached, "abcd");
    EXPECT_EQ(SymbolMatch(&sym, "badc"), 0);
    EXPECT_EQ(sym.signature, cached);
    // A new vector: compared by its new shape once the old text is forgotten.
    std::memcpy(sym.x, kReverseL.x, sizeof sym.x);
    std::memcpy(sym.y, kReverseL.y, sizeof sym.y);
    sym.npoints = kReverseL.npoints;
    ForgetSignature(&sym);
    EXPECT_EQ(sym.signature, nullptr);
    delete[] cached;
    EXPECT_EQ(SymbolMatch(&sym, "badc"), 1);
    EXPECT_EQ(SymbolMatch(&sym, "abcd"), 0);
    // Empty vectors match only the empty drawn text.
    QuorvatSymbol dot = SymbolThrough({{40, 40}});
    EXPECT_EQ(SymbolMatch(&dot, ""), 1);
    EXPECT_EQ(SymbolMatch(&dot, "cccc"), 0);
    Release(sym);
    Release(dot);
}

TEST(SymbolMatch, ForeignVectorFitsItsCachedText) {
    QuorvatSymbol sym{};
    sym.npoints = 255;
    for (int i = 0; i < kSymbolPoints; ++i) {
        sym.x[i] = (i % 2) ? 65535 : 0;
        sym.y[i] = (i % 4 < 2) ? 65535 : 3;
    }
    const XChar *sig = SymbolSignature(&sym);
    EXPECT_LE(std::strlen(sig), size_t(4 * kMaxSymbolPoints));
    EXPECT_EQ(SymbolMatch(&sym, sig), 1);
    Release(sym);
}

struct PluginFixture {
    QuorvatPlugin plugin{};
    std::vector<std::unique_ptr<QuorvatAction>> actions;
    ~PluginFixture() {
        for (auto &a : actions) Release(a->sym);
    }
    QuorvatAction *Add(const QuorvatSymbol &sym) {
        actions.push_back(std::make_unique<QuorvatAction>());
        actions.back()->sym = sym;
        plugin.actions[plugin.nactions++] = actions.back().get();
        return actions.back().get();
    }
};

TEST(FirstMatchingAction, EarliestMatchingActionInPluginOrder) {
    PluginFixture f;
    f.Add(kReverseL);
    QuorvatAction *across = f.Add(SymbolThrough({{16, 16}, {256, 16}, {256, 256}}));  // "cdab"
    QuorvatAction *l = f.Add(kL);
    f.Add(kDiagonal);
    // Drawn "acbd" becomes "abcd" by the exchange at position 1: the L wins although the
    // diagonal after it matches without any exchange.
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "acbd"), l);
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "cdab"), across);
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "dddd"), nullptr);
    EXPECT_EQ(FirstMatchingAction(nullptr, "acbd"), nullptr);
}

TEST(FirstMatchingAction, ReplacedSymbolIsComparedByItsNewShape) {
    PluginFixture f;
    QuorvatAction *a = f.Add(kL);
    ASSERT_EQ(FirstMatchingAction(&f.plugin, "abcd"), a);
    // Edited in place: the vector changes under the cached text, which must be forgotten.
    XChar *old = a->sym.signature;
    std::memcpy(a->sym.x, kReverseL.x, sizeof a->sym.x);
    std::memcpy(a->sym.y, kReverseL.y, sizeof a->sym.y);
    a->sym.npoints = kReverseL.npoints;
    ForgetSignature(&a->sym);
    delete[] old;
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "abcd"), nullptr);
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "badc"), a);
}

TEST(FirstMatchingAction, ActionCountBeyondTheArrayIsBounded) {
    PluginFixture f;
    for (int i = 0; i < kMaxActions; ++i) f.Add(kL);
    f.plugin.nactions = 255;  // foreign count: only 128 actions exist
    EXPECT_EQ(FirstMatchingAction(&f.plugin, "dddd"), nullptr);
}

}  // namespace
