// quorvat-tool autostart on|off|status: writes, removes or reads the user's autostart entry
// ${XDG_CONFIG_HOME:-~/.config}/autostart/quorvat.desktop, which starts quorvat-session -iconic
// (the one beside this program) with the desktop session.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "tools/tool.h"

namespace {

std::string AutostartDir() {
    const char *xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/autostart";
    const char *home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/autostart";
}

// Where the path finds `program`, or "".
std::string FindOnPath(const char *program) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

bool SameFile(const std::string &a, const std::string &b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The session beside this program, by its bare name when the path finds that same file: the entry
// then survives the package moving between /usr and /usr/local, and TryExec hides it once the
// program is removed. Absolute only when the path would not find it.
std::string SessionProgram() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "quorvat-session";
    std::string exe(buf, size_t(n));
    std::string session = exe.substr(0, exe.rfind('/')) + "/quorvat-session";
    if (access(session.c_str(), X_OK) != 0) return "quorvat-session";
    return SameFile(FindOnPath("quorvat-session"), session) ? "quorvat-session" : session;
}

// Whether the entry starts anything: desktops skip one marked hidden or turned off.
bool EntryIsOn(const std::string &entry) {
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(entry, size_t(1) << 20, &bytes)) return false;
    std::string text(bytes.begin(), bytes.end());
    for (const char *off : {"\nHidden=true", "\nX-GNOME-Autostart-enabled=false"})
        if (("\n" + text).find(off) != std::string::npos) return false;
    return true;
}

// A desktop entry's Exec word: quoted, with the characters its rules reserve escaped.
std::string ExecWord(const std::string &path) {
    if (path.find_first_of(" \t\n\"'\\><~|&;$*?#()`%") == std::string::npos) return path;
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += "\\\\";
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

bool MakeDirs(const std::string &dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

int ToolAutostart(int argc, char **argv) {
    if (argc != 2 || (std::strcmp(argv[1], "on") && std::strcmp(argv[1], "off") && std::strcmp(argv[1], "status")))
        return ToolUsageError(argv[0], "give on, off or status");
    std::string dir = AutostartDir(), entry = dir + "/quorvat.desktop";
    if (!std::strcmp(argv[1], "status")) {
        bool on = EntryIsOn(entry);
        std::printf("%s\n", on ? ("on: " + entry).c_str() : "off");
        return 0;
    }
    if (!std::strcmp(argv[1], "off")) {
        if (unlink(entry.c_str()) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "quorvat-tool autostart: %s: %s\n", entry.c_str(), std::strerror(errno));
            return 1;
        }
        return 0;
    }
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Quorvat\n"
                       "Comment=Run commands by drawing shapes with the mouse\n"
                       "TryExec=" + SessionProgram() + "\n"
                       "Exec=" + ExecWord(SessionProgram()) + " -iconic\n"
                       "Icon=quorvat\n"
                       "Terminal=false\n"
                       "X-GNOME-Autostart-enabled=true\n";
    if (!MakeDirs(dir) || !WriteFileAtomic(entry, std::vector<uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "quorvat-tool autostart: %s: %s\n", entry.c_str(), std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", entry.c_str());
    return 0;
}
