// The examples file, symbols/examples.qlx: every library symbol's further drawn examples in one
// small versioned file of our own, beside the symbol files (which stay exactly as they are).
// Layout, little-endian: "QVexmpl" and a zero (8 bytes), version u16 = 1, symbol count u16; per
// symbol its name (32 bytes, zero-terminated) and example count u16; per example its point count
// u16 (1 to 256) and the points as x, y signed 16-bit screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/examples.h"

constexpr const XChar *kExamplesFileName = "examples.qlx";
constexpr char kExamplesMagic[8] = {'Q', 'V', 'e', 'x', 'm', 'p', 'l', 0};
constexpr uint16_t kExamplesVersion = 1;
constexpr size_t kExamplesHeaderBytes = 12;
constexpr size_t kMaxExamplesFileBytes = size_t(16) << 20;

using ExampleSet = std::map<std::string, std::vector<StrokeExample>>;

// Reads the file's bytes into *out; "" when they are whole and sound, else what is wrong
// ("damaged: ..."), with *out holding the symbols read before the fault.
std::string ParseExamplesFile(const uint8_t *data, size_t size, ExampleSet *out);
std::vector<uint8_t> FormatExamplesFile(const ExampleSet &set);

// The process's examples (core/examples.h) from and to symbols/examples.qlx. A missing file is
// no examples; a damaged one keeps what was read before the fault. Saving writes atomically and
// reports "Save Examples" on failure; 1 on success.
int LoadSymbolExamples();
int SaveSymbolExamples();
// The process's examples as a set, and a set made the process's.
ExampleSet CurrentExamples();
void UseExamples(const ExampleSet &set);
