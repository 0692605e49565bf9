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

#include "core/recognise.h"
#include "core/state.h"
#include "runtime/control_message.h"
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
    WaitChild(pid, 30000, &status);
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
    void Start(const std::string &prefix, const std::string &home, const std::string &path,
               const std::vector<std::string> &extra = {}) {
        SpawnOptions o;
        o.argv = {prefix + "/bin/quorvat-session", "-d", TestDisplayName()};
        o.argv.insert(o.argv.end(), extra.begin(), extra.end());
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
    std::string Stdout() const { return testsupport::ReadWholeFile(err + ".out"); }
    // The exit status once the session ends by itself within the deadline, else -1.
    int Wait() {
        int status = 0;
        bool ended = WaitChild(pid, 30000, &status);
        if (ended) pid = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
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
    Window FindMainWindow() { return FindQuorvatMainWindow(d); }
};

TEST_F(InstallE2E, TheInstallationHoldsProgramsTemplateManualPagesDesktopEntryAndIcons) {
    for (const char *f : {"bin/quorvat", "bin/quorvat-tool", "bin/quorvat-session", "share/quorvat/plugins/Default.qla",
                          "share/quorvat/symbols/circle.qls", "share/quorvat/help/index.html",
                          "share/quorvat/TheQuorvatSound.wav", "share/quorvat/bundle.txt", "share/man/man1/quorvat.1.gz",
                          "share/man/man1/quorvat-tool.1.gz", "share/man/man1/quorvat-session.1.gz",
                          "share/applications/quorvat.desktop", "share/icons/hicolor/48x48/apps/quorvat.png",
                          "share/doc/quorvat/copyright"})
        EXPECT_TRUE(Exists(prefix + "/" + f)) << f;
    struct stat st;
    ASSERT_EQ(stat((prefix + "/share/quorvat/options").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_EQ(stat((prefix + "/share/quorvat/plugins/Default.qla").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "a copy of the template made by hand must be writable";
    EXPECT_EQ(ReadFile(prefix + "/share/doc/quorvat/copyright").rfind("Format: ", 0), 0u) << "machine-readable";
    EXPECT_TRUE(Exists(prefix + "/share/doc/quorvat/changelog.gz"));
}

TEST_F(InstallE2E, FirstRunSetsUpTheUsersDirectoryForThisMachineAndTheSecondReusesIt) {
    std::string home = MakeTemp("home"), bin = FakeBin({"xdg-open", "paplay", "aplay"});
    std::string mine = home + "/.local/share/quorvat";
    {
        Session s;
        s.Start(prefix, home, bin);
        EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 30000)) << s.Stderr();
        s.Stop();
        EXPECT_EQ(s.Stderr(), "");
        EXPECT_EQ(s.Stdout().rfind("quorvat-session: Quorvat is installed in " + mine + " ", 0), 0u) << s.Stdout();
        EXPECT_NE(s.Stdout().find("Try first: hold the right button"), std::string::npos) << s.Stdout();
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
         {BehaveXTest, BehaveLockKeys, BehaveDefaultFallback, BehaveFeedback, BehaveNoDownloadOffer, BehaveHoldToPass,
          BehaveClickMenus, BehaveGuide})
        EXPECT_TRUE(HasBehaviour(&o, flag)) << flag;
    EXPECT_EQ(o.tolerance, kToleranceHigh) << "a new installation recognises shapes";

    // The user's own changes stay: a removed symbol is not copied again, a new button is used.
    unlink((mine + "/symbols/up.qls").c_str());
    ASSERT_EQ(RunTool({"options", "-p", mine, "button=2", "splash=0"}).status, 0);
    {
        Session s;
        s.Start(prefix, home, bin);
        EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 2); }, 30000)) << s.Stderr();
        EXPECT_FALSE(DrawButtonGrabbed(d, 3));
        s.Stop();
    }
    EXPECT_FALSE(Exists(mine + "/symbols/up.qls"));
    EXPECT_EQ(OptionsOf(mine).button, 2);
    RemoveAll(home);
    RemoveAll(bin);
}

// Without a home the working directory is nobody's: nothing is set up there. A file where a
// directory of the installation belongs is named as such.
TEST_F(InstallE2E, WithoutAHomeOrWithAFileInTheWayNothingIsSetUpAndTheMessageSaysWhy) {
    std::string cwd = MakeTemp("cwd"), home = MakeTemp("home"), bin = FakeBin({});
    SpawnOptions o;
    o.argv = {prefix + "/bin/quorvat-session", "-d", TestDisplayName()};
    o.env = {"PATH=" + bin, std::string("DISPLAY=") + TestDisplayName()};
    o.cwd = cwd;
    o.stderr_path = testsupport::OutputDir() + "/nohome.err";
    o.stdout_path = o.stderr_path + ".out";
    pid_t pid = Spawn(o);
    int status = -1;
    ASSERT_TRUE(WaitChild(pid, 30000, &status)) << "it started Quorvat";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(testsupport::ReadWholeFile(o.stderr_path).find("neither XDG_DATA_HOME nor HOME names a directory"),
              std::string::npos)
        << testsupport::ReadWholeFile(o.stderr_path);
    EXPECT_TRUE(Listing(cwd).empty()) << "wrote into the working directory";

    std::string mine = home + "/.local/share/quorvat";
    ASSERT_EQ(mkdir((home + "/.local").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((home + "/.local/share").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
    WriteRaw(mine + "/symbols", {'x'});
    Session s;
    s.Start(prefix, home, bin);
    s.Wait();
    EXPECT_NE(s.Stderr().find(mine + "/symbols is a file, where a directory belongs"), std::string::npos) << s.Stderr();
    EXPECT_EQ(s.Stderr().find("No such file or directory"), std::string::npos) << s.Stderr();
    RemoveAll(cwd);
    RemoveAll(home);
    RemoveAll(bin);
}

TEST_F(InstallE2E, WithoutBrowserOrSoundPlayerTheSplashIsSilentWithoutAnError) {
    std::string home = MakeTemp("home"), bin = FakeBin({});
    Session s;
    s.Start(prefix, home, bin);
    EXPECT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 30000)) << s.Stderr();
    s.Stop();
    EXPECT_EQ(s.Stderr(), "") << "no sound command error";
    QuorvatUserOptions o = OptionsOf(home + "/.local/share/quorvat");
    EXPECT_STREQ(o.sndcmd, "");
    EXPECT_STREQ(o.urlcmd, defaultURLcmd);
    RemoveAll(home);
    RemoveAll(bin);
}

// The entry starts the session hidden, names it as the path finds it (absolute only when the path
// would not), and carries TryExec so that it does nothing once the program is gone.
TEST_F(InstallE2E, AutostartWritesReportsAndRemovesTheEntryThatStartsTheSessionHidden) {
    std::string home = MakeTemp("home");
    std::string entry = home + "/.config/autostart/quorvat.desktop";
    ToolResult off = RunTool({"autostart", "status"}, {"HOME=" + home});
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out, "off\n");
    const struct {
        std::string path;
        std::string program;
    } rows[] = {{"/usr/bin:/bin", std::string(QUORVAT_BUILD_DIR) + "/quorvat-session"},
                {std::string(QUORVAT_BUILD_DIR) + ":/usr/bin", "quorvat-session"}};
    for (const auto &r : rows) {
        ToolResult on = RunTool({"autostart", "on"}, {"HOME=" + home, "PATH=" + r.path});
        ASSERT_EQ(on.status, 0) << on.err;
        std::string text = ReadFile(entry);
        EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
        EXPECT_NE(text.find("\nTryExec=" + r.program + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nExec=" + r.program + " -iconic\n"), std::string::npos) << text;
    }
    ToolResult on = RunTool({"autostart", "status"}, {"HOME=" + home});
    EXPECT_EQ(on.out, "on: " + entry + "\n");
    EXPECT_EQ(RunTool({"autostart", "off"}, {"HOME=" + home}).status, 0);
    EXPECT_FALSE(Exists(entry));
    EXPECT_EQ(RunTool({"autostart", "off"}, {"HOME=" + home}).status, 0) << "already off";
    EXPECT_EQ(RunTool({"autostart", "status"}, {"HOME=" + home}).out, "off\n");
    RemoveAll(home);
}

// The first of xdg-open, sensible-browser and x-www-browser on the path becomes the browser.
TEST_F(InstallE2E, FirstRunTakesTheFirstBrowserFound) {
    const struct {
        std::vector<std::string> programs;
        const char *urlcmd;
    } rows[] = {{{"xdg-open", "sensible-browser", "x-www-browser"}, "xdg-open %s"},
                {{"sensible-browser", "x-www-browser"}, "sensible-browser %s"},
                {{"x-www-browser"}, "x-www-browser %s"}};
    for (const auto &r : rows) {
        std::string home = MakeTemp("home"), bin = FakeBin(r.programs);
        Session s;
        s.Start(prefix, home, bin, {"--version"});  // quorvat answers without holding the display
        EXPECT_EQ(s.Wait(), 0) << s.Stderr();
        EXPECT_STREQ(OptionsOf(home + "/.local/share/quorvat").urlcmd, r.urlcmd);
        RemoveAll(home);
        RemoveAll(bin);
    }
}

// A second start on a display where Quorvat runs shows its window and ends with status 0; with
// -iconic the first start held the button without showing it.
TEST_F(InstallE2E, SecondLaunchShowsTheRunningQuorvatAndExits0) {
    std::string home = MakeTemp("home"), bin = FakeBin({});
    Session first;
    first.Start(prefix, home, bin, {"-iconic"});
    ASSERT_TRUE(WaitFor([&] { return DrawButtonGrabbed(d, 3); }, 30000)) << first.Stderr();
    ASSERT_TRUE(WaitFor([&] { return FindMainWindow() != None; }, 30000));
    EXPECT_EQ(FindMappedWindow(d, "Quorvat.Application"), Window(None)) << "-iconic showed the window";
    Session again;
    again.Start(prefix, home, bin, {"-iconic"});
    EXPECT_EQ(again.Wait(), 0) << again.Stderr();
    EXPECT_EQ(FindMappedWindow(d, "Quorvat.Application"), Window(None)) << "a hidden start shows nothing";
    Session version;
    version.Start(prefix, home, bin, {"--version"});
    EXPECT_EQ(version.Wait(), 0);
    EXPECT_EQ(version.Stdout(), "quorvat 1.0.0\n") << "--version answers while Quorvat runs";
    Session second;
    second.Start(prefix, home, bin);
    EXPECT_EQ(second.Wait(), 0) << second.Stderr();
    EXPECT_EQ(second.Stdout().find("quorvat-session: Quorvat already runs on "), 0u) << second.Stdout();
    EXPECT_EQ(second.Stderr(), "");
    EXPECT_TRUE(WaitFor([&] { return FindMappedWindow(d, "Quorvat.Application") != None; }, 30000));
    first.Stop();
    RemoveAll(home);
    RemoveAll(bin);
}

// An installation of an earlier release gains the bundled files it lacks, once, with a line for
// each; the user's own files, changed or removed, stay as the user left them.
TEST_F(InstallE2E, UpgradeAddsTheBundledFilesTheUserNeverHadOnce) {
    std::string home = MakeTemp("home"), bin = FakeBin({});
    std::string mine = home + "/.local/share/quorvat";
    std::string templ = prefix + "/share/quorvat";
    Session s;
    s.Start(prefix, home, bin, {"--version"});
    ASSERT_EQ(s.Wait(), 0) << s.Stderr();
    EXPECT_EQ(s.Stdout().find("added"), std::string::npos) << "the first run copies quietly";
    // As an earlier release left it: no record, two bundled files missing, one changed.
    ASSERT_EQ(unlink((mine + "/.bundle-files").c_str()), 0);
    unlink((mine + "/symbols/M.qls").c_str());
    unlink((mine + "/plugins/XTerm.xterm.qla").c_str());
    std::vector<uint8_t> edited = ReadRaw(mine + "/plugins/Default.qla");
    edited[20] ^= 1;
    WriteRaw(mine + "/plugins/Default.qla", edited);
    Session upgrade;
    upgrade.Start(prefix, home, bin, {"--version"});
    ASSERT_EQ(upgrade.Wait(), 0) << upgrade.Stderr();
    EXPECT_EQ(upgrade.Stdout(), "quorvat-session: added plugins/XTerm.xterm.qla from the new bundle\n"
                                "quorvat-session: added symbols/M.qls from the new bundle\n"
                                "quorvat 1.0.0\n");
    EXPECT_TRUE(ReadRaw(mine + "/symbols/M.qls") == ReadRaw(templ + "/symbols/M.qls"));
    EXPECT_TRUE(ReadRaw(mine + "/plugins/Default.qla") == edited) << "the user's file was replaced";
    EXPECT_FALSE(Exists(mine + "/bundle.txt"));
    // Removed after the upgrade, it stays removed until a bundle brings it anew.
    unlink((mine + "/symbols/M.qls").c_str());
    Session later;
    later.Start(prefix, home, bin, {"--version"});
    ASSERT_EQ(later.Wait(), 0);
    EXPECT_EQ(later.Stdout(), "quorvat 1.0.0\n");
    EXPECT_FALSE(Exists(mine + "/symbols/M.qls"));
    RemoveAll(home);
    RemoveAll(bin);
}

}  // namespace
