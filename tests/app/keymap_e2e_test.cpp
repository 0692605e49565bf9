// A keyboard map change while the real binary runs: xmodmap swaps the a and b keys, and the next
// Text command still types a, then b, on the keys that now carry them, delivered either way.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "support/behaviour_options.h"
#include "support/input.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/spawn.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

bool Xmodmap(const std::vector<std::string> &expressions) {
    testsupport::SpawnOptions so;
    so.argv = {"xmodmap"};
    for (const std::string &e : expressions) so.argv.insert(so.argv.end(), {"-e", e});
    pid_t pid = testsupport::Spawn(so);
    int status = -1;
    return pid > 0 && testsupport::WaitChild(pid, 5000, &status) && status == 0;
}

TEST(KeymapE2E, AfterXmodmapSwapsTwoLettersTextTypesTheIntendedOnes) {
    Display *d = OpenTestDisplay();
    const int ka = XKeysymToKeycode(d, XK_a), kb = XKeysymToKeycode(d, XK_b);
    for (bool xtest : {false, true}) {
        SCOPED_TRACE(xtest ? "XTest delivery" : "synthetic delivery");
        TempInstallDir dir;
        QuorvatPath = dir.path();
        WriteBehaviourOptions(xtest ? BehaveXTest : 0);
        WriteTestPlugin("Probe.probe", {DiagonalAction(CmdText, "ab")});

        QuorvatProcess q;
        ASSERT_TRUE(q.Start(dir));
        ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
        ASSERT_NE(q.WaitForMappedWindow("Quorvat"), Window(None));
        Probe probe("probe", "Probe", "probe", 300, 200, 400, 400);
        ASSERT_TRUE(probe.Map());
        ASSERT_TRUE(Xmodmap({"keycode " + std::to_string(ka) + " = b B", "keycode " + std::to_string(kb) + " = a A"}));
        DrawStroke(d, 320, 220, 10, 10, 20);
        bool typed = probe.WaitForEvent([&](const ProbeEvent &) { return probe.Count(KeyRelease) >= 2; });
        ASSERT_TRUE(Xmodmap({"keycode " + std::to_string(ka) + " = a A", "keycode " + std::to_string(kb) + " = b B"}));
        ASSERT_TRUE(typed) << "no keys arrived";
        std::vector<unsigned> pressed;
        for (const ProbeEvent &e : probe.events())
            if (e.type == KeyPress) pressed.push_back(e.keycode);
        EXPECT_EQ(pressed, (std::vector<unsigned>{unsigned(kb), unsigned(ka)})) << "a is now on the old b key";
    }
    XCloseDisplay(d);
}

}  // namespace
