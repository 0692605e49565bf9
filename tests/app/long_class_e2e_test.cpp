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
#include "support/xserver.h"

namespace {

QuorvatAction *TouchAction(const std::string &path) {
    auto *a = new QuorvatAction{};
    a->sym.npoints = 2;
    a->sym.x[1] = a->sym.y[1] = 16;
    a->sym.x[2] = a->sym.y[2] = 264;
    FieldCopy(a->name, "diagonal");
    auto *c = new QuorvatCmd{};
    c->type = CmdRun;
    c->text = StrDup(("touch " + path).c_str());
    a->cmds[a->ncmds++] = c;
    return a;
}

TEST(LongClassE2E, AStrokeOverAnApplicationWithALongClassTextUsesThePluginMadeForIt) {
    TempInstallDir dir;
    QuorvatPath = dir.path();
    const std::string resClass(40, 'C'), resName(40, 'n');
    const std::string classText = resClass + "." + resName;  // 81 characters
    QuorvatPlugin p{};
    FieldCopy(p.appname, "Long");
    FieldCopy(p.classname, classText.c_str());  // cut to 63, as a new plugin is stored
    ASSERT_EQ(std::string(p.classname).size(), 63u);
    p.actions[p.nactions++] = TouchAction(dir.Sub("long"));
    ASSERT_NE(UnLoadPlugin(&p, p.classname), nullptr);
    QuorvatPlugin def{};
    FieldCopy(def.appname, "Default");
    FieldCopy(def.classname, "Default");
    def.actions[def.nactions++] = TouchAction(dir.Sub("default"));
    ASSERT_NE(UnLoadPlugin(&def, "Default"), nullptr);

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
