// The setup as text: every symbol, plugin and options file of an installation directory as one
// readable, line-oriented text, and back. ExportSetup reads the files with the store's own parsers;
// ParseSetupText checks a whole text before anything is written, so a faulty text writes nothing.
// The grammar is described in the quorvat-tool manual page; start at ParseSetupText.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/examples.h"
#include "core/records.h"

constexpr const char *kSetupTextHeader = "QuorvatSetup";
constexpr int kSetupTextVersion = 1;

// One file of an installation: its sub-directory ("symbols", "plugins", "options"), its name
// there and its bytes.
struct SetupFile {
    std::string dir;
    std::string name;
    std::vector<uint8_t> bytes;
};

// A file that export leaves out, or that check lists, with the reason ("damaged: ...").
struct SetupProblem {
    std::string path;  // relative to the installation directory, e.g. "symbols/circle.qls"
    std::string reason;
    bool foreign = false;  // not one of ours at all (a note, a .keep): leaving it out loses nothing
};

struct SetupError {
    int line;
    std::string message;
};

// The text of every readable file under `dir`, sub-directory by sub-directory, files sorted by
// name. Files the store cannot read go to `skipped` with their reason and are not in the text;
// those that are no store file at all are marked `foreign`.
std::string ExportSetup(const std::string &dir, std::vector<SetupProblem> *skipped);

// The text blocks of single records, as ExportSetup writes them.
// A library symbol's block carries its drawn examples as `example X1 Y1 X2 Y2 ...` lines.
void AppendSymbolText(std::string *out, const std::string &file, const QuorvatSymbol *sym,
                      const std::vector<StrokeExample> *examples = nullptr);
void AppendPluginText(std::string *out, const std::string &file, const QuorvatPlugin *pin);
void AppendOptionsText(std::string *out, const std::string &file, const QuorvatUserOptions *opts);
// The first lines of every setup text.
std::string SetupTextPreamble();

struct KeyboardMap;  // store/hotkey_fit.h

// Parses a whole text into file images. Every fault is added to `errors` (parsing goes on after
// one, so all are reported); `files` is meaningful only when `errors` stays empty. Hot keys take
// the keys their text gives on `keys` (null: no display reached; a hot key without key records
// is then a fault).
void ParseSetupText(const std::string &text, std::vector<SetupFile> *files, std::vector<SetupError> *errors,
                    const KeyboardMap *keys = nullptr);

// Writes every file under `dir` as one transaction (all or none), creating the sub-directories
// when missing. On failure `error` says which file and why, and nothing has changed.
// `remove` ("plugins/Old.qla") are removed in the same transaction.
bool WriteSetupFiles(const std::string &dir, const std::vector<SetupFile> &files, std::string *error,
                     const std::vector<std::string> &remove = {});

// The files of `dir`'s symbols/, plugins/ and options/ that `files` does not hold, as
// "plugins/Old.qla" in name order: what an import keeps, or removes to make the installation
// exactly the text. What is no Quorvat file at all (a note) goes to `foreign` instead.
std::vector<std::string> FilesBesideSetup(const std::string &dir, const std::vector<SetupFile> &files,
                                          std::vector<std::string> *foreign);

// The quoted, escaped form of `n` bytes (any byte survives), and the readable key stroke that the
// text puts beside a key's numbers (modifier labels and the key's name on a standard keyboard).
std::string QuoteSetupText(const char *bytes, size_t n);
std::string SetupKeyComment(unsigned keycode, unsigned keystate);
