// Saves survive interruption: a writer killed at random moments, and a write that fails part-way,
// always leave the previous or the new file whole, and leave no file that a loader would read.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <random>

#include "core/strutil.h"
#include "store/plugin_file.h"
#include "store_fixture.h"

namespace {

// A plugin big enough that writing it takes many write calls.
QuorvatPlugin *BigPlugin(const char *appname, int nactions) {
    QuorvatPlugin *p = new QuorvatPlugin{};
    FieldCopy(p->appname, appname);
    FieldCopy(p->classname, "Big.Big");
    p->nactions = uint8_t(nactions);
    for (int i = 0; i < nactions; ++i) {
        QuorvatAction *a = p->actions[i] = new QuorvatAction{};
        a->ncmds = 4;
        for (int j = 0; j < 4; ++j) {
            a->cmds[j] = new QuorvatCmd{};
            a->cmds[j]->text = StrDup(appname);
        }
    }
    return p;
}

class AtomicSaveTest : public StoreTest {};

TEST_F(AtomicSaveTest, KilledWriterLeavesTheOldOrTheNewFileNeverAPartOne) {
    QuorvatPlugin *a = BigPlugin("first version", 100);
    QuorvatPlugin *b = BigPlugin("second, longer version of it", 120);
    const std::string file = Path("plugins", "Big.Big.qla");
    ASSERT_TRUE(UnLoadPlugin(b, "Big.Big"));
    const std::vector<uint8_t> newer = ReadRaw(file);
    ASSERT_TRUE(UnLoadPlugin(a, "Big.Big"));
    const std::vector<uint8_t> older = ReadRaw(file);
    ASSERT_NE(older.size(), newer.size());

    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> delay(0, 3000);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 150; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            (void)!write(ready[1], "r", 1);
            for (;;) UnLoadPlugin(b, "Big.Big"), UnLoadPlugin(a, "Big.Big");
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep(useconds_t(delay(rng)));  // the random moment is the point of the test
        kill(child, SIGKILL);
        int status;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        std::vector<uint8_t> now = ReadRaw(file);
        ASSERT_TRUE(now == older || now == newer) << "round " << round << ": " << now.size() << " bytes";
        (now == older ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawOld + sawNew, 0);
    EXPECT_EQ(LoadPlugins(), 1) << "unfinished temporary files are never read as plugins";
}

TEST_F(AtomicSaveTest, FailedWriteKeepsThePreviousFileAndCleansUp) {
    QuorvatPlugin *small = BigPlugin("small", 1);
    ASSERT_TRUE(UnLoadPlugin(small, "Big.Big"));
    const std::vector<uint8_t> before = ReadRaw(Path("plugins", "Big.Big.qla"));
    testing::internal::CaptureStdout();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit makes the write fail part-way, as a full disk would.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &lim);
        _exit(UnLoadPlugin(BigPlugin("large", 100), "Big.Big") ? 1 : 0);
    }
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Error writing Plugin", 0), 0u);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save must report failure";
    EXPECT_EQ(ReadRaw(Path("plugins", "Big.Big.qla")), before);
    EXPECT_EQ(Listing(root + "/plugins"), std::vector<std::string>{"Big.Big.qla"});
}

}  // namespace
