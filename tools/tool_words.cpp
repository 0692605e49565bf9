// The option words every quorvat-tool command shares ("-p DIR", "-pDIR", "--") and the choice of
// the installation a file command works on when no -p is given.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/transaction.h"
#include "tools/tool.h"

namespace {

bool IsDirectory(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HoldsStoreDirectory(const std::string &dir) {
    for (const char *sub : {"symbols", "plugins", "options"})
        if (IsDirectory(dir + "/" + sub)) return true;
    return false;
}

bool IsEmptyDirectory(const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) return false;
    bool empty = true;
    while (dirent *e = readdir(d))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) empty = false;
    closedir(d);
    return empty;
}

std::string *Slot(ToolWords *w, char letter) {
    switch (letter) {
        case 'p': return &w->dir;
        case 'o': return &w->out;
        case 'd': return &w->display;
        case 't': return &w->tolerance;
        case 'c': return &w->cls;
    }
    return nullptr;
}

}  // namespace

int ToolUsageError(const char *command, const std::string &message) {
    std::fprintf(stderr, "quorvat-tool %s: %s\n", command, message.c_str());
    return 2;
}

bool ParseToolWords(int argc, char **argv, const char *letters, ToolWords *w) {
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (options && !std::strcmp(a, "--")) {
            options = false;
            continue;
        }
        if (!options || a[0] != '-' || !a[1]) {
            w->rest.push_back(a);
            continue;
        }
        if (a[1] == '-' || !std::strchr(letters, a[1])) {
            ToolUsageError(argv[0], std::string("unknown option ") + a);
            return false;
        }
        if (a[2]) {
            *Slot(w, a[1]) = a + 2;
            continue;
        }
        if (i + 1 >= argc) {
            ToolUsageError(argv[0], std::string("option ") + a + " needs a value");
            return false;
        }
        *Slot(w, a[1]) = argv[++i];
    }
    return true;
}

std::string DefaultInstallation() {
    const char *env = getenv("QUORVAT");
    if (env && *env) return env;
    // XDG_DATA_HOME counts only when absolute, as the base-directory rules say.
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvat";
    const char *home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quorvat";
}

int ChooseInstallation(const char *command, ToolWords *w, bool may_create) {
    if (w->dir.empty()) w->dir = DefaultInstallation();
    // An import killed part-way is finished or undone first, so that the command reads, and
    // changes, one whole installation.
    RecoverStoreTransaction(w->dir);
    struct stat st;
    bool exists = stat(w->dir.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode) && HoldsStoreDirectory(w->dir)) return 0;
    // Import makes an installation, but only where nothing else lives: a mistyped -p must not
    // scatter symbols/ and plugins/ into a home directory.
    if (may_create && (!exists || IsEmptyDirectory(w->dir))) return 0;
    const char *why = !exists           ? "it does not exist"
                      : !S_ISDIR(st.st_mode) ? "it is not a directory"
                                            : "it has no symbols, plugins or options";
    return ToolUsageError(command, w->dir + " is not an installation directory (" + why + ")");
}
