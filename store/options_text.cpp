// NAME=VALUE words for the preferences; the table kNumbers gives the numeric ones with their
// ranges, kFlags the behaviour flags. download_offer reads the inverse of its stored flag, so
// that 1 means the offer is made, as without any flag.
#include "store/options_text.h"

#include <cstring>

#include "core/strutil.h"
#include "store/options_file.h"

namespace {

struct NumberOption {
    const char *name;
    int32_t QuorvatUserOptions::*field;
    long lo, hi;
};

const NumberOption kNumbers[] = {
    {"button", &QuorvatUserOptions::button, 1, 5},
    {"sensitivity", &QuorvatUserOptions::sensitivity, 0, 100000},
    {"tolerance", &QuorvatUserOptions::tolerance, 2, 4},
    {"splash", &QuorvatUserOptions::splash, 0, 1},
    {"showactions", &QuorvatUserOptions::showactions, 0, 1},
};

struct FlagOption {
    const char *name;
    int32_t flag;
    bool inverted;
};

const FlagOption kFlags[] = {
    {"xtest", BehaveXTest, false},
    {"lock_keys", BehaveLockKeys, false},
    {"default_fallback", BehaveDefaultFallback, false},
    {"download_offer", BehaveNoDownloadOffer, true},
    {"feedback", BehaveFeedback, false},
    {"hold_to_pass", BehaveHoldToPass, false},
    {"click_menus", BehaveClickMenus, false},
    {"guide", BehaveGuide, false},
};

bool ParseLong(const std::string &s, long *v) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long n = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        n = n * 10 + (s[i] - '0');
    }
    *v = s[0] == '-' ? -n : n;
    return true;
}

template <size_t N>
bool SetCommand(XChar (&field)[N], const std::string &value, const std::string &name, std::string *error) {
    if (value.size() >= N || value.find('\0') != std::string::npos) {
        *error = name + " takes at most " + std::to_string(N - 1) + " bytes";
        return false;
    }
    FieldCopy(field, value.c_str());
    return true;
}

}  // namespace

bool PreferenceRange(const std::string &name, long *lo, long *hi) {
    for (const NumberOption &n : kNumbers) {
        if (name != n.name) continue;
        *lo = n.lo, *hi = n.hi;
        return true;
    }
    return false;
}

std::string OptionsAsLines(const QuorvatUserOptions *opts) {
    std::string out;
    for (const NumberOption &n : kNumbers) out += std::string(n.name) + "=" + std::to_string(opts->*n.field) + "\n";
    out += std::string("browser=") + opts->urlcmd + "\n";
    out += std::string("sound=") + opts->sndcmd + "\n";
    for (const FlagOption &f : kFlags)
        out += std::string(f.name) + "=" + ((HasBehaviour(opts, f.flag) != 0) != f.inverted ? "1" : "0") + "\n";
    return out;
}

bool SetOptionWord(QuorvatUserOptions *opts, const std::string &word, std::string *error) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
        *error = "'" + word + "' is not NAME=VALUE";
        return false;
    }
    std::string name = word.substr(0, eq), value = word.substr(eq + 1);
    if (name == "browser") return SetCommand(opts->urlcmd, value, name, error);
    if (name == "sound") return SetCommand(opts->sndcmd, value, name, error);
    long v = 0;
    for (const NumberOption &n : kNumbers) {
        if (name != n.name) continue;
        if (!ParseLong(value, &v) || v < n.lo || v > n.hi) {
            *error = name + " takes a number from " + std::to_string(n.lo) + " to " + std::to_string(n.hi);
            return false;
        }
        opts->*n.field = int32_t(v);
        return true;
    }
    for (const FlagOption &f : kFlags) {
        if (name != f.name) continue;
        if (value != "0" && value != "1") {
            *error = name + " takes 0 or 1";
            return false;
        }
        SetBehaviour(opts, f.flag, (value == "1") != f.inverted);
        return true;
    }
    *error = "unknown preference '" + name + "'";
    return false;
}
