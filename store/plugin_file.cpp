// Plugin files and the plugin registry. The byte layout is in the Read*/Write* record functions
// at the top; ParsePluginActions is the lazy read, UnLoadPlugin the writer, then the registry.
#include "store/plugin_file.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/strutil.h"
#include "store/atomic_file.h"
#include "store/bytes.h"
#include "store/file_names.h"
#include "store/symbol_file.h"

namespace {

constexpr size_t kReferenceArrayBytes = 128 * 4;  // the stored reference arrays mean nothing
static_assert(2 * kNameSize + 4 + 4 + 1 + 1 + kPluginChars * kNameSize + 2 + kReferenceArrayBytes == kPluginRecordBytes,
              "the plugin record's fields fill its 1164 bytes");
static_assert(kSymbolRecordBytes + kNameSize + 4 + 4 + kReferenceArrayBytes == kActionRecordBytes,
              "the action record's fields fill its 1012 bytes");
static_assert(2 + 2 * 2 * kMaxKeys + 6 + 1 + 1 + 2 + 4 + 4 + 4 == kCmdRecordBytes,
              "the command record's fields fill its 56 bytes");

void ReadPluginRecord(ByteReader *r, QuorvatPlugin *pin) {
    GetText(r, pin->appname, kNameSize);
    GetText(r, pin->classname, kNameSize);
    pin->spare3 = GetI32(r);
    pin->spare4 = GetI32(r);
    pin->spare1 = GetU8(r);
    pin->spare2 = GetU8(r);
    for (int i = 0; i < kPluginChars; ++i) GetBytes(r, pin->chars[i], kNameSize);
    pin->nactions = std::min<uint8_t>(GetU8(r), kMaxActions);
    SkipBytes(r, 1 + kReferenceArrayBytes);
    std::fill(pin->actions, pin->actions + kMaxActions, nullptr);
}

void WritePluginRecord(ByteWriter *w, const QuorvatPlugin *pin) {
    PutText(w, pin->appname, kNameSize);
    PutText(w, pin->classname, kNameSize);
    PutI32(w, pin->spare3);
    PutI32(w, pin->spare4);
    PutU8(w, pin->spare1);
    PutU8(w, pin->spare2);
    for (int i = 0; i < kPluginChars; ++i) PutBytes(w, pin->chars[i], kNameSize);
    PutU8(w, std::min<uint8_t>(pin->nactions, kMaxActions));
    PutZeros(w, 1 + kReferenceArrayBytes);
}

void ReadActionRecord(ByteReader *r, QuorvatAction *act) {
    ReadSymbolRecord(r, &act->sym);
    GetText(r, act->name, kNameSize);
    act->spare = GetI32(r);
    act->ncmds = GetU32(r);
    SkipBytes(r, kReferenceArrayBytes);
}

void WriteActionRecord(ByteWriter *w, const QuorvatAction *act) {
    WriteSymbolRecord(w, &act->sym);
    PutText(w, act->name, kNameSize);
    PutI32(w, act->spare);
    PutU32(w, std::min<uint32_t>(act->ncmds, kMaxCmds));
    PutZeros(w, kReferenceArrayBytes);
}

void ReadCmdRecord(ByteReader *r, QuorvatCmd *cmd) {
    cmd->type = GetU8(r);
    cmd->nkeys = std::min<uint8_t>(GetU8(r), kMaxKeys);
    for (int i = 0; i < kMaxKeys; ++i) cmd->keycode[i] = GetU16(r);
    for (int i = 0; i < kMaxKeys; ++i) cmd->keystate[i] = GetU16(r);
    GetBytes(r, cmd->buttons, sizeof cmd->buttons);
    cmd->flag = GetU8(r);
    cmd->checked = GetU8(r);
    SkipBytes(r, 2);
    cmd->spare = GetI32(r);
    cmd->ntext = GetU32(r);
    SkipBytes(r, 4);
    cmd->text = nullptr;
}

void WriteCmdRecord(ByteWriter *w, const QuorvatCmd *cmd) {
    PutU8(w, cmd->type);
    PutU8(w, cmd->nkeys);
    for (int i = 0; i < kMaxKeys; ++i) PutU16(w, cmd->keycode[i]);
    for (int i = 0; i < kMaxKeys; ++i) PutU16(w, cmd->keystate[i]);
    PutBytes(w, cmd->buttons, sizeof cmd->buttons);
    PutU8(w, cmd->flag);
    PutU8(w, cmd->checked);
    PutZeros(w, 2);
    PutI32(w, cmd->spare);
    PutU32(w, cmd->ntext);
    PutZeros(w, 4);
}

bool sayReadErrors = true;

void Say(const char *line) {
    if (!sayReadErrors) return;
    fputs(line, stdout);
    fflush(stdout);
}

void FreeAction(QuorvatAction *act) {
    for (uint32_t j = 0; j < act->ncmds; ++j) {
        delete[] act->cmds[j]->text;
        delete act->cmds[j];
    }
    delete act;
}

// One command block; the text length is checked against what the file still holds before
// anything is allocated for it.
QuorvatCmd *ReadCmdBlock(ByteReader *r) {
    if (BytesLeft(r) < kCmdRecordBytes) {
        Say("Error reading Plugin Command\n");
        return nullptr;
    }
    QuorvatCmd *cmd = new QuorvatCmd{};
    ReadCmdRecord(r, cmd);
    if (cmd->ntext == 0) return cmd;
    if (cmd->ntext > BytesLeft(r)) {
        Say("Error reading plugin command text\n");
        delete cmd;
        return nullptr;
    }
    cmd->text = new XChar[size_t(cmd->ntext) + 1];
    GetBytes(r, cmd->text, cmd->ntext);
    cmd->text[cmd->ntext] = 0;
    return cmd;
}

// One action and its commands, or null (message printed, nothing kept) when any part is missing
// or the action declares more commands than it can hold.
QuorvatAction *ReadActionBlock(ByteReader *r) {
    if (BytesLeft(r) < kActionRecordBytes) {
        Say("Error reading Plugin Actions\n");
        return nullptr;
    }
    QuorvatAction *act = new QuorvatAction{};
    ReadActionRecord(r, act);
    uint32_t want = act->ncmds;
    act->ncmds = 0;
    if (want > uint32_t(kMaxCmds)) {
        Say("Error reading Plugin Actions\n");
        delete act;
        return nullptr;
    }
    for (uint32_t j = 0; j < want; ++j) {
        QuorvatCmd *cmd = ReadCmdBlock(r);
        if (!cmd) {
            FreeAction(act);
            return nullptr;
        }
        act->cmds[j] = cmd;
        act->ncmds = j + 1;
    }
    return act;
}

std::string CutName(const XChar *name) {
    XChar field[kNameSize];
    FieldCopy(field, name);
    return field;
}

bool IsPlainEntry(const XChar *fname) { return fname && !std::strchr(fname, '/'); }

}  // namespace

bool ParsePluginHeader(const uint8_t *data, size_t size, QuorvatPlugin *pin) {
    if (size < kPluginHeaderBytes || std::memcmp(data, QuorvatPluginFileHeaderString, 13) != 0) return false;
    ByteReader r = MakeByteReader(data + 13, kPluginRecordBytes);
    ReadPluginRecord(&r, pin);
    return true;
}

bool ParsePluginActions(const uint8_t *data, size_t size, QuorvatPlugin *pin, bool report) {
    if (!ParsePluginHeader(data, size, pin)) {
        pin->nactions = 0;  // the header's count must never stand for actions not in memory
        return false;
    }
    ByteReader r = MakeByteReader(data + kPluginHeaderBytes, size - kPluginHeaderBytes);
    int want = pin->nactions;
    pin->nactions = 0;
    sayReadErrors = report;
    bool whole = true;
    for (int i = 0; i < want && whole; ++i) {
        QuorvatAction *act = ReadActionBlock(&r);
        whole = act != nullptr;
        if (!whole) break;
        pin->actions[i] = act;
        pin->nactions = uint8_t(i + 1);
    }
    sayReadErrors = true;
    return whole;
}

std::vector<uint8_t> FormatPluginFile(QuorvatPlugin *pin) {
    ByteWriter w;
    PutBytes(&w, QuorvatPluginFileHeaderString, 13);
    WritePluginRecord(&w, pin);
    int n = std::min<int>(pin->nactions, kMaxActions);
    for (int i = 0; i < n; ++i) {
        QuorvatAction *act = pin->actions[i];
        WriteActionRecord(&w, act);
        uint32_t ncmds = std::min<uint32_t>(act->ncmds, kMaxCmds);
        for (uint32_t j = 0; j < ncmds; ++j) {
            QuorvatCmd *cmd = act->cmds[j];
            cmd->ntext = cmd->text ? uint32_t(StrLength(cmd->text)) : 0;
            WriteCmdRecord(&w, cmd);
            PutBytes(&w, cmd->text, cmd->ntext);
        }
    }
    return w.out;
}

QuorvatPlugin *ReadPluginHeader(const XChar *fname, QuorvatPlugin *pin) {
    std::vector<uint8_t> bytes;
    if (!IsPlainEntry(fname) || !ReadFilePrefix(StoreDirectory(pluginDirectory) + "/" + fname, kPluginHeaderBytes, &bytes))
        return nullptr;
    QuorvatPlugin read{};
    if (!ParsePluginHeader(bytes.data(), bytes.size(), &read)) return nullptr;
    *pin = read;
    return pin;
}

QuorvatPlugin *ReadPluginActions(const XChar *fname, QuorvatPlugin *pin) {
    std::vector<uint8_t> bytes;
    if (!IsPlainEntry(fname) || !ReadFilePrefix(StoreDirectory(pluginDirectory) + "/" + fname, kMaxPluginFileBytes, &bytes)) {
        pin->nactions = 0;
        return nullptr;
    }
    return ParsePluginActions(bytes.data(), bytes.size(), pin) ? pin : nullptr;
}

QuorvatPlugin *LoadPlugin(const XChar *fname) {
    QuorvatPlugin *pin = new QuorvatPlugin{};
    if (ReadPluginHeader(fname, pin)) return pin;
    delete pin;
    return nullptr;
}

namespace {

bool WriteBlock(AtomicFile *f, ByteWriter *w) {
    bool ok = AtomicWrite(f, w->out.data(), w->out.size());
    w->out.clear();
    return ok;
}

// The command blocks of one action. The in-memory ntext follows the text, as the format needs.
bool WriteCmdBlocks(AtomicFile *f, QuorvatAction *act) {
    ByteWriter w;
    uint32_t n = std::min<uint32_t>(act->ncmds, kMaxCmds);
    for (uint32_t j = 0; j < n; ++j) {
        QuorvatCmd *cmd = act->cmds[j];
        cmd->ntext = cmd->text ? uint32_t(StrLength(cmd->text)) : 0;
        WriteCmdRecord(&w, cmd);
        if (!WriteBlock(f, &w)) {
            Say("Error writing Plugin Command\n");
            return false;
        }
        if (cmd->ntext && !AtomicWrite(f, cmd->text, cmd->ntext)) {
            Say("Error writing plugin command text\n");
            return false;
        }
    }
    return true;
}

bool WritePluginBody(AtomicFile *f, QuorvatPlugin *pin) {
    ByteWriter w;
    PutBytes(&w, QuorvatPluginFileHeaderString, 13);
    WritePluginRecord(&w, pin);
    if (!WriteBlock(f, &w)) return false;
    int n = std::min<int>(pin->nactions, kMaxActions);
    for (int i = 0; i < n; ++i) {
        QuorvatAction *act = pin->actions[i];
        if (act) WriteActionRecord(&w, act);
        if (!act || !WriteBlock(f, &w)) {
            Say("Error writing Plugin Actions\n");
            return false;
        }
        if (!WriteCmdBlocks(f, act)) return false;
    }
    return true;
}

QuorvatPluginList *NewPluginTerminator() { return new QuorvatPluginList{nullptr, 0, nullptr, nullptr}; }

}  // namespace

QuorvatPluginList *FindPluginNode(const XChar *classname) {
    std::string key = CutName(classname);
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next)
        if (StrCmp(l->plugin->classname, key.c_str()) == 0) return l;
    return nullptr;
}

namespace {

// A class text's first part: the class hint's class, before the first full stop.
std::string ClassPart(const XChar *classname) {
    std::string s = CutName(classname);
    return s.substr(0, s.find('.'));
}

}  // namespace

QuorvatPluginList *FindApplicationPluginNode(const XChar *classname) {
    if (QuorvatPluginList *exact = FindPluginNode(classname)) return exact;
    std::string part = ClassPart(classname);
    if (part.empty()) return nullptr;
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next)
        if (ClassPart(l->plugin->classname) == part) return l;
    return nullptr;
}

namespace {

// The plugin's own node (not merely one of its class), or null when it is not registered.
QuorvatPluginList *NodeOf(const QuorvatPlugin *pin) {
    for (QuorvatPluginList *l = allPlugins; l && l->plugin; l = l->next)
        if (l->plugin == pin) return l;
    return nullptr;
}

QuorvatPlugin *WritePluginTo(QuorvatPlugin *pin, const std::string &path) {
    AtomicFile f;
    if (!AtomicOpen(&f, path)) {
        perror("Save Plugin");
        return nullptr;
    }
    if (!WritePluginBody(&f, pin)) {
        AtomicAbort(&f);
        perror("Save Plugin");
        return nullptr;
    }
    if (!AtomicCommit(&f)) {
        perror("Save Plugin");
        return nullptr;
    }
    return pin;
}

}  // namespace

QuorvatPlugin *UnLoadPlugin(QuorvatPlugin *pin, const XChar *fname) {
    return WritePluginTo(pin, StorePath(pluginDirectory, CutName(fname).c_str(), QuorvatPluginFileExt));
}

std::string PluginFileName(const QuorvatPlugin *pin) {
    const QuorvatPluginList *node = NodeOf(pin);
    if (node && node->filename) return node->filename;
    return StoreFileName(pin->classname, QuorvatPluginFileExt);
}

QuorvatPlugin *SavePluginFile(QuorvatPlugin *pin) {
    return WritePluginTo(pin, StorePath(pluginDirectory, PluginFileName(pin).c_str(), ""));
}

QuorvatPlugin *PluginSave(QuorvatPlugin *plugin, const XChar *name) { return UnLoadPlugin(plugin, name); }

int LoadPlugins() {
    allPlugins = NewPluginTerminator();
    DIR *d = opendir(StoreDirectory(pluginDirectory).c_str());
    if (!d) return 0;
    int count = 0;
    QuorvatPluginList *tail = allPlugins;
    while (struct dirent *e = readdir(d)) {
        if (SkipStoreEntry(e->d_name)) continue;
        QuorvatPlugin *pin = LoadPlugin(e->d_name);
        if (!pin) continue;
        ++count;
        tail->plugin = pin;
        tail->loaded = 0;
        tail->filename = StrDup(e->d_name);
        tail->next = NewPluginTerminator();
        tail = tail->next;
    }
    closedir(d);
    return count;
}

void EnsurePluginLoaded(QuorvatPluginList *node) {
    if (node->loaded) return;
    ReadPluginActions(node->filename, node->plugin);
    node->loaded = 1;  // a failed read is not retried
}

QuorvatPlugin *FindPlugin(const XChar *classname) {
    QuorvatPluginList *node = FindPluginNode(classname);
    if (!node) return nullptr;
    EnsurePluginLoaded(node);
    return node->plugin;
}

QuorvatPlugin *CreatePlugin(const XChar *appname, const XChar *classname, int *written) {
    if (written) *written = 1;
    if (QuorvatPlugin *existing = FindPlugin(classname)) return existing;
    QuorvatPlugin *pin = new (std::nothrow) QuorvatPlugin{};
    if (!pin) return nullptr;
    FieldCopy(pin->appname, appname);
    FieldCopy(pin->classname, classname);
    std::string fname = StoreFileName(pin->classname, QuorvatPluginFileExt);
    QuorvatPluginList *node = new (std::nothrow) QuorvatPluginList{StrDup(fname.c_str()), 1, pin, nullptr};
    if (!node) {
        delete pin;
        return nullptr;
    }
    node->next = allPlugins ? allPlugins : NewPluginTerminator();
    allPlugins = node;
    if (!UnLoadPlugin(pin, pin->classname) && written) *written = 0;
    return pin;
}

QuorvatPlugin *GetDefaultPlugin() {
    QuorvatPlugin *pin = FindPlugin(defaultPluginClassname);
    if (!pin) pin = CreatePlugin(defaultPluginClassname, defaultPluginClassname);
    DefaultPlugin = pin;
    return pin;
}

// The file removed is the plugin's own, so nothing of it is left to come back at the next start;
// fname names the file only of a plugin no longer registered.
int DeletePlugin(QuorvatPlugin *killpin, const XChar *fname) {
    QuorvatPluginList *own = NodeOf(killpin);
    std::string path = own ? StorePath(pluginDirectory, PluginFileName(killpin).c_str(), "")
                           : StorePath(pluginDirectory, CutName(fname).c_str(), QuorvatPluginFileExt);
    if (unlink(path.c_str()) != 0) {
        perror("Delete Plugin");
        return 0;
    }
    if (!own) return 1;
    QuorvatPluginList *prev = nullptr, *l = allPlugins;
    for (; l != own; prev = l, l = l->next) {
    }
    if (prev)
        prev->next = l->next;
    else
        allPlugins = l->next;
    return 1;
}

void FreePluginActions(QuorvatPlugin *pin) {
    for (int i = 0; i < pin->nactions; ++i) {
        for (uint32_t j = 0; j < pin->actions[i]->ncmds; ++j) {
            delete[] pin->actions[i]->cmds[j]->text;
            delete pin->actions[i]->cmds[j];
        }
        delete pin->actions[i];
        pin->actions[i] = nullptr;
    }
    pin->nactions = 0;
}
