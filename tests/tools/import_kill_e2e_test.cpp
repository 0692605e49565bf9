// quorvat-tool import killed at random moments: the next tool command finds exactly the old
// installation or exactly the new one, and check finds no leftover. QUORVAT_IMPORT_KILLS sets the
// number of kills (20 by default); the tally is printed.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>

#include "store/options_file.h"
#include "store/symbol_file.h"
#include "store/store_fixture.h"
#include "tools/tool_run.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

Files Snapshot(const std::string &root) {
    Files files;
    for (const char *sub : {"symbols", "plugins", "options"})
        for (const std::string &n : Listing(root + "/" + sub)) files[std::string(sub) + "/" + n] = ReadRaw(root + "/" + sub + "/" + n);
    return files;
}

// Symbols named as their files, holding `points` points, so that check passes on either set.
Files Installation(int nsymbols, uint8_t points) {
    Files files;
    for (int i = 0; i < nsymbols; ++i) {
        QuorvatSymbol s{};
        std::snprintf(s.name, sizeof s.name, "s%d", i);
        s.npoints = points;
        files["symbols/" + std::string(s.name) + ".qls"] = FormatSymbolFile(&s);
    }
    QuorvatUserOptions o{};
    DefaultUserOptions(&o);
    o.button = points % 5 + 1;
    files["options/default.user"] = FormatUserOptions(&o);
    return files;
}

void Reset(const std::string &root, const Files &files) {
    for (const auto &[rel, bytes] : Snapshot(root)) unlink((root + "/" + rel).c_str());
    for (const auto &[rel, bytes] : files) WriteRaw(root + "/" + rel, bytes);
}

pid_t StartImport(const std::string &root, const std::string &text) {
    testsupport::SpawnOptions o;
    o.argv = {QUORVAT_TOOL_BINARY, "import", "-p", root, text};
    o.stdout_path = o.stderr_path = "/dev/null";
    return testsupport::Spawn(o);
}

class ImportKill : public StoreTest {};

TEST_F(ImportKill, EveryKillLeavesTheOldOrTheNewInstallationAndNoLeftover) {
    const Files before = Installation(120, 3), after = Installation(160, 9);
    Reset(root, after);
    std::string text = testsupport::OutputDir() + "/new.txt";
    ASSERT_EQ(RunTool({"export", "-p", root, "-o", text}).status, 0);

    Reset(root, before);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool({"import", "-p", root, text}).status, 0);
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(Snapshot(root), after);

    const char *env = getenv("QUORVAT_IMPORT_KILLS");
    int rounds = env ? std::atoi(env) : 20;
    std::mt19937 rng(20261219);
    int olds = 0, news = 0, mixes = 0;
    for (int round = 0; round < rounds; ++round) {
        Reset(root, before);
        pid_t pid = StartImport(root, text);
        ASSERT_GT(pid, 0);
        // The kill is the fault put in, at a moment spread over a whole import.
        usleep(useconds_t(std::uniform_int_distribution<long>(0, took)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_TRUE(testsupport::WaitChild(pid, 60000, &status));
        ToolResult check = RunTool({"check", "-p", root});
        EXPECT_EQ(check.status, 0) << "round " << round << ": " << check.out.substr(0, 500);
        Files now = Snapshot(root);
        olds += now == before;
        news += now == after;
        mixes += now != before && now != after;
    }
    std::printf("%d kills during an import: %d old, %d new, %d mixed\n", rounds, olds, news, mixes);
    EXPECT_EQ(mixes, 0);
}

}  // namespace
