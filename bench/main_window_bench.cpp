// The main window on the private Xvfb: a full repaint of the grid with dense icons, the switch
// that application tracking makes when the pointer enters another application (switch and
// repaint), and rebuilding the plugins menu chain for large registries. Each waits for the server.
//   scripts/bench, or: build/bench/main_window_bench
#include "support/xserver.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "runtime/base_display.h"
#include "store/options_file.h"
#include "ui/main/main_window.h"
#include "ui/main/plugins_menu.h"
#include "widgets/icon.h"

namespace {

// Every icon pixel set: the most points a repaint draws.
QuorvatPlugin *DensePlugin(const std::string &cls, int nactions) {
    auto *p = new QuorvatPlugin{};
    FieldCopy(p->appname, cls.c_str());
    FieldCopy(p->classname, cls.c_str());
    for (int k = 0; k < nactions; ++k) {
        auto *a = new QuorvatAction{};
        for (uint32_t &row : a->sym.icon) row = 0xffffffffu;
        FieldCopy(a->name, ("Action number " + std::to_string(k)).c_str());
        p->actions[p->nactions++] = a;
    }
    return p;
}

void Registry(const std::vector<QuorvatPlugin *> &plugins) {
    allPlugins = new QuorvatPluginList{nullptr, 0, nullptr, nullptr};
    for (size_t k = plugins.size(); k-- > 0;) allPlugins = new QuorvatPluginList{nullptr, 1, plugins[k], allPlugins};
}

void Setup() {
    if (app) return;
    InitQuorvatDisplayForTest();
    user = new QuorvatUserOptions{};
    DefaultUserOptions(user);
    DefaultPlugin = DensePlugin("Default", 18);
    Registry({DefaultPlugin, DensePlugin("Other.other", 18)});
    char arg0[] = "quorvat";
    char *argv[] = {arg0, nullptr};
    app = MakeQuorvatApp(6, 3, 1, argv);
    XMapRaised(dpy, app->window);
    UpdateQuorvatApp(app, "Default", nullptr);
    XSync(dpy, False);
}

void BM_RepaintFullGrid(benchmark::State &state) {
    Setup();
    for (auto _ : state) {
        DrawQuorvatApp(app);
        XSync(dpy, False);
    }
}
BENCHMARK(BM_RepaintFullGrid)->Unit(benchmark::kMicrosecond);

void BM_SwitchPluginOnEnter(benchmark::State &state) {
    Setup();
    const char *classes[] = {"Other.other", "Default"};
    int k = 0;
    for (auto _ : state) {
        int updated = 0;
        UpdateQuorvatApp(app, classes[k ^= 1], &updated);
        if (updated) DrawQuorvatApp(app);
        XSync(dpy, False);
    }
}
BENCHMARK(BM_SwitchPluginOnEnter)->Unit(benchmark::kMicrosecond);

void BM_RebuildPluginsMenu(benchmark::State &state) {
    Setup();
    std::vector<QuorvatPlugin *> all;
    for (int k = 0; k < state.range(0); ++k) all.push_back(DensePlugin("P" + std::to_string(k), 0));
    Registry(all);
    for (auto _ : state) {
        InstallPluginsMenu(app);
        XSync(dpy, False);
    }
    state.counters["windows in use"] = nWindowObjects;
}
BENCHMARK(BM_RebuildPluginsMenu)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
