// quorvat-session: starts Quorvat on the user's own installation directory
// (${XDG_DATA_HOME:-~/.local/share}/quorvat). On the first run it copies the read-only template
// (share/quorvat beside this program's bin/) without overwriting anything the user has, and writes
// an options file fitted to this machine. Start at main; the machine fitting is FitOptionsToMachine.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/atomic_file.h"
#include "store/file_names.h"
#include "store/options_file.h"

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

// The user's installation directory; XDG_DATA_HOME counts only when absolute, as the
// base-directory rules say.
std::string UserInstallation() {
    const char *xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvat";
    const char *home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quorvat";
}

bool MakeDirs(const std::string &dir) {
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string prefix = slash == std::string::npos ? dir : dir.substr(0, slash);
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Copies what the template has and `to` lacks; the copies are the user's, so they take the
// user's modes, not the template's read-only ones.
bool CopyMissing(const std::string &from, const std::string &to) {
    if (!MakeDirs(to)) return false;
    DIR *d = opendir(from.c_str());
    if (!d) return false;
    bool ok = true;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string src = from + "/" + name, dst = to + "/" + name;
        if (IsDir(src)) {
            ok = CopyMissing(src, dst) && ok;
        } else if (access(dst.c_str(), F_OK) != 0) {
            std::vector<uint8_t> bytes;
            ok = ReadFilePrefix(src, size_t(64) << 20, &bytes) && WriteFileAtomic(dst, bytes) && ok;
        }
    }
    closedir(d);
    return ok;
}

void FitOptionsToMachine(QuorvatUserOptions *opts) {
    if (OnPath("xdg-open")) FieldCopy(opts->urlcmd, "xdg-open %s");
    opts->sndcmd[0] = 0;  // no player: the splash stays silent
    for (const char *player : {"pw-play", "paplay", "aplay"}) {
        if (!OnPath(player)) continue;
        FieldCopy(opts->sndcmd, (std::string(player) + " %s").c_str());
        break;
    }
    for (int32_t flag : {BehaveXTest, BehaveLockKeys, BehaveDefaultFallback, BehaveFeedback, BehaveNoDownloadOffer,
                         BehaveClickMenus})
        SetBehaviour(opts, flag, true);
}

// The first run: the template's files, then the options file for this machine. Options the user
// already has are kept.
bool SetUpInstallation(const std::string &templ, const std::string &dest) {
    if (!IsDir(templ)) {
        fprintf(stderr, "quorvat-session: no template installation at %s\n", templ.c_str());
        return false;
    }
    if (!CopyMissing(templ, dest)) {
        fprintf(stderr, "quorvat-session: cannot copy %s to %s: %s\n", templ.c_str(), dest.c_str(), strerror(errno));
        return false;
    }
    QuorvatPath = dest;
    QuorvatUserOptions opts{};
    DefaultUserOptions(&opts);
    FitOptionsToMachine(&opts);
    return SaveUserOptions(&opts, kUserOptionsFileName) != 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        printf("usage: quorvat-session [QUORVAT-OPTIONS ...]\n"
               "Starts quorvat -p %s, setting that directory up on the first run.\n",
               UserInstallation().c_str());
        return 0;
    }
    std::string bin = ProgramDir(argv[0]);
    // A build tree keeps the template beside the programs; an installation under its data directory.
    std::string templ = bin + "/share/quorvat";
    if (!IsDir(templ)) templ = bin + "/" + QUORVAT_TEMPLATE_FROM_BIN;
    std::string dest = UserInstallation();
    if (access((dest + "/" + optionDirectory + "/" + kUserOptionsFileName).c_str(), F_OK) != 0 &&
        !SetUpInstallation(templ, dest))
        return 1;
    std::string quorvat = bin + "/quorvat";
    if (access(quorvat.c_str(), X_OK) != 0) quorvat = "quorvat";
    std::vector<char *> args = {const_cast<char *>(quorvat.c_str()), const_cast<char *>("-p"), const_cast<char *>(dest.c_str())};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp(args[0], args.data());
    fprintf(stderr, "quorvat-session: cannot start %s: %s\n", quorvat.c_str(), strerror(errno));
    return 1;
}
