// An application whose class text is longer than a plugin record holds (63 characters): the
// plugin made for it stores the text cut to 63, and gestures over the application still use it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

#include "core/state.h"
#include "core/strutil.h"
#include "store/plugin_file.h"
#include "support/probe.h"
#include "support/runner.h"
#include "support/test_plugins.h"
#include "support/xserver.h"

namespace {

TEST(LongClassE2E, AStrokeOverAnApplicationWithALongClassTextUsesThePluginMadeForIt) {
    TempInstallDir dir;
    QuorvatPath = dir.path();
    const std::string resClass(40, 'C'), resName(40, 'n');
    const std::string classText = resClass + "." + resName;  // 81 characters
    QuorvatPlugin p{};
    FieldCopy(p.appname, "Long");
    FieldCopy(p.classname, classText.c_str());  // cut to 63, as a new plugin is stored
    ASSERT_EQ(std::string(p.classname).size(), 63u);
    p.actions[p.nactions++] = DiagonalAction(CmdRun, "touch " + dir.Sub("long"));
    const bool written = UnLoadPlugin(&p, p.classname) != nullptr;
    FreePluginActions(&p);
    ASSERT_TRUE(written);
    WriteTestPlugin("Default", {DiagonalAction(CmdRun, "touch " + dir.Sub("default"))});

    Display *d = OpenTestDisplay();
    QuorvatProcess q;
    ASSERT_TRUE(q.Start(dir));
    ASSERT_TRUE(q.WaitForDrawButtonGrab(3));
    Probe app(resName, resClass, "long", 500, 300, 400, 400);
    ASSERT_TRUE(app.Map());
    DrawStroke(d, 550, 350, 10, 10, 20);
    EXPECT_TRUE(WaitFor([&] { return FileExists(dir.Sub("long")); })) << "the plugin's action ran";
    EXPECT_FALSE(FileExists(dir.Sub("default")));
    XCloseDisplay(d);
}

}  // namespace
