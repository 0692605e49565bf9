// Keyboard layouts loaded on the private server as a user's desktop loads them: setxkbmap prints
// the keymap of a layout (from the server's own rules) and xkbcomp compiles it onto the server.
//
//   LoadXkbLayout("fr")   the French layout; "us" brings back the server's first one.
//                         True when both programs succeeded.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/spawn.h"
#include "support/xserver.h"

inline bool LoadXkbLayout(const std::string &layout) {
    char path[] = "/tmp/quorvat-keymap-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    close(fd);
    auto run = [](testsupport::SpawnOptions so) {
        pid_t pid = testsupport::Spawn(so);
        int status = -1;
        return pid > 0 && testsupport::WaitChild(pid, 20000, &status) && status == 0;
    };
    testsupport::SpawnOptions print;
    print.argv = {"setxkbmap", "-display", TestDisplayName(), "-layout", layout, "-option", "", "-print"};
    print.stdout_path = path;
    testsupport::SpawnOptions compile;
    compile.argv = {"xkbcomp", "-w", "0", path, TestDisplayName()};
    bool ok = run(print) && run(compile);
    unlink(path);
    return ok;
}
