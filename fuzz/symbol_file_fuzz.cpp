// Fuzzes the symbol file reader: whatever the bytes, a record read back is bounded and
// survives a write and a second read unchanged.
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "store/symbol_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QuorvatSymbol *sym = ParseSymbolFile(data, size);
    if (!sym) return 0;
    FUZZ_CHECK(sym->npoints <= kMaxSymbolPoints);
    FUZZ_CHECK(std::memchr(sym->name, 0, sizeof sym->name) != nullptr);
    FUZZ_CHECK(sym->signature == nullptr);
    std::vector<uint8_t> bytes = FormatSymbolFile(sym);
    FUZZ_CHECK(bytes.size() == kSymbolFileBytes);
    QuorvatSymbol *again = ParseSymbolFile(bytes.data(), bytes.size());
    FUZZ_CHECK(again != nullptr);
    FUZZ_CHECK(std::strcmp(again->name, sym->name) == 0 && again->npoints == sym->npoints);
    FUZZ_CHECK(std::memcmp(again->x, sym->x, sizeof sym->x) == 0 && std::memcmp(again->icon, sym->icon, sizeof sym->icon) == 0);
    delete again;
    delete sym;
    return 0;
}
