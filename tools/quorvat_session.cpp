// quorvat-session: starts Quorvat on the user's own installation directory
// (${XDG_DATA_HOME:-~/.local/share}/quorvat), or shows the one already running on the display. On
// the first run it copies the template (share/quorvat beside this program's bin/) and writes an
// options file fitted to this machine; after an upgrade it adds the bundled files the user never
// had. It never overwrites a file the user has. Start at main; the machine fitting is
// FitOptionsToMachine, the upgrade TakeNewBundledFiles.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "exec/hotkey_text.h"
#include "store/atomic_file.h"
#include "store/file_names.h"
#include "store/hotkey_fit.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "runtime/control_message.h"

namespace {

std::string DirName(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The directory this program was started from, so that an unpacked or relocated installation
// finds its own template and its own quorvat.
std::string ProgramDir(const char *argv0) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return DirName(std::string(buf, size_t(n)));
    return DirName(argv0);
}

bool IsDir(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OnPath(const char *program) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The user's installation directory; XDG_DATA_HOME and HOME count only when absolute, as the
// base-directory rules say. "" when neither does: the working directory is nobody's home.
std::string UserInstallation() {
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvat";
    const char *home = getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.local/share/quorvat" : "";
}

bool MakeDirs(const std::string &dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (!IsDir(prefix)) {
            fprintf(stderr, "quorvat-session: %s is a file, where a directory belongs\n", prefix.c_str());
            errno = ENOTDIR;
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// The template's files as paths relative to it ("plugins/Default.qla"), sorted. bundle.txt is
// the text the template was made from, for a by-hand import, not a file of an installation.
void TemplateFiles(const std::string &root, const std::string &rel, std::vector<std::string> *out) {
    DIR *d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent *e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::string path = rel.empty() ? name : rel + "/" + name;
        if (IsDir(root + "/" + path)) TemplateFiles(root, path, out);
        else if (path != "bundle.txt") out->push_back(path);
    }
}

// The keyboard of the display Quorvat is about to start on; null when none can be reached.
const KeyboardMap *copyKeys = nullptr;

// The bundle's hot keys were recorded on a US keyboard: a copied plugin takes the keys that give
// each hot key's text on the user's own.
std::vector<uint8_t> FitCopy(const std::string &rel, const std::vector<uint8_t> &bytes) {
    size_t dot = rel.rfind('.');
    if (!copyKeys || dot == std::string::npos || rel.substr(dot) != QuorvatPluginFileExt) return bytes;
    return FitPluginFileHotKeys(bytes, copyKeys);
}

// Copies one template file the user lacks; the copy is the user's, so it takes the user's modes.
bool CopyTemplateFile(const std::string &templ, const std::string &dest, const std::string &rel) {
    std::vector<uint8_t> bytes;
    return MakeDirs(DirName(dest + "/" + rel)) && ReadFilePrefix(templ + "/" + rel, size_t(64) << 20, &bytes) &&
           WriteFileAtomic(dest + "/" + rel, FitCopy(rel, bytes));
}

// The bundled files this installation has been given (or had when they came), one relative path
// a line, so that each is added once: a file the user removed stays removed.
constexpr const char *kBundleRecord = ".bundle-files";

std::set<std::string> ReadBundleRecord(const std::string &dest) {
    std::set<std::string> record;
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(dest + "/" + kBundleRecord, size_t(1) << 20, &bytes)) return record;
    std::string line;
    for (uint8_t c : bytes) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        if (!line.empty() && line[0] != '#') record.insert(line);
        line.clear();
    }
    return record;
}

bool WriteBundleRecord(const std::string &dest, const std::set<std::string> &record) {
    std::string text = "# The bundled files quorvat-session has given this installation, each once.\n";
    for (const std::string &rel : record) text += rel + "\n";
    return WriteFileAtomic(dest + "/" + kBundleRecord, std::vector<uint8_t>(text.begin(), text.end()));
}

// Copies every template file that the record does not name and `dest` lacks, then records them
// all. Says on standard output what it added, except on the first run (`quiet`); false when a
// file could not be added.
bool TakeNewBundledFiles(const std::string &templ, const std::string &dest, bool quiet) {
    std::vector<std::string> files;
    TemplateFiles(templ, "", &files);
    std::set<std::string> record = ReadBundleRecord(dest);
    bool ok = true, changed = false;
    int fault = 0;  // the first failure's, for the caller's message
    for (const std::string &rel : files) {
        if (record.count(rel)) continue;
        if (access((dest + "/" + rel).c_str(), F_OK) != 0) {
            if (!CopyTemplateFile(templ, dest, rel)) {
                if (!fault) fault = errno;
                fprintf(stderr, "quorvat-session: cannot add %s to %s: %s\n", rel.c_str(), dest.c_str(), strerror(errno));
                ok = false;
                continue;
            }
            if (!quiet) printf("quorvat-session: added %s from the new bundle\n", rel.c_str());
        }
        record.insert(rel);
        changed = true;
    }
    if (changed && !WriteBundleRecord(dest, record)) ok = false;
    fflush(stdout);
    if (fault) errno = fault;
    return ok;
}

void FitOptionsToMachine(QuorvatUserOptions *opts) {
    for (const char *browser : {"xdg-open", "sensible-browser", "x-www-browser"}) {
        if (!OnPath(browser)) continue;
        FieldCopy(opts->urlcmd, (std::string(browser) + " %s").c_str());
        break;
    }
    opts->sndcmd[0] = 0;  // no player: the splash stays silent
    for (const char *player : {"pw-play", "paplay", "aplay"}) {
        if (!OnPath(player)) continue;
        FieldCopy(opts->sndcmd, (std::string(player) + " %s").c_str());
        break;
    }
    // Shape matching among them: a new user's strokes are other people's drawings of the bundled symbols.
    FirstRunPreferences(opts);
}

// The first run: the template's files, then the options file for this machine. Options the user
// already has are kept. An earlier release could leave a directory without options; what it
// gains then is named as in any upgrade.
bool SetUpInstallation(const std::string &templ, const std::string &dest) {
    bool fresh = !IsDir(dest + "/" + symbolDirectory) && !IsDir(dest + "/" + pluginDirectory);
    if (!IsDir(templ)) {
        fprintf(stderr, "quorvat-session: no template installation at %s\n", templ.c_str());
        return false;
    }
    if (!MakeDirs(dest + "/" + optionDirectory) || !TakeNewBundledFiles(templ, dest, fresh)) {
        fprintf(stderr, "quorvat-session: cannot copy %s to %s: %s\n", templ.c_str(), dest.c_str(), strerror(errno));
        return false;
    }
    QuorvatPath = dest;
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    FitOptionsToMachine(&opts);
    return SaveUserOptions(&opts, kUserOptionsFileName) != 0;
}

// The value of quorvat's option `letter` among the words (only the letter after "-" counts, as
// for quorvat itself), or null.
const char *OptionValue(int argc, char **argv, char letter) {
    const char *value = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i][0] == '-' && argv[i][1] == letter) value = argv[++i];
    return value;
}

bool HasWord(int argc, char **argv, const char *word) {
    for (int i = 1; i < argc; ++i)
        if (!strcmp(argv[i], word)) return true;
    return false;
}

// A second launch (from the menu, say) brings the running Quorvat's main window forward instead of
// starting one that could only find the draw button taken. True when one runs on the display.
bool ShowRunningQuorvat(const char *display, bool iconic) {
    Display *d = XOpenDisplay(display);
    if (!d) return false;  // quorvat itself says why
    Window main = FindQuorvatMainWindow(d);
    if (main != None && !iconic) SendControlMessage(d, main, ControlShow);
    if (main != None)
        printf("quorvat-session: Quorvat already runs on %s%s\n", DisplayString(d), iconic ? "" : "; its window is shown");
    XCloseDisplay(d);
    return main != None;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        printf("usage: quorvat-session [-iconic] [QUORVAT-OPTIONS ...]\n"
               "Starts quorvat -p %s, setting that directory up on the first run\n"
               "and adding the files of a newer bundle that it never had; with Quorvat already\n"
               "running on the display, shows its main window instead (-iconic: does nothing).\n",
               UserInstallation().empty() ? "$HOME/.local/share/quorvat" : UserInstallation().c_str());
        return 0;
    }
    bool iconic = HasWord(argc, argv, "-iconic");
    // quorvat's own --help and --version answer whatever runs.
    bool asks = HasWord(argc, argv, "--help") || HasWord(argc, argv, "--version");
    if (!asks && ShowRunningQuorvat(OptionValue(argc, argv, 'd'), iconic)) return 0;
    std::string bin = ProgramDir(argv[0]);
    // A build tree keeps the template beside the programs; an installation under its data directory.
    std::string templ = bin + "/share/quorvat";
    if (!IsDir(templ)) templ = bin + "/" + QUORVAT_TEMPLATE_FROM_BIN;
    std::string dest = UserInstallation();
    if (dest.empty()) {
        fprintf(stderr, "quorvat-session: neither XDG_DATA_HOME nor HOME names a directory, so there is no place "
                        "for your installation; set HOME\n");
        return 1;
    }
    static KeyboardMap keys;
    if (OpenKeyMapDisplay(OptionValue(argc, argv, 'd'))) copyKeys = &(keys = DisplayKeyboardMap());
    bool set = true;
    if (access((dest + "/" + optionDirectory + "/" + kUserOptionsFileName).c_str(), F_OK) != 0) {
        set = SetUpInstallation(templ, dest);
        if (set)
            printf("quorvat-session: Quorvat is installed in %s (your symbols, plugins and preferences).\n"
                   "Try first: hold the right button, draw an L (down, then right) on the desktop and let go;\n"
                   "the Default plugin opens a terminal. Help > Index in Quorvat's window tells the rest.\n",
                   dest.c_str());
        fflush(stdout);
    } else if (IsDir(templ)) {
        TakeNewBundledFiles(templ, dest, false);  // a file it cannot add is named; Quorvat starts all the same
    }
    CloseKeyMapDisplay();  // not Quorvat's to inherit
    if (!set) return 1;
    std::string quorvat = bin + "/quorvat";
    if (access(quorvat.c_str(), X_OK) != 0) quorvat = "quorvat";
    std::vector<char *> args = {const_cast<char *>(quorvat.c_str()), const_cast<char *>("-p"), const_cast<char *>(dest.c_str())};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    fprintf(stderr, "quorvat-session: cannot start %s: %s\n", quorvat.c_str(), strerror(errno));
    return 1;
}
