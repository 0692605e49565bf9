// The examples by symbol name, with their normalised forms made when first asked for.
#include "core/examples.h"

#include <algorithm>
#include <map>

namespace {

struct Entry {
    std::vector<StrokeExample> examples;
    std::vector<ShapeForm> forms;
    bool formed = false;
};

std::map<std::string, Entry> &Table() {
    static std::map<std::string, Entry> table;
    return table;
}

const Entry *Find(const XChar *name) {
    auto it = Table().find(name ? name : "");
    return it == Table().end() ? nullptr : &it->second;
}

bool Usable(const StrokeExample &e) { return !e.x.empty() && e.x.size() == e.y.size(); }

}  // namespace

const std::vector<StrokeExample> &SymbolExamples(const XChar *name) {
    static const std::vector<StrokeExample> none;
    const Entry *e = Find(name);
    return e ? e->examples : none;
}

int SymbolExampleCount(const XChar *name) { return int(SymbolExamples(name).size()); }

void SetSymbolExamples(const XChar *name, std::vector<StrokeExample> examples) {
    std::string key = name ? name : "";
    std::erase_if(examples, [](const StrokeExample &e) { return !Usable(e); });
    if (examples.size() > size_t(kMaxExamples)) examples.resize(kMaxExamples);
    for (StrokeExample &e : examples) {
        if (e.x.size() > size_t(kMaxExamplePoints)) e.x.resize(kMaxExamplePoints), e.y.resize(kMaxExamplePoints);
    }
    if (examples.empty()) {
        Table().erase(key);
        return;
    }
    Table()[key] = Entry{std::move(examples), {}, false};
}

int AddSymbolExample(const XChar *name, const StrokeExample &example) {
    std::vector<StrokeExample> all = SymbolExamples(name);
    if (!Usable(example) || all.size() >= size_t(kMaxExamples)) return 0;
    all.push_back(example);
    SetSymbolExamples(name, std::move(all));
    return 1;
}

void ClearAllSymbolExamples() { Table().clear(); }

std::vector<std::string> SymbolExampleNames() {
    std::vector<std::string> names;
    for (auto &[name, entry] : Table()) names.push_back(name);
    return names;
}

const std::vector<ShapeForm> &SymbolExampleShapes(const XChar *name) {
    static const std::vector<ShapeForm> none;
    auto it = Table().find(name ? name : "");
    if (it == Table().end()) return none;
    Entry &e = it->second;
    if (!e.formed) {
        e.forms.resize(e.examples.size());
        for (size_t i = 0; i < e.examples.size(); ++i)
            NormaliseStroke(int(e.examples[i].x.size()), e.examples[i].x.data(), e.examples[i].y.data(), &e.forms[i]);
        e.formed = true;
    }
    return e.forms;
}
