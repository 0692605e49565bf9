// Atomic writes (temporary file, fsync, rename) and bounded reads. Start at AtomicOpen.
#include "store/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

unsigned tempCounter = 0;

std::string DirOf(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BaseOf(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; failure here does not undo a completed save.
void SyncDir(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The rename would replace a file the user made read-only, so such a file refuses the save as a
// write into it would. A symbolic link is replaced by the new file; its target is left as it is.
enum Existing { NoFile, ReadOnlyFile, WritableFile };

Existing ExistingFile(const std::string &path, mode_t *mode) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return NoFile;
    // The write bits are looked at too: access() grants everything to the superuser.
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) return ReadOnlyFile;
    *mode = st.st_mode & 0777;
    return WritableFile;
}

}  // namespace

bool AtomicOpen(AtomicFile *f, const std::string &path) {
    f->path = path;
    if (path.empty()) {  // a refused name
        errno = EINVAL;
        return false;
    }
    mode_t mode = 0;
    Existing old = ExistingFile(path, &mode);
    if (old == ReadOnlyFile) {
        errno = EACCES;
        return false;
    }
    bool existing = old == WritableFile;
    for (int attempt = 0; attempt < 100; ++attempt) {
        f->temp = DirOf(path) + "/" + kStoreTempPrefix + BaseOf(path) + "." + std::to_string(getpid()) +
                  "." + std::to_string(++tempCounter);
        f->fd = open(f->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existing ? 0600 : 0666);
        if (f->fd >= 0) {
            if (existing) fchmod(f->fd, mode);  // the file keeps the mode it had
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

namespace {

// Our temporary files are named prefix, file, ".", process id, ".", counter.
pid_t TempOwner(const std::string &name) {
    size_t last = name.rfind('.');
    size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.rfind('.', last - 1);
    if (before == std::string::npos) return 0;
    std::string digits = name.substr(before + 1, last - before - 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return pid_t(std::stol(digits));
}

}  // namespace

int RemoveStaleTempFiles(const std::string &dir) {
    DIR *d = opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    size_t plen = std::strlen(kStoreTempPrefix);
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, plen, kStoreTempPrefix) != 0) continue;
        pid_t owner = TempOwner(name);
        // A save of another running instance is left to finish.
        if (owner > 0 && owner != getpid() && (kill(owner, 0) == 0 || errno == EPERM)) continue;
        struct stat st;
        std::string path = dir + "/" + name;
        if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
    }
    closedir(d);
    return removed;
}

bool AtomicWrite(AtomicFile *f, const void *data, size_t n) {
    const char *p = static_cast<const char *>(data);
    while (n > 0) {
        ssize_t done = write(f->fd, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = ENOSPC;
            return false;
        }
        p += done;
        n -= size_t(done);
    }
    return true;
}

void AtomicAbort(AtomicFile *f) {
    int saved = errno;
    if (f->fd >= 0) close(f->fd);
    f->fd = -1;
    if (!f->temp.empty()) unlink(f->temp.c_str());
    errno = saved;
}

bool AtomicCommit(AtomicFile *f) {
    if (fsync(f->fd) != 0) {
        AtomicAbort(f);
        return false;
    }
    int fd = f->fd;
    f->fd = -1;
    if (close(fd) != 0 || rename(f->temp.c_str(), f->path.c_str()) != 0) {
        AtomicAbort(f);
        return false;
    }
    SyncDir(DirOf(f->path));
    return true;
}

bool WriteFileAtomic(const std::string &path, const std::vector<uint8_t> &bytes) {
    AtomicFile f;
    if (!AtomicOpen(&f, path)) return false;
    if (!AtomicWrite(&f, bytes.data(), bytes.size())) {
        AtomicAbort(&f);
        return false;
    }
    return AtomicCommit(&f);
}

bool ReadFilePrefix(const std::string &path, size_t limit, std::vector<uint8_t> *out) {
    out->clear();
    // Non-blocking, and regular files only: a pipe or device in a store directory must not
    // hang start-up. Sized by the file, so a short file never costs the whole limit.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    if (st.st_size >= 0 && size_t(st.st_size) < limit) limit = size_t(st.st_size);
    out->resize(limit);
    size_t got = 0;
    while (got < limit) {
        ssize_t n = read(fd, out->data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            out->clear();
            return false;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    close(fd);
    out->resize(got);
    return true;
}
