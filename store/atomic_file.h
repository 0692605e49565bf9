// Crash-safe file writes and bounded file reads for the stored formats.
// A write goes to a temporary file beside the target, is flushed to disk and renamed over the
// target, so a failed or interrupted save leaves the previous file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Temporary files start with this prefix; directory scans skip such names.
constexpr const char *kStoreTempPrefix = ".qvtmp-";

struct AtomicFile {
    int fd = -1;
    std::string path;  // the file that the commit replaces
    std::string temp;  // the temporary file being written
};

// Creates the temporary file: with the mode of the file it will replace, else 0666 before the
// umask. A file without write permission is not replaced: false with EACCES. False with errno set.
bool AtomicOpen(AtomicFile *f, const std::string &path);
// Writes all n bytes; false on a short write or an error (errno set).
bool AtomicWrite(AtomicFile *f, const void *data, size_t n);
// Flushes, closes and renames over the target; on failure the temporary is removed, errno kept.
bool AtomicCommit(AtomicFile *f);
// Closes and removes the temporary file, keeping errno; the target is untouched.
void AtomicAbort(AtomicFile *f);
// AtomicOpen, one AtomicWrite and AtomicCommit in a row.
bool WriteFileAtomic(const std::string &path, const std::vector<uint8_t> &bytes);

// Removes the temporary files of saves that never finished (their process is gone) from `dir`;
// returns how many. Start-up calls it for each store directory.
int RemoveStaleTempFiles(const std::string &dir);

// Reads at most `limit` bytes from the start of a regular file. False when it is not one or
// cannot be opened or read.
bool ReadFilePrefix(const std::string &path, size_t limit, std::vector<uint8_t> *out);
