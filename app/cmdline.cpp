// Command-line parsing, the usage text and the choice of the installation directory.
#include "app/cmdline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/state.h"

static const char *const msg[] = {
    "    -display displayname   X server to contact",
    "    -path path             Directory where quorvat installed",
    "",
};

void usage() {
    fprintf(stderr, "usage:  %s [-options ...]\n", ProgramName);
    fprintf(stderr, "where options include:\n");
    for (const char *line : msg) fprintf(stderr, "%s\n", line);
    exit(1);
}

int ParseCommandLine(int argc, char **argv, CommandLine *cl) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-') return 0;
        const char **slot = nullptr;
        switch (arg[1]) {
            case 'd': slot = &cl->display; break;
            case 'p': slot = &cl->path; break;
            case 'n': slot = &cl->name; break;
            default: return 0;
        }
        if (++i >= argc) return 0;
        *slot = argv[i];
    }
    return 1;
}

std::string ResolveQuorvatPath(const char *path_option, const char *env_value) {
    std::string path = defaultQuorvatPath;
    // An empty value would put the installation's directories at the file system's root.
    if (env_value && *env_value) path = env_value;
    if (path_option && *path_option) path = path_option;
    if (path == defaultQuorvatPath) {
        if (char *cwd = getcwd(nullptr, 0)) {  // any length: a deep directory is still absolute
            path = cwd;
            free(cwd);
        }
    }
    return path;
}

int WarnIfNotInstallationDirectory(const std::string &dir) {
    for (const char *sub : {"symbols", "plugins", "options"}) {
        struct stat st;
        if (stat((dir + "/" + sub).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    }
    fprintf(stderr, "quorvat: %s is not an installation directory (it has no symbols, plugins or options)\n", dir.c_str());
    return 1;
}
