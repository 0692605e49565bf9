// Saves survive interruption: a writer killed at random moments, and a write that fails part-way,
// always leave the previous or the new file whole, and leave no file that a loader would read.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "core/strutil.h"
#include "store/atomic_file.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"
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

QuorvatSymbol *Symbol(int npoints) {
    auto *sym = new QuorvatSymbol{};
    FieldCopy(sym->name, "kill");
    sym->npoints = uint8_t(npoints);
    for (int i = 1; i <= npoints; ++i) sym->x[i] = sym->y[i] = uint16_t(8 * (i + 2));
    return sym;
}

QuorvatUserOptions *Options(int sensitivity) {
    auto *o = new QuorvatUserOptions{};
    DefaultUserOptions(o);
    o->sensitivity = sensitivity;
    return o;
}

// One kind of stored file: where it lives and a save of either of two versions.
struct KillRow {
    const char *name;
    const char *sub, *file;
    bool (*save)(bool newer);
    const char *failure;  // what a refused save prints
};

const KillRow kKillRows[] = {
    {"plugin", "plugins", "Big.Big.qla",
     [](bool newer) {
         static QuorvatPlugin *a = BigPlugin("first version", 100), *b = BigPlugin("second, longer version", 120);
         return UnLoadPlugin(newer ? b : a, "Big.Big") != nullptr;
     },
     "Save Plugin: Permission denied"},
    {"symbol", "symbols", "kill.qls",
     [](bool newer) {
         static QuorvatSymbol *a = Symbol(2), *b = Symbol(30);
         return UnLoadSymbol(newer ? b : a, "kill", ".qls") != nullptr;
     },
     "Save Symbol: Permission denied"},
    {"options", "options", "default.user",
     [](bool newer) {
         static QuorvatUserOptions *a = Options(4), *b = Options(9);
         return SaveUserOptions(newer ? b : a, "default.user") == 1;
     },
     "Save Options: Permission denied"},
};

TEST_F(AtomicSaveTest, KilledWritersLeaveTheOldOrTheNewFileAndNoTemporaryFileAfterTheNextStart) {
    for (const KillRow &r : kKillRows) {
        SCOPED_TRACE(r.name);
        const std::string file = Path(r.sub, r.file);
        ASSERT_TRUE(r.save(true));
        const std::vector<uint8_t> newer = ReadRaw(file);
        ASSERT_TRUE(r.save(false));
        const std::vector<uint8_t> older = ReadRaw(file);
        ASSERT_NE(older, newer);

        // The kills fall within a few save cycles of the writer's start, as long as a cycle takes
        // on this machine now; a busy machine slows the writer, so the span widens while one
        // outcome is still missing.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i) r.save(true), r.save(false);
        long cycle = long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count()) / 5;
        long span = std::max(3000L, 3 * cycle);
        std::mt19937 rng(4242);
        int sawOld = 0, sawNew = 0;
        for (int round = 0; round < 150 || ((!sawOld || !sawNew) && round < 600); ++round) {
            if (round % 50 == 49 && (!sawOld || !sawNew)) span *= 2;
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(ready[0]);
                (void)!write(ready[1], "r", 1);
                for (;;) r.save(true), r.save(false);
            }
            close(ready[1]);
            char c;
            ASSERT_EQ(read(ready[0], &c, 1), 1);
            close(ready[0]);
            usleep(useconds_t(std::uniform_int_distribution<long>(0, span)(rng)));  // the random moment is the point of the test
            kill(child, SIGKILL);
            int status;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            std::vector<uint8_t> now = ReadRaw(file);
            ASSERT_TRUE(now == older || now == newer) << "round " << round << ": " << now.size() << " bytes";
            (now == older ? sawOld : sawNew)++;
        }
        EXPECT_GT(sawOld, 0) << "some kills must come before a rename";
        EXPECT_GT(sawNew, 0) << "and some after one";
        RemoveStaleTempFiles(root + "/" + r.sub);  // what the next start does
        EXPECT_EQ(Listing(root + "/" + r.sub), std::vector<std::string>{r.file});
    }
    EXPECT_EQ(LoadPlugins(), 1) << "unfinished temporary files are never read as plugins";
}

TEST_F(AtomicSaveTest, SavesKeepTheModeRefuseReadOnlyFilesAndReplaceSymbolicLinks) {
    for (const KillRow &r : kKillRows) {
        SCOPED_TRACE(r.name);
        const std::string file = Path(r.sub, r.file);
        ASSERT_TRUE(r.save(false));
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        ASSERT_TRUE(r.save(true));
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its mode";

        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        const std::vector<uint8_t> kept = ReadRaw(file);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(r.save(false)) << "a read-only file refuses the save";
        EXPECT_NE(testing::internal::GetCapturedStderr().find(r.failure), std::string::npos);
        EXPECT_EQ(ReadRaw(file), kept);
        EXPECT_EQ(Listing(root + "/" + r.sub), std::vector<std::string>{r.file}) << "nothing left behind";

        const std::string target = root + "/" + r.name + ".target";
        WriteRaw(target, {'k', 'e', 'e', 'p'});
        ASSERT_EQ(unlink(file.c_str()), 0);
        ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
        ASSERT_TRUE(r.save(true));
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link is replaced by the saved file";
        EXPECT_EQ(ReadRaw(target), (std::vector<uint8_t>{'k', 'e', 'e', 'p'})) << "its target is untouched";
        unlink(target.c_str());
    }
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
