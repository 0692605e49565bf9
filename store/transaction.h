// Changing many files of an installation as one: every new file is written beside its target
// first, then a journal naming the replacements is committed and carried out, so a process killed
// at any moment leaves, once RecoverStoreTransaction has run, exactly the old files or the new.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One file of a transaction: written with `bytes`, or removed when `remove` is set.
struct StoreChange {
    std::string dir;   // "symbols", "plugins" or "options"
    std::string name;  // a plain file name in it
    bool remove = false;
    std::vector<uint8_t> bytes;
};

// Makes every change under the installation `dir`, or none: a file that cannot be written or
// removed (read-only, a name too long, a full disk, a directory in the way) fails the whole
// transaction before anything is replaced, with `error` naming the file and why. Missing
// directories are made, and removed again when it fails. Runs RecoverStoreTransaction first.
bool CommitStoreChanges(const std::string &dir, const std::vector<StoreChange> &changes, std::string *error);

// Finishes a transaction that was killed after its commit point, or undoes one killed before it
// (removing its temporary files). Waits for a transaction that another process is running.
// Start-up and every quorvat-tool command on a directory call it before reading.
void RecoverStoreTransaction(const std::string &dir);

// Called with a step number after each change a transaction makes on disk; tests stop the
// process there to show that every point of a kill is recovered. Null in the program.
extern void (*StoreTransactionStep)(int step);
