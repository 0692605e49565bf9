// Fuzzes the examples file reader: whatever the bytes, what it reads is bounded, and a sound file
// survives a write and a second read unchanged.
#include "fuzz/fuzz_common.h"
#include "store/examples_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ExampleSet set;
    ParseExamplesFile(data, size, &set);
    for (auto &[name, examples] : set) {
        FUZZ_CHECK(name.size() < size_t(kSymbolNameSize));
        FUZZ_CHECK(!examples.empty() && examples.size() <= size_t(kMaxExamples));
        for (const StrokeExample &e : examples)
            FUZZ_CHECK(!e.x.empty() && e.x.size() <= size_t(kMaxExamplePoints) && e.x.size() == e.y.size());
    }
    std::vector<uint8_t> bytes = FormatExamplesFile(set);
    ExampleSet again;
    FUZZ_CHECK(ParseExamplesFile(bytes.data(), bytes.size(), &again).empty());
    FUZZ_CHECK(again.size() == set.size());
    for (auto &[name, examples] : set) {
        FUZZ_CHECK(again.count(name) && again[name].size() == examples.size());
        for (size_t i = 0; i < examples.size(); ++i)
            FUZZ_CHECK(again[name][i].x == examples[i].x && again[name][i].y == examples[i].y);
    }
    return 0;
}
