// Changes to an installation as one transaction: a process killed after any step on disk leaves,
// once recovered, exactly the old files or exactly the new, with no temporary left; and a file
// that cannot be written fails the whole write with nothing changed.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <map>

#include "store/setup_text.h"
#include "store/transaction.h"
#include "store_fixture.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

std::vector<uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> Contents(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? Bytes("(a directory)") : ReadRaw(path);
}

// Every entry under the three directories and the installation itself, with its bytes.
Files Snapshot(const std::string &root) {
    Files files;
    for (const std::string &n : Listing(root))
        if (n != "symbols" && n != "plugins" && n != "options") files[n] = Contents(root + "/" + n);
    for (const char *sub : {"symbols", "plugins", "options"})
        for (const std::string &n : Listing(root + "/" + sub)) files[std::string(sub) + "/" + n] = Contents(root + "/" + sub + "/" + n);
    return files;
}

void Put(const std::string &root, const Files &files) {
    for (const auto &[rel, bytes] : files) WriteRaw(root + "/" + rel, bytes);
}

void Clear(const std::string &root) {
    for (const auto &[rel, bytes] : Snapshot(root)) unlink((root + "/" + rel).c_str());
}

int killAt = 0;
void KillHere(int step) {
    if (step == killAt) raise(SIGKILL);
}

class Transaction : public StoreTest {};

TEST_F(Transaction, AKillAfterAnyStepIsRecoveredAsTheOldOrTheNewInstallation) {
    const Files before = {{"symbols/a.qls", Bytes("old a")}, {"symbols/b.qls", Bytes("old b")},
                          {"plugins/P.qla", Bytes("old P")}, {"options/default.user", Bytes("old options")}};
    const std::vector<StoreChange> changes = {{"symbols", "a.qls", false, Bytes("new a")},
                                              {"symbols", "b.qls", true, {}},
                                              {"symbols", "c.qls", false, Bytes("new c")},
                                              {"plugins", "P.qla", false, Bytes("new P")},
                                              {"options", "default.user", false, Bytes("new options")}};
    const Files after = {{"symbols/a.qls", Bytes("new a")}, {"symbols/c.qls", Bytes("new c")},
                         {"plugins/P.qla", Bytes("new P")}, {"options/default.user", Bytes("new options")}};
    int olds = 0, news = 0;
    for (killAt = 1;; ++killAt) {
        ASSERT_LT(killAt, 100) << "the transaction never finished";
        Clear(root);
        Put(root, before);
        pid_t child = fork();
        if (child == 0) {
            StoreTransactionStep = KillHere;
            std::string error;
            _exit(CommitStoreChanges(root, changes, &error) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(Snapshot(root), after) << "finished unkilled";
            break;
        }
        RecoverStoreTransaction(root);  // what the next start or tool command does
        Files now = Snapshot(root);
        EXPECT_TRUE(now == before || now == after) << "a kill after step " << killAt << " left a mixture";
        olds += now == before;
        news += now == after;
    }
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0) << "a kill after the commit point is finished by recovery";
}

TEST_F(Transaction, ARefusedFileFailsTheWholeWriteAndChangesNothing) {
    const Files before = {{"symbols/a.qls", Bytes("old a")}, {"plugins/P.qla", Bytes("old P")}};
    struct Row {
        const char *what;
        std::string name;      // the symbols/ file that fails
        const char *reason;    // the words of the error after the file's path
        void (*arrange)(const std::string &path);
        rlim_t sizeLimit;      // RLIM_INFINITY, or the bytes a file may grow to, as a full disk
    };
    const Row rows[] = {
        {"a read-only file", "ro.qls", "Permission denied", [](const std::string &p) { WriteRaw(p, Bytes("ro")), chmod(p.c_str(), 0444); },
         RLIM_INFINITY},
        {"a name too long", std::string(300, 'n'), "File name too long", [](const std::string &) {}, RLIM_INFINITY},
        {"a directory in the way", "dir.qls", "Is a directory", [](const std::string &p) { mkdir(p.c_str(), 0755); }, RLIM_INFINITY},
        {"a full disk", "big.qls", "File too large", [](const std::string &) {}, 4096},
    };
    for (const Row &r : rows) {
        Clear(root);
        Put(root, before);
        std::string path = root + "/symbols/" + r.name;
        r.arrange(path);
        Files arranged = Snapshot(root);
        std::vector<SetupFile> files = {{"symbols", "a.qls", Bytes("new a")},
                                        {"symbols", r.name, std::vector<uint8_t>(8192, 'x')},
                                        {"plugins", "P.qla", Bytes("new P")}};
        pid_t child = fork();
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{r.sizeLimit, r.sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string error;
            bool ok = WriteSetupFiles(root, files, &error);
            _exit(ok ? 0 : error == path + ": " + r.reason ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << r.what << ": fails naming the file and why";
        EXPECT_EQ(Snapshot(root), arranged) << r.what << ": nothing changed, no temporary left";
        chmod(path.c_str(), 0644);
        rmdir(path.c_str());
    }
    Clear(root);
}

TEST_F(Transaction, ANameAsLongAsTheSystemAllowsIsWritten) {
    std::string name(255, 'n');
    std::string error;
    ASSERT_TRUE(WriteSetupFiles(root, {{"symbols", name, Bytes("long")}}, &error)) << error;
    EXPECT_EQ(ReadRaw(Path("symbols", name)), Bytes("long"));
}

}  // namespace
