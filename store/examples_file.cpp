// Reading and writing the examples file through the store's byte reader and writer; the reader
// checks every count against its bound before it sizes anything. Start at ParseExamplesFile.
#include "store/examples_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "store/atomic_file.h"
#include "store/bytes.h"
#include "store/file_names.h"

static_assert(sizeof kExamplesMagic == 8, "the examples file starts with 8 bytes of its name");
static_assert(kMaxExamplePoints <= 0xffff && kMaxExamples <= 0xffff, "counts are 16-bit");

namespace {

std::string ExamplesPath() { return StoreDirectory(symbolDirectory) + "/" + kExamplesFileName; }

// One example; "" or the fault.
std::string ReadExample(ByteReader *r, StrokeExample *e) {
    uint16_t n = GetU16(r);
    if (!r->ok) return "cut short in an example's point count";
    if (n == 0 || n > kMaxExamplePoints) return "an example of " + std::to_string(n) + " points (1 to 256)";
    if (BytesLeft(r) < size_t(n) * 4) return "cut short in an example's points";
    e->x.resize(n);
    e->y.resize(n);
    for (int i = 0; i < n; ++i) {
        e->x[i] = int16_t(GetU16(r));
        e->y[i] = int16_t(GetU16(r));
    }
    return "";
}

std::string ReadSymbol(ByteReader *r, ExampleSet *out) {
    char name[kSymbolNameSize];
    GetText(r, name, sizeof name);
    uint16_t count = GetU16(r);
    if (!r->ok) return "cut short in a symbol's name or count";
    if (count == 0 || count > kMaxExamples) return std::string("symbol ") + name + " has " + std::to_string(count) + " examples (1 to 64)";
    if (out->count(name)) return std::string("symbol ") + name + " is given twice";
    std::vector<StrokeExample> examples(count);
    for (StrokeExample &e : examples) {
        std::string fault = ReadExample(r, &e);
        if (!fault.empty()) return std::string("symbol ") + name + ": " + fault;
    }
    (*out)[name] = std::move(examples);
    return "";
}

}  // namespace

std::string ParseExamplesFile(const uint8_t *data, size_t size, ExampleSet *out) {
    out->clear();
    if (size < kExamplesHeaderBytes || std::memcmp(data, kExamplesMagic, sizeof kExamplesMagic) != 0)
        return "damaged: not an examples file";
    ByteReader r = MakeByteReader(data, size);
    SkipBytes(&r, sizeof kExamplesMagic);
    uint16_t version = GetU16(&r), symbols = GetU16(&r);
    if (version != kExamplesVersion) return "damaged: version " + std::to_string(version) + ", this program reads 1";
    for (int i = 0; i < symbols; ++i) {
        std::string fault = ReadSymbol(&r, out);
        if (!fault.empty()) return "damaged: " + fault;
    }
    if (BytesLeft(&r)) return "damaged: " + std::to_string(BytesLeft(&r)) + " bytes after the last symbol";
    return "";
}

std::vector<uint8_t> FormatExamplesFile(const ExampleSet &set) {
    ByteWriter w;
    PutBytes(&w, kExamplesMagic, sizeof kExamplesMagic);
    PutU16(&w, kExamplesVersion);
    size_t symbols = 0;
    for (auto &[name, examples] : set) symbols += !examples.empty() && name.size() < size_t(kSymbolNameSize);
    PutU16(&w, uint16_t(std::min<size_t>(symbols, 0xffff)));
    size_t written = 0;
    for (auto &[name, examples] : set) {
        if (examples.empty() || name.size() >= size_t(kSymbolNameSize) || written++ >= 0xffff) continue;
        PutText(&w, name.c_str(), kSymbolNameSize);
        size_t count = std::min<size_t>(examples.size(), kMaxExamples);
        PutU16(&w, uint16_t(count));
        for (size_t k = 0; k < count; ++k) {
            const StrokeExample &e = examples[k];
            size_t n = std::min({e.x.size(), e.y.size(), size_t(kMaxExamplePoints)});
            PutU16(&w, uint16_t(n));
            for (size_t i = 0; i < n; ++i) {
                PutU16(&w, uint16_t(e.x[i]));
                PutU16(&w, uint16_t(e.y[i]));
            }
        }
    }
    return w.out;
}

ExampleSet CurrentExamples() {
    ExampleSet set;
    for (const std::string &name : SymbolExampleNames()) set[name] = SymbolExamples(name.c_str());
    return set;
}

void UseExamples(const ExampleSet &set) {
    ClearAllSymbolExamples();
    for (auto &[name, examples] : set) SetSymbolExamples(name.c_str(), examples);
}

int LoadSymbolExamples() {
    ClearAllSymbolExamples();
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(ExamplesPath(), kMaxExamplesFileBytes, &bytes)) return 0;
    ExampleSet set;
    ParseExamplesFile(bytes.data(), bytes.size(), &set);
    UseExamples(set);
    return 1;
}

int SaveSymbolExamples() {
    if (!WriteFileAtomic(ExamplesPath(), FormatExamplesFile(CurrentExamples()))) {
        perror("Save Examples");
        return 0;
    }
    return 1;
}
