// The installed program as a new user meets it: cmake --install into a temporary prefix, then
// quorvat-session from there with a fresh HOME against the private server. The first run copies
// the template and writes an options file with this machine's commands and the desktop flags, and
// Quorvat holds the grab; a second run reuses the directory as the user left it.
// With QUORVAT_TEST_DEB naming a package built by scripts/package, the same checks run on that
// package unpacked with dpkg -x into a temporary root instead.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "store/options_file.h"
#include "store/store_fixture.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/xserver.h"
#include "tools/tool_run.h"

namespace {

using testsupport::EndChild;
using testsupport::Spawn;
using testsupport::SpawnOptions;
using testsupport::WaitChild;

std::string MakeTemp(const char *what) {
    std::string tmpl = std::string("/tmp/quorvat-") + what + "-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    EXPECT_NE(mkdtemp(buf.data()), nullptr);
    return buf.data();
}

void RemoveAll(const std::string &path) {
    SpawnOptions o;
    o.argv = {"rm", "-rf", path};
    pid_t pid = Spawn(o);
    int status;
    WaitChild(pid, 10000, &status);
}

// A directory of stand-ins for the programs quorvat-session looks for on the PATH.
std::string FakeBin(const std::vector<std::string> &programs) {
    std::string dir = MakeTemp("bin");
    for (const std::string &p : programs) {
        std::string path = dir + "/" + p;
        FILE *f = fopen(path.c_str(), "w");
        fputs("#!/bin/sh\nexit 0\n", f);
        fclose(f);
        chmod(path.c_str(), 0755);
    }
    return dir;
}

struct Session {
    pid_t pid = -1;
    std::string err;
    ~Session() { Stop(); }
    void Start(const std::string &prefix, const std::string &home, const std::string &path) {
        SpawnOptions o;
        o.argv = {prefix + "/bin/quorvat-session", "-d", TestDisplayName()};
        o.env = {"HOME=" + home, "PATH=" + path, std::string("DISPLAY=") + TestDisplayName()};
        err = testsupport::OutputDir() + "/session-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".err";
        o.stderr_path = err;
        o.stdout_path = err + ".out";
        pid = Spawn(o);
        ASSERT_GT(pid, 0);
    }
    void Stop() {
        if (pid > 0) EndChild(pid);
        pid = -1;
    }
    std::string Stderr() const { return testsupport::ReadWholeFile(err); }
    static inline int serial = 0;
};

QuorvatUserOptions OptionsOf(const std::string &installation) {
    QuorvatPath = installation;
    QuorvatUserOptions *o = LoadUserOptions(kUserOptionsFileName);
    EXPECT_NE(o, nullptr) << installation;
    return o ? *o : QuorvatUserOptions{};
}

class InstallE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = prefix = MakeTemp("prefix");
        SpawnOptions o;
        o.argv = {QUORVAT_CMAKE, "--install", QUORVAT_BUILD_DIR, "--prefix", prefix};
        if (const char *deb = getenv("QUORVAT_TEST_DEB")) {
            o.argv = {"dpkg", "-x", deb, root};
            prefix = root + "/usr";
        }
        o.stdout_path = testsupport::OutputDir() + "/install.out";
        pid_t pid = Spawn(o);
        int status = -1;
        installed = pid > 0 && WaitChild(pid, 60000, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    static void TearDownTestSuite() { RemoveAll(root); }
    void SetUp() override {
        ASSERT_TRUE(installed);
        d = OpenTestDisplay();
    }
    void TearDown() override { XCloseDisplay(d); }
    static inline std::string root, prefix;
    static inline bool installed = false;
    Display *d = nullptr;
};

TEST_F(InstallE2E, TheInstallationHoldsProgramsTemplateManualPagesDesktopEntryAndIcons) {
    for (const char *f : {"bin/quorvat", "bin/quorvat-tool", "bin/quorvat-session", "share/quorvat/plugins/Default.qla",
                          "share/quorvat/symbols/circle.qls", "share/quorvat/help/index.html",
                          "share/quorvat/TheQuorvatSound.wav", "share/man/man1/quorvat.1.gz",
                          "share/man/man1/quorvat-tool.1.gz", "share/man/man1/quorvat-session.1.gz",
                          "share/applications/quorvat.desktop", "share/icons/hicolor/48x48/apps/quorvat.png",
                          "share/doc/quorvat/copyright"})
        EXPECT_TRUE(Exists(prefix + "/" + f)) << f;
    struct stat st;
    ASSERT_EQ(stat((prefix + "/share/quorvat/options").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(stat((prefix + "/share/quorvat/plugins/Default.qla").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u) << "the template is read-only";
}

TEST_F(InstallE2E, FirstRunSetsUpTheUsersDirectoryForThisMachineAndTheSecondReusesIt) {
    std::string home = MakeTemp("home"), bin = FakeBin({"xdg-open", "paplay", "aplay"});
    std::string mine = home + "/.local/share/quorvat";
    {
        Session s;
        s.Start(prefix, home, bin);
        EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 10000)) << s.Stderr();
        s.Stop();
        EXPECT_EQ(s.Stderr(), "");
    }
    for (std::string sub : {"symbols", "plugins", "help"})
        EXPECT_EQ(Listing(mine + "/" + sub).size(), Listing(prefix + "/share/quorvat/" + sub).size()) << sub;
    EXPECT_TRUE(ReadRaw(mine + "/plugins/Default.qla") == ReadRaw(prefix + "/share/quorvat/plugins/Default.qla"));
    struct stat st;
    ASSERT_EQ(stat((mine + "/plugins/Default.qla").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u) << "the user's copy is the user's to change";
    QuorvatUserOptions o = OptionsOf(mine);
    EXPECT_STREQ(o.urlcmd, "xdg-open %s");
    EXPECT_STREQ(o.sndcmd, "paplay %s") << "the first of pw-play, paplay and aplay found";
    for (int32_t flag :
         {BehaveXTest, BehaveLockKeys, BehaveDefaultFallback, BehaveFeedback, BehaveNoDownloadOffer, BehaveClickMenus})
        EXPECT_TRUE(HasBehaviour(&o, flag)) << flag;

    // The user's own changes stay: a removed symbol is not copied again, a new button is used.
    unlink((mine + "/symbols/up.qls").c_str());
    ASSERT_EQ(RunTool({"options", "-p", mine, "button=2", "splash=0"}).status, 0);
    {
        Session s;
        s.Start(prefix, home, bin);
        EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 2); }, 10000)) << s.Stderr();
        EXPECT_FALSE(DrawButtonGrabbed(d, 3));
        s.Stop();
    }
    EXPECT_FALSE(Exists(mine + "/symbols/up.qls"));
    EXPECT_EQ(OptionsOf(mine).button, 2);
    RemoveAll(home);
    RemoveAll(bin);
}

TEST_F(InstallE2E, WithoutBrowserOrSoundPlayerTheSplashIsSilentWithoutAnError) {
    std::string home = MakeTemp("home"), bin = FakeBin({});
    Session s;
    s.Start(prefix, home, bin);
    EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 10000)) << s.Stderr();
    s.Stop();
    EXPECT_EQ(s.Stderr(), "") << "no sound command error";
    QuorvatUserOptions o = OptionsOf(home + "/.local/share/quorvat");
    EXPECT_STREQ(o.sndcmd, "");
    EXPECT_STREQ(o.urlcmd, defaultURLcmd);
    RemoveAll(home);
    RemoveAll(bin);
}

TEST_F(InstallE2E, AutostartWritesAndRemovesTheEntryThatStartsTheSession) {
    std::string home = MakeTemp("home");
    ToolResult on = RunTool({"autostart", "on"}, {"HOME=" + home});
    ASSERT_EQ(on.status, 0) << on.err;
    std::string entry = ReadFile(home + "/.config/autostart/quorvat.desktop");
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find(std::string("Exec=") + QUORVAT_BUILD_DIR + "/quorvat-session\n"), std::string::npos)
        << "the session beside the tool: " << entry;
    EXPECT_EQ(RunTool({"autostart", "off"}, {"HOME=" + home}).status, 0);
    EXPECT_FALSE(Exists(home + "/.config/autostart/quorvat.desktop"));
    EXPECT_EQ(RunTool({"autostart", "off"}, {"HOME=" + home}).status, 0) << "already off";
    RemoveAll(home);
}

}  // namespace
