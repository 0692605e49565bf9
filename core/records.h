// The records every layer shares: symbols, commands, actions, plugins, their lists and the preferences.
// Fields keep the widths and meanings of the stored formats; the files are written field by field
// (store/), never as raw images of these structs.
#pragma once

#include <cstdint>

typedef char XChar;

constexpr int kSymbolNameSize = 32;       // 31 characters and the terminator
constexpr int kSymbolPoints = 64;         // points stand at indices 1 to 63
constexpr int kMaxSymbolPoints = 63;
constexpr int kIconRows = 32;
constexpr int kMaxKeys = 8;
constexpr int kNameSize = 64;             // action, plugin and class names: 63 characters
constexpr int kMaxCmds = 128;
constexpr int kMaxActions = 128;
constexpr int kPluginChars = 8;           // chars1 to chars8
constexpr int kUrlCmdSize = 128;
constexpr int kSndCmdSize = 64;

struct QuorvatSymbol {
    XChar name[kSymbolNameSize];
    uint8_t npoints;
    uint16_t x[kSymbolPoints];
    uint16_t y[kSymbolPoints];
    uint32_t icon[kIconRows];  // word j is row j, bit k is column k
    uint32_t spare;
    XChar *signature;          // cached recognition signature; null whenever the vector changes
};

struct QuorvatSymbolList {
    XChar *filename;
    QuorvatSymbol *sym;  // null in the terminator node
    QuorvatSymbolList *next;
};

enum QuorvatCmdType : uint8_t {
    CmdHotKey = 0,
    CmdMenu = 1,
    CmdText = 2,
    CmdSound = 3,
    CmdRun = 4,
    CmdInternet = 5,
    CmdLast  // types from here on are kept and written back but do nothing
};
static_assert(CmdLast == 6, "the action editor has one tab per command type");

struct QuorvatCmd {
    uint8_t type;  // a QuorvatCmdType, or a foreign value above CmdLast - 1
    uint8_t nkeys;
    uint16_t keycode[kMaxKeys];
    uint16_t keystate[kMaxKeys];
    uint8_t buttons[6];
    uint8_t flag;
    uint8_t checked;
    int32_t spare;
    uint32_t ntext;
    XChar *text;
};

struct QuorvatAction {
    QuorvatSymbol sym;
    XChar name[kNameSize];
    int32_t spare;
    uint32_t ncmds;
    QuorvatCmd *cmds[kMaxCmds];
};

struct QuorvatPlugin {
    XChar appname[kNameSize];
    XChar classname[kNameSize];
    int32_t spare3;
    int32_t spare4;
    uint8_t spare1;
    uint8_t spare2;
    XChar chars[kPluginChars][kNameSize];  // chars1 to chars8
    uint8_t nactions;
    QuorvatAction *actions[kMaxActions];
};

struct QuorvatPluginList {
    XChar *filename;
    int32_t loaded;
    QuorvatPlugin *plugin;
    QuorvatPluginList *next;
};

struct QuorvatUserOptions {
    int32_t button;
    int32_t sensitivity;
    int32_t tolerance;
    int32_t splash;
    int32_t showactions;
    int32_t temp1, temp2, temp3, temp4;
    XChar urlcmd[kUrlCmdSize];
    XChar sndcmd[kSndCmdSize];
    XChar charspare2[kNameSize];
};

constexpr const XChar *defaultPluginClassname = "Default";
