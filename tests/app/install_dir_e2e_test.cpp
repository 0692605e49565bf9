// A directory with none of symbols/, plugins/ and options/ named by -p stops the program with one
// line on standard error; named by $QUORVAT it starts Quorvat all the same, with that line; a
// directory with one of them starts without the line. (The rows without an options file wait
// for the splash.)
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/runner.h"
#include "support/xserver.h"

namespace {

TEST(InstallDirE2E, ADirectoryWithoutTheThreeIsNamedOnStandardErrorAndStopsOnlyAnExplicitPath) {
    struct Row {
        const char *sub;  // the one sub-directory made, or null
        bool byOption;    // -p, else $QUORVAT
        bool warned, runs;
    };
    const Row rows[] = {{nullptr, true, true, false}, {nullptr, false, true, true}, {"options", true, false, true}};
    for (const Row &r : rows) {
        char tmpl[] = "/tmp/quorvat-notinst-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        std::string dir = tmpl;
        if (r.sub) {
            mkdir((dir + "/" + r.sub).c_str(), 0755);
            std::string bytes = OptionsFileBytes({});
            FILE *f = fopen((dir + "/options/default.user").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
        }
        QuorvatProcess q;
        if (r.byOption) {
            ASSERT_TRUE(q.StartWithArgs({"-d", TestDisplayName(), "-p", dir}));
        } else {
            q.SetEnv("QUORVAT", dir);
            ASSERT_TRUE(q.StartWithArgs({"-d", TestDisplayName()}));
        }
        if (r.runs) {
            EXPECT_TRUE(q.WaitForDrawButtonGrab(3)) << (r.sub ? r.sub : "none");
            q.Kill();
        } else {
            EXPECT_TRUE(q.WaitForExit());
            EXPECT_EQ(q.exit_status(), 1);
        }
        std::string line = "quorvat: " + dir + " is not an installation directory (it has no symbols, plugins or options)\n";
        EXPECT_EQ(q.Stderr().find(line) != std::string::npos, r.warned) << q.Stderr();
        if (r.warned) {
            EXPECT_EQ(q.Stderr().find(line), q.Stderr().rfind(line)) << "one line";
        }
        // Start-up writes the Default plugin where plugins/ exists and nothing elsewhere.
        for (const char *sub : {"symbols", "plugins", "options"}) {
            std::string path = dir + "/" + sub;
            unlink((path + "/Default.qla").c_str());
            unlink((path + "/default.user").c_str());
            rmdir(path.c_str());
        }
        rmdir(dir.c_str());
    }
}

}  // namespace
