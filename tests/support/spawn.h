// Internal to the harness: starting and ending child processes (Xvfb, twm, quorvat) without a
// shell. Not part of the API that tests use; see xserver.h, wm.h and runner.h.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct SpawnOptions {
    std::vector<std::string> argv;          // argv[0] is looked up on PATH
    std::vector<std::string> env;           // full environment, "NAME=value"; empty: inherit
    std::string cwd;                        // empty: inherit
    std::string stdout_path, stderr_path;   // empty: inherit the test's
    std::string stdin_path;                 // empty: /dev/null
    std::vector<int> keep_fds;              // descriptors the child keeps (all others close on exec)
    bool own_group = false;                 // a process group of its own, ended as a whole
};

// Forks and execs; the child dies with the test binary (PR_SET_PDEATHSIG). Returns the pid, or -1.
pid_t Spawn(const SpawnOptions &options);
// Waits up to timeout_ms for the child to end; true and *status (waitpid form) if it ended.
bool WaitChild(pid_t pid, int timeout_ms, int *status);
// SIGTERM, then SIGKILL after grace_ms; always reaps. A child started with own_group is ended
// with its whole group (a launcher such as dbus-run-session and what it started).
void EndChild(pid_t pid, int grace_ms = 2000);
// This run's directory for files a person may want to read: QUORVAT_TEST_OUTPUT_DIR/<binary>/
// run-<pid>, created on first use; directories of finished earlier runs are removed then.
std::string OutputDir();
// "Suite.Test" of the running test, or "global" outside a test; safe for file names.
std::string CurrentTestName();
std::string ReadWholeFile(const std::string &path);
// Children of `parent` that have ended but were not collected (read from /proc).
int Zombies(pid_t parent);

}  // namespace testsupport
