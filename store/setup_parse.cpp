// Reading the setup text back into file images. Each line is split into words and quoted texts,
// then handled by the block it stands in (file, action, action symbol, command); every fault is
// recorded with its line and parsing goes on. Values are held to what the program uses (the
// preferences' ranges, key codes an X server has, symbols saved under their own name), as the
// preferences dialog and quorvat-tool options hold them. Start at ParseSetupText.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "core/strutil.h"
#include "store/examples_file.h"
#include "store/file_names.h"
#include "store/hotkey_fit.h"
#include "store/options_file.h"
#include "store/options_text.h"
#include "store/plugin_file.h"
#include "store/setup_text.h"
#include "store/symbol_file.h"

namespace {

struct Token {
    std::string text;
    bool quoted;
};

enum Block { InTop, InSymbolFile, InPlugin, InAction, InActionSymbol, InCommand, InOptions };

struct Parser {
    std::vector<SetupFile> *files;
    std::vector<SetupError> *errors;
    const KeyboardMap *keys;  // null: no display, hot keys keep the key records the text gives
    bool keyLines = false;    // the open command has an nkeys or key line
    int line = 0;
    bool sawHeader = false;
    std::vector<std::pair<Block, int>> stack;  // open blocks and their first lines
    std::set<std::string> names;               // "dir/name" of every file so far
    SetupFile current;                         // the file being read
    bool currentFaulty = false;
    QuorvatSymbol sym{};
    QuorvatUserOptions opts{};
    std::unique_ptr<QuorvatPlugin> plugin;
    std::vector<std::unique_ptr<QuorvatAction>> actions;
    std::vector<std::unique_ptr<QuorvatCmd>> cmds;
    std::vector<std::unique_ptr<std::string>> texts;
    int iconRow = 0;
    std::vector<StrokeExample> symExamples;  // of the symbol file being read
    ExampleSet examples;                     // of every symbol file read
    int fileLine = 0;           // the line that opened the current file block
    int keyLine[kMaxKeys]{};    // the line of each key of the open command, 0 when not given
    std::map<std::string, std::string> classes;  // class name -> the plugin file holding it
};

void Fail(Parser *p, const std::string &message) {
    p->errors->push_back({p->line, message});
    p->currentFaulty = true;
}

bool HexDigit(char c, int *v) {
    if (c >= '0' && c <= '9') *v = c - '0';
    else if (c >= 'a' && c <= 'f') *v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') *v = c - 'A' + 10;
    else return false;
    return true;
}

// One escape after a backslash at s[*i]; false on an unknown or cut escape.
bool Unescape(const std::string &s, size_t *i, std::string *out) {
    char c = s[*i];
    int hi = 0, lo = 0;
    switch (c) {
    case 'n': *out += '\n'; return true;
    case 't': *out += '\t'; return true;
    case 'r': *out += '\r'; return true;
    case '\\': case '"': *out += c; return true;
    case 'x':
        if (*i + 2 >= s.size() || !HexDigit(s[*i + 1], &hi) || !HexDigit(s[*i + 2], &lo)) return false;
        *out += char(hi * 16 + lo);
        *i += 2;
        return true;
    default: return false;
    }
}

// Splits a line into words and quoted texts; '#' outside quotes starts a comment.
bool Tokenize(Parser *p, const std::string &s, std::vector<Token> *tokens) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        if (c == '#') break;
        if (c != '"') {
            size_t start = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '#' && s[i] != '"') ++i;
            tokens->push_back({s.substr(start, i - start), false});
            continue;
        }
        std::string text;
        for (++i;; ++i) {
            if (i >= s.size()) {
                Fail(p, "text without its closing quote");
                return false;
            }
            if (s[i] == '"') break;
            if (s[i] != '\\') { text += s[i]; continue; }
            ++i;
            if (i >= s.size() || !Unescape(s, &i, &text)) {
                Fail(p, "unknown escape in text (use \\\\, \\\", \\n, \\t, \\r or \\xHH)");
                return false;
            }
        }
        ++i;
        tokens->push_back({text, true});
    }
    return true;
}

// A decimal or 0x-hexadecimal integer within [lo, hi].
bool Number(Parser *p, const Token &t, long long lo, long long hi, long long *v) {
    const std::string &s = t.text;
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    int base = s.compare(i, 2, "0x") == 0 ? 16 : 10;
    if (base == 16) i += 2;
    bool ok = !t.quoted && i < s.size();
    long long n = 0;
    for (; ok && i < s.size(); ++i) {
        int d = 0;
        ok = HexDigit(s[i], &d) && d < base && n < (1LL << 40);
        n = n * base + d;
    }
    if (!ok) {
        Fail(p, "'" + s + "' is not a number");
        return false;
    }
    if (s[0] == '-') n = -n;
    if (n < lo || n > hi) {
        Fail(p, s + " is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return false;
    }
    *v = n;
    return true;
}

bool Arity(Parser *p, const std::vector<Token> &t, size_t n) {
    if (t.size() == n + 1) return true;
    Fail(p, "'" + t[0].text + "' takes " + std::to_string(n) + (n == 1 ? " value" : " values"));
    return false;
}

template <typename T>
void SetNumber(Parser *p, const std::vector<Token> &t, long long lo, long long hi, T *field) {
    long long v;
    if (Arity(p, t, 1) && Number(p, t[1], lo, hi, &v)) *field = T(v);
}

bool Quoted(Parser *p, const std::vector<Token> &t) {
    if (!Arity(p, t, 1)) return false;
    if (t[1].quoted) return true;
    Fail(p, "'" + t[0].text + "' takes a quoted text");
    return false;
}

// A zero-terminated text field of `size` bytes: at most size - 1 bytes, none of them zero.
void SetText(Parser *p, const std::vector<Token> &t, char *field, size_t size) {
    if (!Quoted(p, t)) return;
    const std::string &s = t[1].text;
    if (s.size() >= size) return Fail(p, "text longer than " + std::to_string(size - 1) + " bytes");
    if (s.find('\0') != std::string::npos) return Fail(p, "a zero byte cannot stand in this text");
    std::memset(field, 0, size);
    std::memcpy(field, s.data(), s.size());
}

// A reserved byte field of `size` bytes: any bytes, zeros after them.
void SetRaw(Parser *p, const Token &t, char *field, size_t size) {
    if (!t.quoted) return Fail(p, "a reserved field takes a quoted text");
    if (t.text.size() > size) return Fail(p, "text longer than " + std::to_string(size) + " bytes");
    std::memset(field, 0, size);
    std::memcpy(field, t.text.data(), t.text.size());
}

void StartFile(Parser *p, const std::vector<Token> &t, const char *dir) {
    p->current = SetupFile{dir, "", {}};
    p->currentFaulty = false;
    if (!Quoted(p, t)) return;
    const std::string &name = t[1].text;
    if (name.find('\0') != std::string::npos || StoreFileName(name.c_str(), "").empty())
        return Fail(p, "'" + name + "' is not a plain file name");
    if (std::string(dir) == symbolDirectory && name == kExamplesFileName)
        return Fail(p, name + " is the name of the examples file, not of a symbol file");
    if (!p->names.insert(std::string(dir) + "/" + name).second)
        return Fail(p, std::string(dir) + "/" + name + " is given twice");
    p->current.name = name;
}

void SymbolLine(Parser *p, const std::vector<Token> &t, QuorvatSymbol *sym) {
    const std::string &k = t[0].text;
    long long i, x, y;
    if (k == "name") {
        SetText(p, t, sym->name, sizeof sym->name);
    } else if (k == "npoints") {
        SetNumber(p, t, 0, kMaxSymbolPoints, &sym->npoints);
    } else if (k == "point") {
        if (Arity(p, t, 3) && Number(p, t[1], 0, kSymbolPoints - 1, &i) && Number(p, t[2], 0, 65535, &x) &&
            Number(p, t[3], 0, 65535, &y))
            sym->x[i] = uint16_t(x), sym->y[i] = uint16_t(y);
    } else if (k == "icon") {
        if (!Arity(p, t, 1)) return;
        if (p->iconRow >= kIconRows) return Fail(p, "more than 32 icon rows");
        const std::string &row = t[1].text;
        if (row.size() != 32 || row.find_first_not_of(".X") != std::string::npos)
            return Fail(p, "an icon row is 32 characters of '.' and 'X'");
        uint32_t bits = 0;
        for (int b = 0; b < 32; ++b)
            if (row[size_t(b)] == 'X') bits |= uint32_t(1) << b;
        sym->icon[p->iconRow++] = bits;
    } else if (k == "spare") {
        SetNumber(p, t, 0, 0xffffffffLL, &sym->spare);
    } else {
        Fail(p, "unknown line '" + k + "' in a symbol");
    }
}

// example X1 Y1 X2 Y2 ...: a drawn example of the symbol, its points in screen pixels.
void ExampleLine(Parser *p, const std::vector<Token> &t) {
    size_t values = t.size() - 1;
    if (values == 0 || values % 2) return Fail(p, "'example' takes pairs of x and y");
    if (values / 2 > size_t(kMaxExamplePoints)) return Fail(p, "an example holds at most 256 points");
    if (p->symExamples.size() >= size_t(kMaxExamples)) return Fail(p, "a symbol holds at most 64 examples");
    StrokeExample e;
    for (size_t i = 1; i < t.size(); i += 2) {
        long long x, y;
        if (!Number(p, t[i], INT16_MIN, INT16_MAX, &x) || !Number(p, t[i + 1], INT16_MIN, INT16_MAX, &y)) return;
        e.x.push_back(int16_t(x));
        e.y.push_back(int16_t(y));
    }
    p->symExamples.push_back(std::move(e));
}

void CommandLine(Parser *p, const std::vector<Token> &t, QuorvatCmd *cmd) {
    const std::string &k = t[0].text;
    long long i, code, state;
    if (k == "text") {
        if (!Quoted(p, t)) return;
        if (t[1].text.find('\0') != std::string::npos) return Fail(p, "a zero byte cannot stand in a command text");
        p->texts.push_back(std::make_unique<std::string>(t[1].text));
        cmd->text = p->texts.back()->data();
    } else if (k == "checked") {
        SetNumber(p, t, 0, 255, &cmd->checked);
    } else if (k == "flag") {
        SetNumber(p, t, 0, 255, &cmd->flag);
    } else if (k == "spare") {
        SetNumber(p, t, INT32_MIN, INT32_MAX, &cmd->spare);
    } else if (k == "nkeys") {
        p->keyLines = true;
        SetNumber(p, t, 0, kMaxKeys, &cmd->nkeys);
    } else if (k == "key") {
        p->keyLines = true;
        if (Arity(p, t, 3) && Number(p, t[1], 0, kMaxKeys - 1, &i) && Number(p, t[2], 0, 65535, &code) &&
            Number(p, t[3], 0, 65535, &state)) {
            cmd->keycode[i] = uint16_t(code), cmd->keystate[i] = uint16_t(state);
            p->keyLine[i] = p->line;
        }
    } else if (k == "buttons") {
        if (!Arity(p, t, 6)) return;
        for (size_t b = 0; b < 6; ++b)
            if (Number(p, t[b + 1], 0, 255, &i)) cmd->buttons[b] = uint8_t(i);
    } else {
        Fail(p, "unknown line '" + k + "' in a command");
    }
}

bool CmdType(Parser *p, const std::vector<Token> &t, uint8_t *type) {
    const char *const names[CmdLast] = {"HotKey", "Menu", "Text", "Sound", "Run", "Internet"};
    if (!Arity(p, t, 1)) return false;
    for (int i = 0; i < CmdLast; ++i)
        if (t[1].text == names[i]) return *type = uint8_t(i), true;
    long long v;
    if (t[1].text.empty() || t[1].quoted || (t[1].text[0] < '0' || t[1].text[0] > '9')) {
        Fail(p, "unknown command type '" + t[1].text + "' (HotKey, Menu, Text, Sound, Run, Internet or a number)");
        return false;
    }
    if (!Number(p, t[1], 0, 255, &v)) return false;
    *type = uint8_t(v);
    return true;
}

void OpenCommand(Parser *p, const std::vector<Token> &t) {
    p->stack.push_back({InCommand, p->line});
    p->keyLines = false;
    std::fill(std::begin(p->keyLine), std::end(p->keyLine), 0);
    auto cmd = std::make_unique<QuorvatCmd>();
    CmdType(p, t, &cmd->type);
    QuorvatAction *act = p->actions.back().get();
    if (act->ncmds >= uint32_t(kMaxCmds)) return Fail(p, "an action holds at most 128 commands");
    act->cmds[act->ncmds++] = cmd.get();
    p->cmds.push_back(std::move(cmd));
}

void OpenAction(Parser *p, const std::vector<Token> &t) {
    p->stack.push_back({InAction, p->line});
    auto act = std::make_unique<QuorvatAction>();
    if (Quoted(p, t)) SetText(p, t, act->name, sizeof act->name);
    QuorvatPlugin *pin = p->plugin.get();
    if (pin->nactions >= kMaxActions) return Fail(p, "a plugin holds at most 128 actions");
    pin->actions[pin->nactions++] = act.get();
    p->actions.push_back(std::move(act));
}

void PluginLine(Parser *p, const std::vector<Token> &t) {
    QuorvatPlugin *pin = p->plugin.get();
    const std::string &k = t[0].text;
    long long i;
    if (k == "appname") SetText(p, t, pin->appname, sizeof pin->appname);
    else if (k == "classname") SetText(p, t, pin->classname, sizeof pin->classname);
    else if (k == "spare1") SetNumber(p, t, 0, 255, &pin->spare1);
    else if (k == "spare2") SetNumber(p, t, 0, 255, &pin->spare2);
    else if (k == "spare3") SetNumber(p, t, INT32_MIN, INT32_MAX, &pin->spare3);
    else if (k == "spare4") SetNumber(p, t, INT32_MIN, INT32_MAX, &pin->spare4);
    else if (k == "chars") {
        if (Arity(p, t, 2) && Number(p, t[1], 1, kPluginChars, &i)) SetRaw(p, t[2], pin->chars[i - 1], kNameSize);
    } else if (k == "action") OpenAction(p, t);
    else Fail(p, "unknown line '" + k + "' in a plugin");
}

void ActionLine(Parser *p, const std::vector<Token> &t) {
    QuorvatAction *act = p->actions.back().get();
    const std::string &k = t[0].text;
    if (k == "spare") {
        SetNumber(p, t, INT32_MIN, INT32_MAX, &act->spare);
    } else if (k == "symbol") {
        Arity(p, t, 0);
        p->stack.push_back({InActionSymbol, p->line});
        p->iconRow = 0;
    } else if (k == "command") {
        OpenCommand(p, t);
    } else {
        Fail(p, "unknown line '" + k + "' in an action");
    }
}

void OptionsLine(Parser *p, const std::vector<Token> &t) {
    QuorvatUserOptions *o = &p->opts;
    const std::string &k = t[0].text;
    struct Field {
        const char *name;
        int32_t *value;
    };
    const Field fields[] = {{"button", &o->button},   {"sensitivity", &o->sensitivity}, {"tolerance", &o->tolerance},
                            {"splash", &o->splash},   {"showactions", &o->showactions}, {"temp1", &o->temp1},
                            {"temp2", &o->temp2},     {"temp3", &o->temp3},             {"temp4", &o->temp4}};
    long lo = INT32_MIN, hi = INT32_MAX;
    PreferenceRange(k, &lo, &hi);  // the preferences have ranges, the reserved fields none
    for (const Field &f : fields)
        if (k == f.name) return SetNumber(p, t, lo, hi, f.value);
    if (k == "urlcmd") SetText(p, t, o->urlcmd, sizeof o->urlcmd);
    else if (k == "sndcmd") SetText(p, t, o->sndcmd, sizeof o->sndcmd);
    else if (k == "charspare2") {
        if (Arity(p, t, 1)) SetRaw(p, t[1], o->charspare2, sizeof o->charspare2);
    } else Fail(p, "unknown line '" + k + "' in options");
}

void TopLine(Parser *p, const std::vector<Token> &t) {
    const std::string &k = t[0].text;
    p->fileLine = p->line;
    if (k == "symbol") {
        p->stack.push_back({InSymbolFile, p->line});
        StartFile(p, t, symbolDirectory);
        p->sym = QuorvatSymbol{};
        p->symExamples.clear();
        p->iconRow = 0;
    } else if (k == "plugin") {
        p->stack.push_back({InPlugin, p->line});
        StartFile(p, t, pluginDirectory);
        p->plugin = std::make_unique<QuorvatPlugin>();
        p->actions.clear(), p->cmds.clear(), p->texts.clear();
    } else if (k == "options") {
        p->stack.push_back({InOptions, p->line});
        StartFile(p, t, optionDirectory);
        p->opts = QuorvatUserOptions{};
        DefaultUserOptions(&p->opts);  // a hand-written block need not give every preference
    } else {
        Fail(p, "expected 'symbol', 'plugin' or 'options', not '" + k + "'");
    }
}

// The keys a hot key sends are X key codes, which run from 8 to 255; the entries past nkeys are
// not sent and may hold anything.
void CheckKeyCodes(Parser *p, int opened) {
    if (p->cmds.empty()) return;
    const QuorvatCmd *cmd = p->cmds.back().get();
    for (int i = 0; i < cmd->nkeys && i < kMaxKeys; ++i) {
        if (cmd->keycode[i] >= 8 && cmd->keycode[i] <= 255) continue;
        int at = p->line;
        p->line = p->keyLine[i] ? p->keyLine[i] : opened;
        Fail(p, "key " + std::to_string(i) + " has the key code " + std::to_string(cmd->keycode[i]) +
                    ", not one of 8 to 255 (nkeys " + std::to_string(cmd->nkeys) + " sends it)");
        p->line = at;
    }
}

// The program saves and removes a symbol under its name, so a file named otherwise could be
// neither changed nor deleted from the editor.
void CheckSymbolReachable(Parser *p) {
    if (p->current.name.empty()) return;
    std::string expected = StoreFileName(p->sym.name, QuorvatSymbolFileExt);
    if (expected == p->current.name) return;
    int at = p->line;
    p->line = p->fileLine;
    std::string name = QuoteSetupText(p->sym.name, std::strlen(p->sym.name));
    if (!p->sym.name[0])
        Fail(p, "the symbol has no name, so it cannot be saved or removed: give it \"name\"");
    else if (expected.empty())
        Fail(p, "the symbol name " + name + " is not a plain file name, so the symbol cannot be saved or removed");
    else
        Fail(p, "symbols/" + p->current.name + " holds the symbol " + name + ", which is saved to and removed from " +
                    expected + ": name the file \"" + expected + "\"");
    p->line = at;
}

// The program finds a plugin by its class and saves it under the class name, so a second plugin of
// one class is never found, and a class that is no plain file name cannot be saved.
void CheckPluginReachable(Parser *p) {
    if (p->current.name.empty()) return;
    const char *cls = p->plugin->classname;
    std::string quoted = QuoteSetupText(cls, std::strlen(cls));
    int at = p->line;
    p->line = p->fileLine;
    auto held = p->classes.emplace(cls, p->current.name);
    if (!held.second)
        Fail(p, "the class " + quoted + " is already held by plugins/" + held.first->second + ", so this plugin is never found");
    else if (StoreFileName(cls, QuorvatPluginFileExt).empty())
        Fail(p, "the class name " + quoted + " is not a plain file name, so changes to the plugin cannot be saved");
    p->line = at;
}

// The end of a file block: the file's bytes, unless a fault was found in it.
void FinishFile(Parser *p, Block b) {
    if (b == InSymbolFile) CheckSymbolReachable(p);
    if (b == InPlugin) CheckPluginReachable(p);
    if (p->currentFaulty || p->current.name.empty()) return;
    if (b == InSymbolFile) {
        p->current.bytes = FormatSymbolFile(&p->sym);
        if (!p->symExamples.empty() && p->examples.count(p->sym.name))
            return Fail(p, std::string("another symbol file also holds the symbol \"") + p->sym.name + "\" with examples");
        if (!p->symExamples.empty()) p->examples[p->sym.name] = p->symExamples;
    }
    if (b == InPlugin) p->current.bytes = FormatPluginFile(p->plugin.get());
    if (b == InOptions) p->current.bytes = FormatUserOptions(&p->opts);
    p->files->push_back(p->current);
}

// A hot key's text becomes the keys that give it on the user's keyboard. One written with its text
// alone that gets no keys would send nothing, so it is refused at its command's line; "nkeys 0",
// as export writes a command without keys, is kept as it is.
void FinishCommand(Parser *p, int opened) {
    std::string why;
    if (p->cmds.empty() || FitHotKey(p->cmds.back().get(), p->keys, &why) || p->keyLines) return;
    p->errors->push_back({opened, why});
    p->currentFaulty = true;
}

void HandleLine(Parser *p, const std::vector<Token> &t) {
    if (!p->sawHeader) {
        if (t.size() == 2 && t[0].text == kSetupTextHeader && !t[0].quoted && t[1].text == std::to_string(kSetupTextVersion)) {
            p->sawHeader = true;
            return;
        }
        p->sawHeader = true;  // one report is enough
        return Fail(p, std::string("the text must start with '") + kSetupTextHeader + " " + std::to_string(kSetupTextVersion) + "'");
    }
    if (t[0].quoted) return Fail(p, "a line starts with a keyword, not a quoted text");
    if (t[0].text == "end") {
        if (!Arity(p, t, 0)) return;
        if (p->stack.empty()) return Fail(p, "'end' without a block to close");
        auto [b, opened] = p->stack.back();
        p->stack.pop_back();
        if (b == InCommand) FinishCommand(p, opened), CheckKeyCodes(p, opened);
        if (b == InSymbolFile || b == InPlugin || b == InOptions) FinishFile(p, b);
        if (b == InActionSymbol) p->iconRow = 0;
        return;
    }
    switch (p->stack.empty() ? InTop : p->stack.back().first) {
    case InTop: return TopLine(p, t);
    case InSymbolFile: return t[0].text == "example" ? ExampleLine(p, t) : SymbolLine(p, t, &p->sym);
    case InPlugin: return PluginLine(p, t);
    case InAction: return ActionLine(p, t);
    case InActionSymbol: return SymbolLine(p, t, &p->actions.back()->sym);
    case InCommand: return CommandLine(p, t, p->cmds.back().get());
    case InOptions: return OptionsLine(p, t);
    }
}

}  // namespace

void ParseSetupText(const std::string &text, std::vector<SetupFile> *files, std::vector<SetupError> *errors,
                    const KeyboardMap *keys) {
    Parser p;
    p.files = files;
    p.errors = errors;
    p.keys = keys;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++p.line;
        std::vector<Token> tokens;
        if (Tokenize(&p, text.substr(start, end - start), &tokens) && !tokens.empty()) HandleLine(&p, tokens);
        start = end + 1;
    }
    if (!p.sawHeader) {
        p.line = 1;
        Fail(&p, std::string("the text must start with '") + kSetupTextHeader + " " + std::to_string(kSetupTextVersion) + "'");
    }
    for (auto it = p.stack.rbegin(); it != p.stack.rend(); ++it) {
        p.line = it->second;
        Fail(&p, "block opened here has no 'end'");
    }
    if (!p.examples.empty()) files->push_back({symbolDirectory, kExamplesFileName, FormatExamplesFile(p.examples)});
}
