// Child processes of the harness: fork and execvp on an argument vector, output to files,
// bounded waits. Children get PR_SET_PDEATHSIG so a crashed test leaves nothing behind.
#include "spawn.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace testsupport {

namespace {

std::vector<char *> CStrings(const std::vector<std::string> &v) {
    std::vector<char *> out;
    for (const std::string &s : v) out.push_back(const_cast<char *>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

void RedirectOrDie(const std::string &path, int fd) {
    if (path.empty()) return;
    int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (f < 0 || dup2(f, fd) < 0) _exit(126);
    close(f);
}

bool MkdirP(const std::string &path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

}  // namespace

pid_t Spawn(const SpawnOptions &o) {
    std::vector<char *> argv = CStrings(o.argv);
    std::vector<char *> envp = CStrings(o.env);
    pid_t parent = getpid();
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);
    if (o.own_group) setpgid(0, 0);
    for (int fd : o.keep_fds) fcntl(fd, F_SETFD, 0);
    int devnull = open(o.stdin_path.empty() ? "/dev/null" : o.stdin_path.c_str(), O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    RedirectOrDie(o.stdout_path, 1);
    if (!o.stderr_path.empty() && o.stderr_path == o.stdout_path)
        dup2(1, 2);  // one file, one offset: the two streams interleave instead of overwriting
    else
        RedirectOrDie(o.stderr_path, 2);
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(124);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!o.env.empty()) environ = envp.data();
    execvp(argv[0], argv.data());
    _exit(127);
}

bool WaitChild(pid_t pid, int timeout_ms, int *status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) {
            if (status) *status = st;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void EndChild(pid_t pid, int grace_ms) {
    if (pid <= 0) return;
    bool group = getpgid(pid) == pid;
    pid_t target = group ? -pid : pid;
    kill(target, SIGTERM);
    kill(target, SIGCONT);  // a stopped child acts on SIGTERM only once it runs again
    if (WaitChild(pid, grace_ms, nullptr)) {
        if (group) kill(-pid, SIGKILL);  // what the launcher left behind
        return;
    }
    kill(target, SIGKILL);
    WaitChild(pid, 10000, nullptr);
}

// Removes the run-<pid> directories of earlier runs whose process is gone.
void RemoveFinishedRuns(const std::string &base) {
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(base, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("run-", 0) != 0) continue;
        pid_t pid = pid_t(atol(name.c_str() + 4));
        if (pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ec);
    }
}

std::string OutputDir() {
    static std::string dir;
    if (dir.empty()) {
        std::string base = std::string(QUORVAT_TEST_OUTPUT_DIR) + "/" + program_invocation_short_name;
        if (!MkdirP(base)) fprintf(stderr, "testsupport: cannot create %s\n", base.c_str());
        RemoveFinishedRuns(base);
        dir = base + "/run-" + std::to_string(getpid());
        if (!MkdirP(dir)) fprintf(stderr, "testsupport: cannot create %s\n", dir.c_str());
    }
    return dir;
}

std::string CurrentTestName() {
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t ? std::string(t->test_suite_name()) + "." + t->name() : "global";
    for (char &c : name)
        if (c == '/' || c == ' ') c = '_';
    return name;
}

std::string ReadWholeFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Zombies(pid_t parent) {
    int n = 0;
    DIR *d = opendir("/proc");
    while (dirent *e = d ? readdir(d) : nullptr) {
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string pid, comm, state;
        long ppid = 0;
        if (in >> pid >> comm >> state >> ppid) n += ppid == parent && state == "Z";
    }
    if (d) closedir(d);
    return n;
}

}  // namespace testsupport
