// Start-up cost of the plugin registry: LoadPlugins over 2,000 plugin files (headers only),
// and one lazy FindPlugin that reads a plugin's actions on first use.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/plugin_file.h"

namespace {

constexpr int kPlugins = 2000;

void FreeActions(QuorvatPlugin *p) {
    for (int i = 0; i < p->nactions; ++i) {
        for (uint32_t j = 0; j < p->actions[i]->ncmds; ++j) {
            delete[] p->actions[i]->cmds[j]->text;
            delete p->actions[i]->cmds[j];
        }
        delete p->actions[i];
    }
    p->nactions = 0;
}

void FreeRegistry() {
    for (QuorvatPluginList *l = allPlugins; l;) {
        QuorvatPluginList *next = l->next;
        if (l->plugin && l->loaded) FreeActions(l->plugin);
        delete l->plugin;
        delete[] l->filename;
        delete l;
        l = next;
    }
    allPlugins = nullptr;
}

void RemoveInstallation() {
    std::string dir = QuorvatPath + "/plugins";
    for (int n = 0; n < kPlugins; ++n) unlink((dir + "/Bench." + std::to_string(n) + ".qla").c_str());
    rmdir(dir.c_str());
    rmdir(QuorvatPath.c_str());
}

// 2,000 files of 20 actions with 3 commands each: one written by the store, the rest copies
// with their own class names.
void MakeInstallation() {
    static bool made = false;
    if (made) return;
    made = true;
    char tmpl[] = "/tmp/quorvat-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    QuorvatPath = tmpl;
    mkdir((QuorvatPath + "/plugins").c_str(), 0755);
    std::atexit(RemoveInstallation);
    QuorvatPlugin p{};
    FieldCopy(p.appname, "Bench");
    FieldCopy(p.classname, "Bench.0");
    p.nactions = 20;
    for (int i = 0; i < 20; ++i) {
        p.actions[i] = new QuorvatAction{};
        p.actions[i]->ncmds = 3;
        for (int j = 0; j < 3; ++j) p.actions[i]->cmds[j] = new QuorvatCmd{0, 0, {}, {}, {}, 0, 0, 0, 0, StrDup("some text")};
    }
    if (!UnLoadPlugin(&p, "Bench.0")) std::abort();
    std::ifstream in(QuorvatPath + "/plugins/Bench.0.qla", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int n = 1; n < kPlugins; ++n) {
        std::string cls = "Bench." + std::to_string(n);
        std::vector<char> copy = bytes;
        std::snprintf(&copy[13 + 64], 64, "%s", cls.c_str());
        std::ofstream(QuorvatPath + "/plugins/" + cls + ".qla", std::ios::binary).write(copy.data(), std::streamsize(copy.size()));
    }
}

void BM_LoadPlugins2000(benchmark::State &state) {
    MakeInstallation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadPlugins());
        state.PauseTiming();
        FreeRegistry();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadPlugins2000)->Unit(benchmark::kMillisecond);

void BM_LazyFindPlugin(benchmark::State &state) {
    MakeInstallation();
    if (LoadPlugins() != kPlugins) std::abort();
    for (auto _ : state) {
        QuorvatPlugin *p = FindPlugin("Bench.1234");
        benchmark::DoNotOptimize(p);
        state.PauseTiming();
        QuorvatPluginList *l = allPlugins;
        while (l->plugin != p) l = l->next;
        FreeActions(p);
        l->loaded = 0;
        state.ResumeTiming();
    }
    FreeRegistry();
}
BENCHMARK(BM_LazyFindPlugin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
