// A stand-in for the browser, the sound player and Run programs: a tiny script in a temporary
// directory that appends its arguments, one invocation a line, to a log file.
//   Recorder rec;  user->urlcmd = rec.Command("web %s");  ...  rec.Invocations()
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class Recorder {
public:
    Recorder() {
        char tmpl[] = "/tmp/quorvat-rec-XXXXXX";
        dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
        script_ = dir_ + "/rec";
        log_ = dir_ + "/log";
        std::ofstream s(script_);
        // One printf per invocation keeps concurrent appends whole.
        s << "#!/bin/sh\nsep=$(printf '\\037')\nline=\nfor a in \"$@\"; do line=\"$line$sep$a\"; done\n"
          << "printf '%s\\n' \"$line\" >> '" << log_ << "'\n";
        s.close();
        chmod(script_.c_str(), 0755);
    }
    ~Recorder() {
        unlink(log_.c_str());
        unlink(script_.c_str());
        rmdir(dir_.c_str());
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    const std::string &dir() const { return dir_; }
    const std::string &script() const { return script_; }
    // A command line that runs the recorder with `rest` as its words.
    std::string Command(const std::string &rest) const { return script_ + " " + rest; }
    // The argument vectors received so far (without the script's own name), oldest first.
    std::vector<std::vector<std::string>> Invocations() const {
        std::vector<std::vector<std::string>> all;
        std::ifstream in(log_);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> args;
            std::stringstream ss(line);
            std::string word;
            std::getline(ss, word, '\037');  // the empty field before the first separator
            while (std::getline(ss, word, '\037')) args.push_back(word);
            all.push_back(args);
        }
        return all;
    }
    void Clear() const { unlink(log_.c_str()); }

private:
    std::string dir_, script_, log_;
};
