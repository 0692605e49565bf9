// Shared by the store tests: a throw-away installation directory and a byte blob that fixtures
// fill at the offsets of the format tables, independently of the code under test.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/state.h"

struct Blob {
    std::vector<uint8_t> b;
    explicit Blob(size_t n) : b(n, 0) {}
    void Text(size_t off, const char *s) { std::memcpy(&b.at(off), s, std::strlen(s)); }
    void U8(size_t off, uint8_t v) { b.at(off) = v; }
    void U16(size_t off, uint16_t v) { U8(off, uint8_t(v)), U8(off + 1, uint8_t(v >> 8)); }
    void U32(size_t off, uint32_t v) { U16(off, uint16_t(v)), U16(off + 2, uint16_t(v >> 16)); }
    uint32_t Get32(size_t off) const {
        return b.at(off) | b.at(off + 1) << 8 | b.at(off + 2) << 16 | uint32_t(b.at(off + 3)) << 24;
    }
    uint16_t Get16(size_t off) const { return uint16_t(b.at(off) | b.at(off + 1) << 8); }
    void Append(const Blob &o) { b.insert(b.end(), o.b.begin(), o.b.end()); }
};

inline void WriteRaw(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(f.good()) << path;
}

inline std::vector<uint8_t> ReadRaw(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// The names in a directory, in the order the system lists them.
inline std::vector<std::string> Listing(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A fresh installation directory with symbols/, plugins/ and options/, set as QuorvatPath.
class StoreTest : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override {
        char tmpl[] = "/tmp/quorvat-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        for (const char *sub : {"symbols", "plugins", "options"}) mkdir((root + "/" + sub).c_str(), 0755);
        QuorvatPath = root;
    }
    void TearDown() override {
        // Two levels are all that the store writes.
        for (const char *sub : {"symbols", "plugins", "options"}) {
            std::string dir = root + "/" + sub;
            for (const std::string &n : Listing(dir)) unlink((dir + "/" + n).c_str());
            rmdir(dir.c_str());
        }
        rmdir(root.c_str());
    }
    std::string Path(const char *sub, const std::string &name) const { return root + "/" + sub + "/" + name; }
};
