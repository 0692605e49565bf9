// Starting outside programs: the sound player, the browser and the programs of Run commands.
// Everything goes through StartChild (posix_spawnp on a word vector, fork and execvp when that
// fails); the SIGCHLD reaper collects the children, which the program otherwise never waits for.
#include "exec/launch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/state.h"

namespace {

// A preferences field read from a file need not hold its terminator.
template <size_t N>
std::string FieldText(const XChar (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

bool IsBlank(XChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void ReapChildren(int) {
    int saved = errno;
    int status;
    while (waitpid(-1, &status, WNOHANG) > 0) {
    }
    errno = saved;
}

// Every descriptor above 2, whoever opened it: ours, and those we inherited ourselves.
void CloseInheritedDescriptors() {
    if (close_range(3, ~0U, 0) == 0) return;
    struct rlimit rl;
    rlim_t top = getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY ? rl.rlim_cur : 65536;
    for (rlim_t fd = 3; fd < top && fd < 1048576; ++fd) close(int(fd));
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecInChild(char *const argv[], const char *failmsg) {
    CloseInheritedDescriptors();
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (argv[0]) execvp(argv[0], argv);
    else errno = ENOENT;
    const char *reason = strerror(errno);
    const char *parts[] = {failmsg, ": ", reason, "\n"};
    for (const char *p : parts)
        if (write(STDERR_FILENO, p, strlen(p)) < 0) break;
    _exit(255);
}

// The quick way: no copy of our page tables, the same child as ExecInChild's when the program
// starts. 0 when it does not (no such program, no shebang line, ...): the caller forks instead,
// so the child reports the failure, or execvp hands a script without shebang to the shell.
pid_t SpawnChild(char *const argv[]) {
    if (!argv[0]) return 0;
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&fa) != 0) return 0;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return 0;
    }
    // Every signal back to its default, the C library's own two as well: sigfillset leaves those
    // out, and posix_spawn then starts the child with them ignored.
    sigset_t all, none;
    memset(&all, 0xff, sizeof all);
    sigemptyset(&none);
    pid_t pid = 0;
    if (posix_spawn_file_actions_addclosefrom_np(&fa, 3) == 0 && posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
        posix_spawnattr_setsigmask(&attr, &none) == 0 &&
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0 &&
        posix_spawnp(&pid, argv[0], &fa, &attr, argv, environ) != 0)
        pid = 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

}  // namespace

int ParseArgs(const XChar *line, std::vector<std::string> *args) {
    args->clear();
    for (const XChar *p = line ? line : ""; *p;) {
        while (*p && IsBlank(*p)) ++p;
        const XChar *start = p;
        while (*p && !IsBlank(*p)) ++p;
        if (p > start) args->emplace_back(start, p);
    }
    return int(args->size());
}

std::vector<std::string> CommandWords(const std::string &cmdline, const std::string &subst) {
    std::vector<std::string> words;
    ParseArgs(cmdline.c_str(), &words);
    for (std::string &w : words) {
        size_t at = w.find("%s");
        if (at == std::string::npos) continue;
        w.replace(at, 2, subst);
        break;
    }
    return words;
}

pid_t StartChild(const std::vector<std::string> &words, const char *failmsg) {
    std::vector<char *> argv;
    for (const std::string &w : words) argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    if (pid_t spawned = SpawnChild(argv.data())) return spawned;
    pid_t pid = fork();
    if (pid == 0) ExecInChild(argv.data(), failmsg);
    return pid < 0 ? 0 : pid;
}

void InstallChildReaper() {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = ReapChildren;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, nullptr);
    ReapChildren(0);  // children that ended before the handler was there
}

int PlaySoundFile(const XChar *name) {
    if (!user) return 0;
    std::string file = name ? name : "";
    // A name that begins with "-" would reach the player as an option, not as a file.
    if (!file.empty() && file[0] == '-') file = "./" + file;
    std::vector<std::string> words = CommandWords(FieldText(user->sndcmd), file);
    // An empty sound command means that this machine has no player: sounds stay silent.
    if (words.empty()) return 0;
    return StartChild(words, "Error in Sound Command");
}

int LaunchBrowserURL(const XChar *cmdurl) {
    if (!user) return 0;
    std::string address = cmdurl ? cmdurl : "";
    if (address.find(':') == std::string::npos) address = "http://" + address;
    return StartChild(CommandWords(FieldText(user->urlcmd), address), "Error in Website Command");
}

int LaunchQuorvatFileURL(const XChar *path) {
    std::string address = "file:" + QuorvatPath + "/" + (path ? path : "");
    return LaunchBrowserURL(address.c_str());
}
