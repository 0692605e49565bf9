// quorvat-tool autostart on|off: writes or removes the user's autostart entry
// ${XDG_CONFIG_HOME:-~/.config}/autostart/quorvat.desktop, which starts quorvat-session (the one
// beside this program when there is one) with the desktop session.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/atomic_file.h"
#include "tools/tool.h"

namespace {

std::string AutostartDir() {
    const char *xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/autostart";
    const char *home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/autostart";
}

std::string SessionProgram() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "quorvat-session";
    std::string exe(buf, size_t(n));
    std::string session = exe.substr(0, exe.rfind('/')) + "/quorvat-session";
    return access(session.c_str(), X_OK) == 0 ? session : "quorvat-session";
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
    if (argc != 2 || (std::strcmp(argv[1], "on") && std::strcmp(argv[1], "off")))
        return ToolUsageError(argv[0], "give on or off");
    std::string dir = AutostartDir(), entry = dir + "/quorvat.desktop";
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
                       "Exec=" + ExecWord(SessionProgram()) + "\n"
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
