// Fuzzes the setup text reader (an imported text is outside input): a text it takes gives files
// the store's own readers take, and a symbol or plugin file written back as text and read again
// gives the same bytes; the examples file it makes reads back whole.
#include <string>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "store/examples_file.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"

namespace {

std::vector<uint8_t> Reread(const std::string &text) {
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText(SetupTextPreamble() + text, &files, &errors);
    FUZZ_CHECK(errors.empty() && files.size() == 1);
    return files[0].bytes;
}

void CheckFile(const SetupFile &f) {
    std::string text;
    if (f.dir == "symbols" && f.name == kExamplesFileName) {
        ExampleSet set;
        FUZZ_CHECK(ParseExamplesFile(f.bytes.data(), f.bytes.size(), &set).empty());
        FUZZ_CHECK(FormatExamplesFile(set) == f.bytes);
        return;
    }
    if (f.dir == "symbols") {
        QuorvatSymbol *sym = ParseSymbolFile(f.bytes.data(), f.bytes.size());
        FUZZ_CHECK(sym != nullptr);
        AppendSymbolText(&text, f.name, sym);
        delete sym;
    } else if (f.dir == "plugins") {
        QuorvatPlugin pin{};
        FUZZ_CHECK(ParsePluginActions(f.bytes.data(), f.bytes.size(), &pin, false));
        AppendPluginText(&text, f.name, &pin);
        for (int i = 0; i < pin.nactions; ++i) {
            for (uint32_t j = 0; j < pin.actions[i]->ncmds; ++j) {
                delete[] pin.actions[i]->cmds[j]->text;
                delete pin.actions[i]->cmds[j];
            }
            delete pin.actions[i];
        }
    } else {
        return;
    }
    FUZZ_CHECK(Reread(text) == f.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<SetupFile> files;
    std::vector<SetupError> errors;
    ParseSetupText(std::string(reinterpret_cast<const char *>(data), size), &files, &errors);
    if (!errors.empty()) return 0;
    for (const SetupFile &f : files) CheckFile(f);
    return 0;
}
