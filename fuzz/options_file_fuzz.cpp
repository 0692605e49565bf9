// Fuzzes the options file reader: the command-line fields always come out terminated, and a
// record read back survives a write and a second read unchanged.
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "store/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QuorvatUserOptions opts{};
    if (!ParseUserOptions(data, size, &opts)) return 0;
    FUZZ_CHECK(std::memchr(opts.urlcmd, 0, sizeof opts.urlcmd) && std::memchr(opts.sndcmd, 0, sizeof opts.sndcmd));
    std::vector<uint8_t> bytes = FormatUserOptions(&opts);
    FUZZ_CHECK(bytes.size() == kOptionFileBytes);
    QuorvatUserOptions again{};
    FUZZ_CHECK(ParseUserOptions(bytes.data(), bytes.size(), &again));
    FUZZ_CHECK(again.button == opts.button && again.temp4 == opts.temp4);
    FUZZ_CHECK(std::strcmp(again.urlcmd, opts.urlcmd) == 0 && std::strcmp(again.sndcmd, opts.sndcmd) == 0);
    FUZZ_CHECK(std::memcmp(again.charspare2, opts.charspare2, sizeof opts.charspare2) == 0);
    return 0;
}
