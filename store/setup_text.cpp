// Writing the setup text: one block per file, one line per field, every field of every record,
// so that importing the text gives back the same bytes. Start at ExportSetup.
#include "store/setup_text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "store/atomic_file.h"
#include "store/examples_file.h"
#include "store/file_names.h"
#include "store/options_file.h"
#include "store/plugin_file.h"
#include "store/symbol_file.h"
#include "store/transaction.h"

namespace {

const char *const kCmdTypeNames[CmdLast] = {"HotKey", "Menu", "Text", "Sound", "Run", "Internet"};

// Key names of the standard keyboard map (evdev key codes, US layout), for the comment beside a
// key's numbers; the numbers are what counts.
const char *const kKeyNames[] = {
    "Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "minus", "equal", "BackSpace", "Tab",
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "bracketleft", "bracketright", "Return",
    "Control_L", "a", "s", "d", "f", "g", "h", "j", "k", "l", "semicolon", "apostrophe", "grave",
    "Shift_L", "backslash", "z", "x", "c", "v", "b", "n", "m", "comma", "period", "slash", "Shift_R",
    "KP_Multiply", "Alt_L", "space", "Caps_Lock", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "Num_Lock", "Scroll_Lock", "KP_Home", "KP_Up", "KP_Prior", "KP_Subtract", "KP_Left",
    "KP_Begin", "KP_Right", "KP_Add", "KP_End", "KP_Down", "KP_Next", "KP_Insert", "KP_Delete",
    "ISO_Level3_Shift", nullptr, "less", "F11", "F12", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, "KP_Enter", "Control_R", "KP_Divide", "Print", "Alt_R", "Linefeed", "Home", "Up",
    "Prior", "Left", "Right", "End", "Down", "Next", "Insert", "Delete"};
constexpr unsigned kFirstNamedKey = 9;

void Line(std::string *out, int indent, const std::string &text) {
    out->append(size_t(indent) * 2, ' ');
    *out += text;
    *out += '\n';
}

std::string Quoted(const char *field, size_t size) { return QuoteSetupText(field, strnlen(field, size)); }

// A reserved byte field: its bytes up to the last non-zero one (the rest are zeros).
std::string RawField(const char *field, size_t size) {
    while (size && field[size - 1] == 0) --size;
    return QuoteSetupText(field, size);
}

void AppendSymbolFields(std::string *out, int indent, const QuorvatSymbol *sym) {
    Line(out, indent, "name " + Quoted(sym->name, sizeof sym->name));
    Line(out, indent, "npoints " + std::to_string(sym->npoints));
    for (int i = 0; i < kSymbolPoints; ++i) {
        bool used = i >= 1 && i <= sym->npoints;
        if (used || sym->x[i] || sym->y[i])
            Line(out, indent, "point " + std::to_string(i) + " " + std::to_string(sym->x[i]) + " " + std::to_string(sym->y[i]));
    }
    for (int row = 0; row < kIconRows; ++row) {
        std::string bits(32, '.');
        for (int x = 0; x < 32; ++x)
            if (sym->icon[row] & (uint32_t(1) << x)) bits[size_t(x)] = 'X';
        Line(out, indent, "icon " + bits);
    }
    Line(out, indent, "spare " + std::to_string(sym->spare));
}

void AppendCmdText(std::string *out, const QuorvatCmd *cmd) {
    std::string type = cmd->type < CmdLast ? kCmdTypeNames[cmd->type] : std::to_string(cmd->type);
    Line(out, 2, "command " + type);
    if (cmd->text) Line(out, 3, "text " + QuoteSetupText(cmd->text, std::strlen(cmd->text)));
    Line(out, 3, "checked " + std::to_string(cmd->checked));
    Line(out, 3, "nkeys " + std::to_string(cmd->nkeys));
    for (int i = 0; i < kMaxKeys; ++i) {
        if (i >= cmd->nkeys && !cmd->keycode[i] && !cmd->keystate[i]) continue;
        std::string key = "key " + std::to_string(i) + " " + std::to_string(cmd->keycode[i]) + " " + std::to_string(cmd->keystate[i]);
        // A hot key's text already names its keys; a US keyboard's name beside them would
        // contradict it on any other layout, where import gives the text this keyboard's codes.
        bool named = cmd->type == CmdHotKey && cmd->text && cmd->text[0];
        std::string readable = named ? "" : SetupKeyComment(cmd->keycode[i], cmd->keystate[i]);
        Line(out, 3, readable.empty() ? key : key + "  # " + readable);
    }
    std::string buttons = "buttons";
    for (uint8_t b : cmd->buttons) buttons += " " + std::to_string(b);
    Line(out, 3, buttons);
    Line(out, 3, "flag " + std::to_string(cmd->flag));
    Line(out, 3, "spare " + std::to_string(cmd->spare));
    Line(out, 2, "end");
}

std::string BehaviourComment(const QuorvatUserOptions *opts) {
    if (opts->temp1 != kBehaviourTag) return "";
    struct Flag {
        int32_t bit;
        const char *name;
    };
    const Flag flags[] = {{BehaveXTest, "xtest"},
                          {BehaveLockKeys, "lock_keys"},
                          {BehaveDefaultFallback, "default_fallback"},
                          {BehaveNoDownloadOffer, "no_download_offer"},
                          {BehaveFeedback, "feedback"},
                          {BehaveHoldToPass, "hold_to_pass"},
                          {BehaveClickMenus, "click_menus"},
                          {BehaveGuide, "guide"}};
    std::string names;
    for (const Flag &f : flags)
        if (opts->temp2 & f.bit) names += std::string(" ") + f.name;
    return "  # behaviour flags:" + (names.empty() ? std::string(" none") : names);
}

bool ReadWhole(const std::string &path, size_t limit, std::vector<uint8_t> *bytes) {
    return ReadFilePrefix(path, limit, bytes);
}

bool EndsWith(const std::string &s, const char *tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether a file the store cannot read is one of ours gone bad, or something else that lives in
// the directory (a .keep of an older template, a note, a sub-directory): ours start with the
// directory's header, and an empty one still carries our file name.
bool LooksOurs(const std::string &path, const std::string &name, const char *header, const char *ext) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::vector<uint8_t> head;
    if (!ReadFilePrefix(path, 13, &head)) return true;  // unreadable: say so, do not guess
    if (head.empty()) return EndsWith(name, ext) && name[0] != '.';
    return std::memcmp(head.data(), header, head.size()) == 0;
}

void LeaveOut(std::vector<SetupProblem> *skipped, const std::string &dir, const char *sub, const std::string &name,
              const char *header, const char *ext, const char *what) {
    std::string rel = std::string(sub) + "/" + name;
    if (LooksOurs(dir + "/" + rel, name, header, ext))
        skipped->push_back({rel, std::string("not a readable ") + what, false});
    else
        skipped->push_back({rel, "not a Quorvat file", true});
}

// The plain files of dir/sub in name order; a missing directory gives none.
std::vector<std::string> SortedEntries(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (!SkipStoreEntry(e->d_name)) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The examples of the directory's library; a damaged file is left out with its reason.
ExampleSet ExportedExamples(const std::string &dir, std::vector<SetupProblem> *skipped) {
    ExampleSet set;
    std::string path = dir + "/" + symbolDirectory + "/" + kExamplesFileName;
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(path, kMaxExamplesFileBytes, &bytes)) return set;
    std::string fault = ParseExamplesFile(bytes.data(), bytes.size(), &set);
    if (!fault.empty()) {
        skipped->push_back({std::string(symbolDirectory) + "/" + kExamplesFileName, "not a readable examples file (" + fault + ")", false});
        set.clear();
    }
    return set;
}

void ExportSymbols(const std::string &dir, std::string *out, std::vector<SetupProblem> *skipped) {
    ExampleSet examples = ExportedExamples(dir, skipped);
    for (const std::string &name : SortedEntries(dir + "/" + symbolDirectory)) {
        if (name == kExamplesFileName) continue;
        std::vector<uint8_t> bytes;
        QuorvatSymbol *sym = nullptr;
        if (ReadWhole(dir + "/" + symbolDirectory + "/" + name, kSymbolFileBytes, &bytes))
            sym = ParseSymbolFile(bytes.data(), bytes.size());
        if (!sym) {
            LeaveOut(skipped, dir, symbolDirectory, name, QuorvatSymbolFileHeaderString, QuorvatSymbolFileExt, "symbol file");
            continue;
        }
        auto held = examples.find(sym->name);
        AppendSymbolText(out, name, sym, held == examples.end() ? nullptr : &held->second);
        delete sym;
    }
}

void FreePlugin(QuorvatPlugin *pin) {
    FreePluginActions(pin);
    delete pin;
}

void ExportPlugins(const std::string &dir, std::string *out, std::vector<SetupProblem> *skipped) {
    for (const std::string &name : SortedEntries(dir + "/" + pluginDirectory)) {
        std::vector<uint8_t> bytes;
        QuorvatPlugin *pin = new QuorvatPlugin{};
        bool ok = ReadWhole(dir + "/" + pluginDirectory + "/" + name, kMaxPluginFileBytes, &bytes) &&
                  ParsePluginActions(bytes.data(), bytes.size(), pin, false);
        if (ok)
            AppendPluginText(out, name, pin);
        else
            LeaveOut(skipped, dir, pluginDirectory, name, QuorvatPluginFileHeaderString, QuorvatPluginFileExt, "plugin file");
        FreePlugin(pin);
    }
}

void ExportOptions(const std::string &dir, std::string *out, std::vector<SetupProblem> *skipped) {
    for (const std::string &name : SortedEntries(dir + "/" + optionDirectory)) {
        std::vector<uint8_t> bytes;
        QuorvatUserOptions opts{};
        if (ReadWhole(dir + "/" + optionDirectory + "/" + name, kOptionFileBytes, &bytes) &&
            ParseUserOptions(bytes.data(), bytes.size(), &opts))
            AppendOptionsText(out, name, &opts);
        else
            LeaveOut(skipped, dir, optionDirectory, name, QuorvatOptionFileHeaderString, ".user", "options file");
    }
}

}  // namespace

std::string QuoteSetupText(const char *bytes, size_t n) {
    std::string out = "\"";
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string SetupKeyComment(unsigned keycode, unsigned keystate) {
    size_t index = keycode - kFirstNamedKey;
    if (keycode < kFirstNamedKey || index >= std::size(kKeyNames) || !kKeyNames[index]) return "";
    // The labels and their order of the readable key strokes the action editor shows.
    const struct {
        unsigned mask;
        const char *label;
    } labels[] = {{4, "Control-"}, {16, "Mod2-"}, {32, "Mod3-"}, {64, "Mod4-"}, {128, "Mod5-"}, {8, "Alt-"}, {1, "Shift-"}};
    std::string out;
    for (const auto &l : labels)
        if (keystate & l.mask) out += l.label;
    return out + kKeyNames[index];
}

std::string SetupTextPreamble() {
    return "# Quorvat setup: the symbols, plugins and options of one installation directory.\n"
           "# quorvat-tool import writes it back; quorvat-tool(1) describes every line.\n" +
           std::string(kSetupTextHeader) + " " + std::to_string(kSetupTextVersion) + "\n";
}

void AppendSymbolText(std::string *out, const std::string &file, const QuorvatSymbol *sym,
                      const std::vector<StrokeExample> *examples) {
    *out += '\n';
    Line(out, 0, "symbol " + QuoteSetupText(file.data(), file.size()));
    AppendSymbolFields(out, 1, sym);
    if (examples) {
        for (const StrokeExample &e : *examples) {
            std::string line = "example";
            for (size_t i = 0; i < e.x.size() && i < e.y.size(); ++i)
                line += " " + std::to_string(e.x[i]) + " " + std::to_string(e.y[i]);
            Line(out, 1, line);
        }
    }
    Line(out, 0, "end");
}

void AppendPluginText(std::string *out, const std::string &file, const QuorvatPlugin *pin) {
    *out += '\n';
    Line(out, 0, "plugin " + QuoteSetupText(file.data(), file.size()));
    Line(out, 1, "appname " + Quoted(pin->appname, sizeof pin->appname));
    Line(out, 1, "classname " + Quoted(pin->classname, sizeof pin->classname));
    Line(out, 1, "spare1 " + std::to_string(pin->spare1));
    Line(out, 1, "spare2 " + std::to_string(pin->spare2));
    Line(out, 1, "spare3 " + std::to_string(pin->spare3));
    Line(out, 1, "spare4 " + std::to_string(pin->spare4));
    for (int i = 0; i < kPluginChars; ++i)
        if (RawField(pin->chars[i], kNameSize) != "\"\"")
            Line(out, 1, "chars " + std::to_string(i + 1) + " " + RawField(pin->chars[i], kNameSize));
    for (int i = 0; i < pin->nactions; ++i) {
        const QuorvatAction *act = pin->actions[i];
        Line(out, 1, "action " + Quoted(act->name, sizeof act->name));
        Line(out, 2, "spare " + std::to_string(act->spare));
        Line(out, 2, "symbol");
        AppendSymbolFields(out, 3, &act->sym);
        Line(out, 2, "end");
        for (uint32_t j = 0; j < act->ncmds; ++j) AppendCmdText(out, act->cmds[j]);
        Line(out, 1, "end");
    }
    Line(out, 0, "end");
}

void AppendOptionsText(std::string *out, const std::string &file, const QuorvatUserOptions *opts) {
    *out += '\n';
    Line(out, 0, "options " + QuoteSetupText(file.data(), file.size()));
    Line(out, 1, "button " + std::to_string(opts->button));
    Line(out, 1, "sensitivity " + std::to_string(opts->sensitivity));
    Line(out, 1, "tolerance " + std::to_string(opts->tolerance));
    Line(out, 1, "splash " + std::to_string(opts->splash));
    Line(out, 1, "showactions " + std::to_string(opts->showactions));
    Line(out, 1, "temp1 " + std::to_string(opts->temp1));
    Line(out, 1, "temp2 " + std::to_string(opts->temp2) + BehaviourComment(opts));
    Line(out, 1, "temp3 " + std::to_string(opts->temp3));
    Line(out, 1, "temp4 " + std::to_string(opts->temp4));
    Line(out, 1, "urlcmd " + Quoted(opts->urlcmd, sizeof opts->urlcmd));
    Line(out, 1, "sndcmd " + Quoted(opts->sndcmd, sizeof opts->sndcmd));
    Line(out, 1, "charspare2 " + RawField(opts->charspare2, sizeof opts->charspare2));
    Line(out, 0, "end");
}

std::string ExportSetup(const std::string &dir, std::vector<SetupProblem> *skipped) {
    std::string out = SetupTextPreamble();
    ExportSymbols(dir, &out, skipped);
    ExportPlugins(dir, &out, skipped);
    ExportOptions(dir, &out, skipped);
    return out;
}

bool WriteSetupFiles(const std::string &dir, const std::vector<SetupFile> &files, std::string *error,
                     const std::vector<std::string> &remove) {
    std::vector<StoreChange> changes;
    for (const SetupFile &f : files) changes.push_back({f.dir, f.name, false, f.bytes});
    for (const std::string &rel : remove) {
        size_t slash = rel.find('/');
        changes.push_back({rel.substr(0, slash), rel.substr(slash + 1), true, {}});
    }
    return CommitStoreChanges(dir, changes, error);
}

std::vector<std::string> FilesBesideSetup(const std::string &dir, const std::vector<SetupFile> &files,
                                          std::vector<std::string> *foreign) {
    std::set<std::string> held;
    for (const SetupFile &f : files) held.insert(f.dir + "/" + f.name);
    const struct {
        const char *sub, *header, *ext;
    } dirs[] = {{symbolDirectory, QuorvatSymbolFileHeaderString, QuorvatSymbolFileExt},
                {pluginDirectory, QuorvatPluginFileHeaderString, QuorvatPluginFileExt},
                {optionDirectory, QuorvatOptionFileHeaderString, ".user"}};
    std::vector<std::string> beside;
    for (const auto &d : dirs) {
        for (const std::string &name : SortedEntries(dir + "/" + d.sub)) {
            std::string rel = std::string(d.sub) + "/" + name;
            if (held.count(rel)) continue;
            bool examples = d.sub == symbolDirectory && name == kExamplesFileName;  // the library's own file
            if (examples || LooksOurs(dir + "/" + rel, name, d.header, d.ext)) beside.push_back(rel);
            else foreign->push_back(rel);
        }
    }
    return beside;
}
