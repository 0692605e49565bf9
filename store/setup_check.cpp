// The checks behind quorvat-tool check, one function per directory. Each file is read as the
// program reads it (the same size, header and record limits); start at CheckInstallation.
#include "store/setup_check.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "store/atomic_file.h"
#include "store/examples_file.h"
#include "store/file_names.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"

namespace {

struct Checker {
    std::string dir;
    std::vector<SetupProblem> problems;
};

void Report(Checker *c, const std::string &path, const std::string &reason) { c->problems.push_back({path, reason}); }

std::string Quote(const char *s) { return QuoteSetupText(s, std::strlen(s)); }

// The entries of dir/sub in listing order; false (and a report) when the directory is missing.
bool Entries(Checker *c, const char *sub, std::vector<std::string> *names) {
    DIR *d = opendir((c->dir + "/" + sub).c_str());
    if (!d) {
        Report(c, std::string(sub) + "/", std::string("missing: ") + std::strerror(errno));
        return false;
    }
    while (dirent *e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        names->push_back(e->d_name);
    }
    closedir(d);
    return true;
}

// Reads up to `limit` bytes; false (and a report) when the file is a leftover or unreadable.
bool ReadEntry(Checker *c, const char *sub, const std::string &name, size_t limit, std::vector<uint8_t> *bytes) {
    std::string rel = std::string(sub) + "/" + name;
    if (SkipStoreEntry(name.c_str())) {
        Report(c, rel, "leftover: an unfinished temporary file of an interrupted save");
        return false;
    }
    struct stat st;
    std::string path = c->dir + "/" + rel;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        Report(c, rel, "unreadable: not a regular file");
        return false;
    }
    if (!ReadFilePrefix(path, limit, bytes)) {
        Report(c, rel, std::string("unreadable: ") + std::strerror(errno));
        return false;
    }
    return true;
}

// Size and header, as every reader tests them first.
bool Framed(Checker *c, const std::string &rel, const std::vector<uint8_t> &bytes, size_t least, const char *header) {
    if (bytes.size() >= 13 && std::memcmp(bytes.data(), header, 13) != 0) {
        Report(c, rel, std::string("foreign: does not start with \"") + header + "\"");
        return false;
    }
    if (bytes.size() < least) {
        Report(c, rel, "damaged: " + std::to_string(bytes.size()) + " bytes, fewer than the " + std::to_string(least) + " it needs");
        return false;
    }
    return true;
}

void CheckSymbols(Checker *c) {
    std::vector<std::string> names;
    if (!Entries(c, symbolDirectory, &names)) return;
    for (const std::string &name : names) {
        std::string rel = std::string(symbolDirectory) + "/" + name;
        std::vector<uint8_t> bytes;
        if (name == kExamplesFileName) {
            ExampleSet set;
            if (ReadEntry(c, symbolDirectory, name, kMaxExamplesFileBytes, &bytes)) {
                std::string fault = ParseExamplesFile(bytes.data(), bytes.size(), &set);
                if (!fault.empty()) Report(c, rel, fault + " (only the examples before it are read)");
            }
            continue;
        }
        if (!ReadEntry(c, symbolDirectory, name, kSymbolFileBytes, &bytes) ||
            !Framed(c, rel, bytes, kSymbolFileBytes, QuorvatSymbolFileHeaderString))
            continue;
        QuorvatSymbol *sym = ParseSymbolFile(bytes.data(), bytes.size());
        if (bytes[13 + kSymbolNameSize] > kMaxSymbolPoints)
            Report(c, rel, "damaged: " + std::to_string(bytes[13 + kSymbolNameSize]) + " points, at most 63");
        else if (StoreFileName(sym->name, QuorvatSymbolFileExt).empty())
            Report(c, rel, "unreachable: the symbol name " + Quote(sym->name) + " is not a plain file name, so it cannot be saved or removed");
        else if (name != std::string(sym->name) + QuorvatSymbolFileExt)
            Report(c, rel, "unreachable: holds the symbol " + Quote(sym->name) + ", which is saved to and removed from " +
                               sym->name + QuorvatSymbolFileExt);
        delete sym;
    }
}

void CheckPluginFile(Checker *c, const std::string &name, std::map<std::string, std::string> *classes) {
    std::string rel = std::string(pluginDirectory) + "/" + name;
    std::vector<uint8_t> bytes;
    if (!ReadEntry(c, pluginDirectory, name, kMaxPluginFileBytes, &bytes) ||
        !Framed(c, rel, bytes, kPluginHeaderBytes, QuorvatPluginFileHeaderString))
        return;
    QuorvatPlugin pin{};
    int declared = bytes[13 + 650];
    bool whole = ParsePluginActions(bytes.data(), bytes.size(), &pin, false);
    if (declared > kMaxActions)
        Report(c, rel, "damaged: declares " + std::to_string(declared) + " actions, at most 128");
    else if (!whole)
        Report(c, rel, "damaged: action " + std::to_string(pin.nactions + 1) + " of " + std::to_string(declared) +
                           " is incomplete (only the actions before it are read)");
    auto held = classes->find(pin.classname);
    if (held != classes->end())
        Report(c, rel, "unreachable: the class " + Quote(pin.classname) + " is already held by " + held->second);
    else
        (*classes)[pin.classname] = rel;
    if (StoreFileName(pin.classname, QuorvatPluginFileExt).empty())
        Report(c, rel, "unreachable: the class name " + Quote(pin.classname) + " is not a plain file name, so changes cannot be saved");
    for (int i = 0; i < pin.nactions; ++i) {
        for (uint32_t j = 0; j < pin.actions[i]->ncmds; ++j) {
            delete[] pin.actions[i]->cmds[j]->text;
            delete pin.actions[i]->cmds[j];
        }
        delete pin.actions[i];
    }
}

void CheckPlugins(Checker *c) {
    std::vector<std::string> names;
    if (!Entries(c, pluginDirectory, &names)) return;
    std::map<std::string, std::string> classes;
    for (const std::string &name : names) CheckPluginFile(c, name, &classes);
}

void CheckOptions(Checker *c) {
    std::vector<std::string> names;
    if (!Entries(c, optionDirectory, &names)) return;
    std::string path = c->dir + "/" + optionDirectory + "/" + kUserOptionsFileName;
    if (access(path.c_str(), F_OK) != 0) return;  // no file: the defaults, as intended
    std::vector<uint8_t> bytes;
    std::string rel = std::string(optionDirectory) + "/" + kUserOptionsFileName;
    if (ReadEntry(c, optionDirectory, kUserOptionsFileName, kOptionFileBytes, &bytes))
        Framed(c, rel, bytes, kOptionFileBytes, QuorvatOptionFileHeaderString);
}

}  // namespace

std::vector<SetupProblem> CheckInstallation(const std::string &dir) {
    Checker c{dir, {}};
    CheckSymbols(&c);
    CheckPlugins(&c);
    CheckOptions(&c);
    return c.problems;
}
