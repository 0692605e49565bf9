// The real binary at start-up: the Default plugin is written when no file holds it, the options
// file is never created by starting, a missing plugin directory is reported, and the temporary
// files of saves that never finished are cleared away.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/runner.h"
#include "tests/support/xserver.h"

namespace {

TEST(StoreStartup, DefaultPluginIsWrittenAndNoOptionsFileIsCreated) {
    TempInstallDir dir;
    ASSERT_EQ(unlink(dir.Sub("options/default.user").c_str()), 0);
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(WaitFor([&] { return ReadFile(dir.Sub("plugins/Default.qla")).size() == 1177; }, 5000))
        << q.Stderr();
    std::string file = ReadFile(dir.Sub("plugins/Default.qla"));
    EXPECT_EQ(file.substr(0, 13), "QuorvatPlugin");
    EXPECT_EQ(file.substr(13, 8), std::string("Default\0", 8));
    EXPECT_EQ(file.substr(13 + 64, 8), std::string("Default\0", 8));
    EXPECT_TRUE(q.Running());
    EXPECT_NE(access(dir.Sub("options/default.user").c_str(), F_OK), 0) << "starting never writes the options";
    EXPECT_TRUE(q.WaitForDrawButtonGrab(3)) << "the defaults choose the right button";
}

TEST(StoreStartup, MissingPluginDirectoryIsReportedAndStartUpGoesOn) {
    TempInstallDir dir;
    ASSERT_EQ(rmdir(dir.Sub("plugins").c_str()), 0);
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    EXPECT_TRUE(WaitFor([&] { return q.Stderr().find("Save Plugin: No such file or directory\n") != std::string::npos; }, 5000))
        << q.Stderr();
    EXPECT_TRUE(q.Running());
}

TEST(StoreStartup, StartUpRemovesTemporaryFilesOfUnfinishedSavesOnly) {
    TempInstallDir dir;
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    std::string stale = ".qvtmp-x." + std::to_string(gone) + ".1";
    std::string live = ".qvtmp-x." + std::to_string(getpid()) + ".1";  // a save still running
    for (const char *sub : {"symbols/", "plugins/", "options/"}) {
        dir.WriteFile(sub + stale, "half");
        dir.WriteFile(sub + live, "half");
    }
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3)) << q.Stderr();
    for (const char *sub : {"symbols/", "plugins/", "options/"}) {
        EXPECT_NE(access(dir.Sub(sub + stale).c_str(), F_OK), 0) << sub;
        EXPECT_EQ(access(dir.Sub(sub + live).c_str(), F_OK), 0) << sub;
    }
}

}  // namespace
