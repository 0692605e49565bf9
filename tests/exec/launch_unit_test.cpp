// Splitting command lines, the words handed to the sound player and the browser, and what a
// child does when its program cannot start. Children are waited for here, so no reaper runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/launch.h"
#include "exec/web.h"
#include "recorder.h"
#include "support/spawn.h"

namespace {

using Words = std::vector<std::string>;

TEST(ParseArgs, SplitsAtAnyWhiteSpaceWithoutQuoting) {
    struct Row {
        const char *line;
        Words words;
    } rows[] = {
        {"", {}},
        {" \t\n\r ", {}},
        {"ls", {"ls"}},
        {"  ls   -l\t/tmp\n", {"ls", "-l", "/tmp"}},
        {"echo \"a b\" 'c'", {"echo", "\"a", "b\"", "'c'"}},
        {"a\\ b", {"a\\", "b"}},
    };
    for (const Row &r : rows) {
        Words got{"stale"};
        EXPECT_EQ(ParseArgs(r.line, &got), int(r.words.size())) << r.line;
        EXPECT_EQ(got, r.words) << r.line;
    }
    Words got;
    EXPECT_EQ(ParseArgs(nullptr, &got), 0);
}

TEST(CommandWords, FirstPercentSTakesTheWholeAddressInsideItsWord) {
    struct Row {
        const char *cmdline, *subst;
        Words words;
    } rows[] = {
        {"netscape %s", "http://a.example/x y", {"netscape", "http://a.example/x y"}},
        {"br --url=%s/ -x %s", "A B", {"br", "--url=A B/", "-x", "%s"}},
        {"br  -new", "A", {"br", "-new"}},
        {"br %s%s", "A", {"br", "A%s"}},
        {"play %s", "$(rm x);|", {"play", "$(rm x);|"}},
    };
    for (const Row &r : rows) EXPECT_EQ(CommandWords(r.cmdline, r.subst), r.words) << r.cmdline;
}

// Runs `start` with the test's standard error sent to a file; returns the child's exit status.
int RunWithStderr(const std::function<pid_t()> &start, std::string *err) {
    std::string path = testsupport::OutputDir() + "/child-stderr";
    fflush(stderr);
    int saved = dup(2), fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    pid_t pid = start();
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    dup2(saved, 2);
    close(saved);
    close(fd);
    *err = testsupport::ReadWholeFile(path);
    return status;
}

class Launchers : public ::testing::Test {
protected:
    void SetUp() override {
        user = new QuorvatUserOptions{};
        FieldCopy(user->urlcmd, rec.Command("web %s").c_str());
        FieldCopy(user->sndcmd, rec.Command("snd %s").c_str());
    }
    void TearDown() override {
        delete user;
        user = nullptr;
    }
    static void Wait(pid_t pid) {
        ASSERT_GT(pid, 0) << "no child was started";
        int status;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the recorder failed";
    }
    Recorder rec;
};

TEST_F(Launchers, SoundAndBrowserReceiveTheirNameAsOneArgument) {
    QuorvatPath = "/opt/my quorvat";
    struct Row {
        std::function<pid_t()> start;
        Words args;
    } rows[] = {
        {[] { return PlaySoundFile("my song.wav"); }, {"snd", "my song.wav"}},
        {[] { return PlaySoundFile("-v9.wav"); }, {"snd", "./-v9.wav"}},
        {[] { return LaunchBrowserURL("www.a.example/x y"); }, {"web", "http://www.a.example/x y"}},
        {[] { return LaunchBrowserURL("file:/p/help/index.html"); }, {"web", "file:/p/help/index.html"}},
        {[] { return LaunchQuorvatFileURL(QuorvatHelpFile); },
         {"web", "file:/opt/my quorvat/help/index.html"}},
    };
    for (const Row &r : rows) {
        rec.Clear();
        Wait(r.start());
        EXPECT_EQ(rec.Invocations(), std::vector<Words>{r.args}) << r.args.back();
    }
}

TEST_F(Launchers, BrowserLineWithoutPercentSGetsNoAddress) {
    FieldCopy(user->urlcmd, rec.Command("web -new").c_str());
    Wait(LaunchBrowserURL("www.a.example"));
    EXPECT_EQ(rec.Invocations(), (std::vector<Words>{{"web", "-new"}}));
}

TEST_F(Launchers, MenuItemsOpenTheVendorPluginPages) {
    const std::string host = "http://" QUORVAT_VENDOR_HOST;
    EXPECT_EQ(QuorvatDownloadURLprefix,
              host + "/s.smart?x=1&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&c=");
    EXPECT_EQ(QuorvatUploadURLprefix, host + "/upload/plugin?");
    EXPECT_EQ(QuorvatRedirectURLprefix,
              host + "/s.smart?x=2&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&web=");
    EXPECT_EQ(QuorvatForumURLprefix,
              host + "/s.smart?x=0&d=1&s=5&sv=5&sl=1&pl=1&ol=1&o=0&sva=1&svb=2&c=");
    mbPluginDownload(nullptr, nullptr);
    mbPluginUpload(nullptr, nullptr);
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    auto got = rec.Invocations();
    std::sort(got.begin(), got.end());
    auto want = std::vector<Words>{{"web", QuorvatDownloadURLprefix}, {"web", QuorvatUploadURLprefix}};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(Launchers, ChildThatCannotStartReportsAndExits255) {
    FieldCopy(user->urlcmd, "/nonexistent/browser %s");
    FieldCopy(user->sndcmd, "/nonexistent/player %s");
    struct Row {
        std::function<pid_t()> start;
        const char *message;
    } rows[] = {
        {[] { return StartChild({"/nonexistent/prog", "a"}, "Error in System Command"); },
         "Error in System Command: No such file or directory\n"},
        {[] { return StartChild({}, "Error in System Command"); },
         "Error in System Command: No such file or directory\n"},
        {[] { return PlaySoundFile("a.wav"); }, "Error in Sound Command: No such file or directory\n"},
        {[] { return LaunchBrowserURL("a.example"); },
         "Error in Website Command: No such file or directory\n"},
    };
    for (const Row &r : rows) {
        std::string err;
        int status = RunWithStderr(r.start, &err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << r.message;
        EXPECT_EQ(err, r.message);
    }
}

TEST(StartChild, ChildStartsWithDefaultSignalDispositionsAndNoBlockedSignal) {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGUSR1, SIG_IGN);
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGUSR2);
    sigprocmask(SIG_BLOCK, &block, &old);
    std::string out = testsupport::OutputDir() + "/child-status";
    pid_t pid = StartChild({"sh", "-c", "grep -E '^Sig(Ign|Blk)' /proc/self/status > \"$0\"", out},
                           "Error in System Command");
    sigprocmask(SIG_SETMASK, &old, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGUSR1, SIG_DFL);
    ASSERT_GT(pid, 0);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(testsupport::ReadWholeFile(out), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

}  // namespace
