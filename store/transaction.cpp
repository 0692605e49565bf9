// All-or-nothing changes to an installation. A transaction holds the directory's lock, writes
// each new file to a temporary beside its target, then commits a journal of the replacements
// (the one atomic step) and carries it out; recovery finishes a committed journal or removes the
// temporaries of an uncommitted one. Start at CommitStoreChanges.
#include "store/transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/atomic_file.h"
#include "store/bytes.h"
#include "store/file_names.h"

void (*StoreTransactionStep)(int step) = nullptr;

namespace {

// Starts like every temporary file, so loaders skip these and check names them if one stays.
constexpr const char *kTxnPrefix = ".qvtmp-txn.";
constexpr const char *kJournalName = ".qvjournal";
constexpr const char kJournalTag[4] = {'Q', 'V', 'J', '1'};
constexpr size_t kMaxJournalBytes = size_t(64) << 20;

int stepCount = 0;

void Step() {
    if (StoreTransactionStep) StoreTransactionStep(++stepCount);
}

struct Entry {
    bool remove;
    std::string sub, name, temp;
};

bool IsSub(const std::string &s) { return s == symbolDirectory || s == pluginDirectory || s == optionDirectory; }

bool PlainName(const std::string &s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos && s.find('\0') == std::string::npos;
}

void SyncDir(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The directory's lock, held by a transaction and by recovery; a killed holder lets go of it.
int LockDir(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) break;
    return fd;
}

void PutString(ByteWriter *w, const std::string &s) {
    PutU16(w, uint16_t(s.size()));
    PutBytes(w, s.data(), s.size());
}

std::string GetString(ByteReader *r) {
    std::string s(GetU16(r), '\0');
    if (BytesLeft(r) < s.size()) {
        r->ok = false;
        return "";
    }
    GetBytes(r, s.data(), s.size());
    return s;
}

std::vector<uint8_t> EncodeJournal(const std::vector<Entry> &entries) {
    ByteWriter w;
    PutBytes(&w, kJournalTag, sizeof kJournalTag);
    PutU32(&w, uint32_t(entries.size()));
    for (const Entry &e : entries) {
        PutU8(&w, e.remove ? 1 : 0);
        PutString(&w, e.sub);
        PutString(&w, e.name);
        PutString(&w, e.temp);
    }
    return w.out;
}

// False for anything but a whole journal of plain names in the store's directories.
bool DecodeJournal(const std::vector<uint8_t> &bytes, std::vector<Entry> *entries) {
    ByteReader r = MakeByteReader(bytes.data(), bytes.size());
    char tag[4];
    GetBytes(&r, tag, sizeof tag);
    uint32_t n = GetU32(&r);
    if (!r.ok || std::memcmp(tag, kJournalTag, sizeof tag) != 0 || n > bytes.size()) return false;
    for (uint32_t i = 0; i < n && r.ok; ++i) {
        Entry e;
        e.remove = GetU8(&r) != 0;
        e.sub = GetString(&r);
        e.name = GetString(&r);
        e.temp = GetString(&r);
        bool tempOk = e.remove ? e.temp.empty() : PlainName(e.temp) && e.temp.rfind(kTxnPrefix, 0) == 0;
        if (!IsSub(e.sub) || !PlainName(e.name) || !tempOk) return false;
        entries->push_back(e);
    }
    return r.ok && BytesLeft(&r) == 0;
}

// Carries out a committed journal. Each step can be repeated, so a kill part-way through is
// finished by doing the whole journal again.
bool RollForward(const std::string &dir, const std::vector<Entry> &entries, std::string *error) {
    for (const Entry &e : entries) {
        std::string path = dir + "/" + e.sub + "/" + e.name;
        bool done = e.remove ? unlink(path.c_str()) == 0 || errno == ENOENT
                             : rename((dir + "/" + e.sub + "/" + e.temp).c_str(), path.c_str()) == 0 || errno == ENOENT;
        if (!done) {
            *error = path + ": " + std::strerror(errno);
            return false;
        }
        Step();
    }
    for (const char *sub : {symbolDirectory, pluginDirectory, optionDirectory}) SyncDir(dir + "/" + sub);
    unlink((dir + "/" + kJournalName).c_str());
    SyncDir(dir);
    Step();
    return true;
}

void RemoveLeftovers(const std::string &dir) {
    for (const std::string &d : {dir, dir + "/" + symbolDirectory, dir + "/" + pluginDirectory, dir + "/" + optionDirectory}) {
        DIR *listing = opendir(d.c_str());
        if (!listing) continue;
        while (dirent *e = readdir(listing))
            if (std::strncmp(e->d_name, kTxnPrefix, std::strlen(kTxnPrefix)) == 0) unlink((d + "/" + e->d_name).c_str());
        closedir(listing);
    }
}

// With the lock held no transaction is running, so every temporary of ours is a leftover.
void RecoverLocked(const std::string &dir) {
    std::string journal = dir + "/" + kJournalName;
    std::vector<uint8_t> bytes;
    if (ReadFilePrefix(journal, kMaxJournalBytes, &bytes)) {
        std::vector<Entry> entries;
        std::string error;
        // A journal that cannot be read cannot be finished; its temporaries go like any others'.
        if (DecodeJournal(bytes, &entries) && !RollForward(dir, entries, &error)) return;
        unlink(journal.c_str());
    }
    RemoveLeftovers(dir);
}

// The directories an installation needs, made when missing; `made` lists those made.
bool MakeDirs(const std::string &dir, std::vector<std::string> *made, std::string *error) {
    std::vector<std::string> paths;
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        paths.push_back(dir.substr(0, slash));
    paths.push_back(dir);
    for (const char *sub : {symbolDirectory, pluginDirectory, optionDirectory}) paths.push_back(dir + "/" + sub);
    for (const std::string &path : paths) {
        if (mkdir(path.c_str(), 0777) == 0) {
            made->push_back(path);
            Step();
        } else if (errno != EEXIST) {
            *error = path + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Whether `path` may be replaced or removed: as a save does, a file the user made read-only
// refuses (the write bits are looked at too, as the superuser passes access()); a directory in
// the way, or a name the system refuses, fails here rather than after the commit.
bool Replaceable(const std::string &path, bool *exists, mode_t *mode) {
    struct stat st;
    *exists = false;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    *exists = true;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    *mode = st.st_mode & 0777;
    if (S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool WriteTemp(const std::string &temp, const std::vector<uint8_t> &bytes, bool keepMode, mode_t mode) {
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, keepMode ? 0600 : 0666);
    if (fd < 0) return false;
    AtomicFile f;
    f.fd = fd;
    bool ok = (!keepMode || fchmod(fd, mode) == 0) && AtomicWrite(&f, bytes.data(), bytes.size()) && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

struct Prepared {
    std::vector<Entry> entries;
    std::vector<std::string> temps;  // full paths, removed when the transaction fails
};

bool Prepare(const std::string &dir, const std::vector<StoreChange> &changes, Prepared *p, std::string *error) {
    for (size_t i = 0; i < changes.size(); ++i) {
        const StoreChange &c = changes[i];
        std::string path = dir + "/" + c.dir + "/" + c.name;
        bool exists = false;
        mode_t mode = 0;
        errno = EINVAL;
        bool ok = IsSub(c.dir) && StoreFileName(c.name.c_str(), "") == c.name && Replaceable(path, &exists, &mode);
        Entry e{c.remove, c.dir, c.name, ""};
        if (ok && !c.remove) {
            // Short, fixed-length names, so any name the system takes for a file can be staged.
            e.temp = kTxnPrefix + std::to_string(getpid()) + "." + std::to_string(i);
            std::string temp = dir + "/" + c.dir + "/" + e.temp;
            ok = WriteTemp(temp, c.bytes, exists, mode);
            if (ok || errno != EEXIST) p->temps.push_back(temp);
        }
        if (!ok) {
            *error = path + ": " + std::strerror(errno);
            return false;
        }
        if (!c.remove || exists) p->entries.push_back(e);
        Step();
    }
    for (const char *sub : {symbolDirectory, pluginDirectory, optionDirectory}) SyncDir(dir + "/" + sub);
    return true;
}

// The commit point: the journal is whole under its name, or not there at all.
bool CommitJournal(const std::string &dir, const std::vector<Entry> &entries, Prepared *p, std::string *error) {
    std::string temp = dir + "/" + kTxnPrefix + std::to_string(getpid()) + ".journal";
    p->temps.push_back(temp);
    std::string journal = dir + "/" + kJournalName;
    if (!WriteTemp(temp, EncodeJournal(entries), false, 0)) {
        *error = journal + ": " + std::strerror(errno);
        return false;
    }
    Step();
    if (rename(temp.c_str(), journal.c_str()) != 0) {
        *error = journal + ": " + std::strerror(errno);
        return false;
    }
    p->temps.pop_back();
    SyncDir(dir);
    Step();
    return true;
}

void Undo(const Prepared &p, const std::vector<std::string> &made) {
    int saved = errno;
    for (const std::string &temp : p.temps) unlink(temp.c_str());
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
    errno = saved;
}

}  // namespace

bool CommitStoreChanges(const std::string &dir, const std::vector<StoreChange> &changes, std::string *error) {
    stepCount = 0;
    std::vector<std::string> made;
    if (!MakeDirs(dir, &made, error)) {
        Undo(Prepared{}, made);
        return false;
    }
    int lock = LockDir(dir);
    RecoverLocked(dir);
    Prepared p;
    bool ok = Prepare(dir, changes, &p, error) && CommitJournal(dir, p.entries, &p, error);
    if (!ok) Undo(p, made);
    // Once committed, a failure to finish leaves the journal for the next recovery to finish.
    if (ok) ok = RollForward(dir, p.entries, error);
    if (lock >= 0) close(lock);
    return ok;
}

void RecoverStoreTransaction(const std::string &dir) {
    int lock = LockDir(dir);
    if (lock < 0) return;
    RecoverLocked(dir);
    close(lock);
}
