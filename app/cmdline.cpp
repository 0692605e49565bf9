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

// Beyond the option help above, for --help only: the usage on a bad command line stays as it is.
static const char *const moreHelp[] = {
    "    -iconic                start without showing the main window",
    "    --help                 print this text",
    "    --version              print the version",
    "The installation directory is -path, else $QUORVAT, else the working directory;",
    "quorvat-session starts quorvat on ${XDG_DATA_HOME:-~/.local/share}/quorvat.",
};

void PrintUsage(FILE *to, bool full) {
    fprintf(to, "usage:  %s [-options ...]\n", ProgramName);
    fprintf(to, "where options include:\n");
    for (const char *line : msg) {
        if (full && !*line) break;
        fprintf(to, "%s\n", line);
    }
    if (!full) return;
    for (const char *line : moreHelp) fprintf(to, "%s\n", line);
}

void usage() {
    PrintUsage(stderr, false);
    exit(1);
}

const char *QuorvatVersionLine() { return "quorvat " QUORVAT_VERSION; }

int ParseCommandLine(int argc, char **argv, CommandLine *cl) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        std::string word = arg;
        if (word == "-iconic" || word == "--help" || word == "--version") {
            bool *flag = word == "-iconic" ? &cl->iconic : word == "--help" ? &cl->help : &cl->version;
            *flag = true;
            continue;
        }
        if (arg[0] != '-') {
            cl->fault = "unexpected word '" + word + "'";
            return 0;
        }
        const char **slot = nullptr;
        switch (arg[1]) {
            case 'd': slot = &cl->display; break;
            case 'p': slot = &cl->path; break;
            case 'n': slot = &cl->name; break;
            default: cl->fault = "unknown option '" + word + "'"; return 0;
        }
        if (++i >= argc) {
            cl->fault = "option '" + word + "' needs a value";
            return 0;
        }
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
    struct stat st;
    for (const char *sub : {"symbols", "plugins", "options"})
        if (stat((dir + "/" + sub).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    const char *why = stat(dir.c_str(), &st) != 0 ? "it does not exist"
                      : !S_ISDIR(st.st_mode)     ? "it is not a directory"
                                                 : "it has no symbols, plugins or options";
    fprintf(stderr, "quorvat: %s is not an installation directory (%s)\n", dir.c_str(), why);
    return 1;
}
