// Writes the small seed corpus of the fuzz targets: a few files per format laid out by hand
// from the byte tables (not by the code under test). Usage: make_seeds OUTDIR
// OUTDIR/symbol, OUTDIR/plugin, OUTDIR/options and OUTDIR/gesture must exist; a gesture input is a
// symbol file followed by a plugin file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Blob {
    std::vector<uint8_t> b;
    explicit Blob(size_t n) : b(n, 0) {}
    void Text(size_t off, const char *s) { std::memcpy(&b[off], s, std::strlen(s)); }
    void U16(size_t off, uint16_t v) { b[off] = uint8_t(v), b[off + 1] = uint8_t(v >> 8); }
    void U32(size_t off, uint32_t v) { U16(off, uint16_t(v)), U16(off + 2, uint16_t(v >> 16)); }
    void Append(const Blob &o) { b.insert(b.end(), o.b.begin(), o.b.end()); }
};

bool Save(const std::string &path, const Blob &blob) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(blob.b.data(), 1, blob.b.size(), f) == blob.b.size();
    return std::fclose(f) == 0 && ok;
}

// Symbol record (428 bytes): name 0, npoints 32, x 34, y 162, icon 292, spare 420.
void SymbolRecord(Blob *b, size_t at, const char *name, int npoints) {
    b->Text(at, name);
    b->b[at + 32] = uint8_t(npoints);
    for (int i = 1; i <= npoints; ++i) b->U16(at + 34 + 2 * i, uint16_t(16 + 8 * i)), b->U16(at + 162 + 2 * i, 64);
    b->U32(at + 292 + 8, 0x00ffff00u);
}

Blob Plugin(int nactions) {
    Blob p(1177);
    p.Text(0, "QuorvatPlugin");
    p.Text(13, "Seed App");
    p.Text(13 + 64, "Seed.Seed");
    p.b[13 + 650] = uint8_t(nactions);
    return p;
}

// Action record 1012 bytes (symbol 0, name 428, ncmds 496) and command record 56 bytes
// (type 0, nkeys 1, keycode 2, keystate 18, ntext 48) with its text.
Blob Action(const char *name, uint32_t ncmds) {
    Blob a(1012);
    SymbolRecord(&a, 0, "circle", 5);
    a.Text(428, name);
    a.U32(496, ncmds);
    return a;
}

Blob Cmd(uint8_t type, const char *text) {
    Blob c(56);
    c.b[0] = type;
    c.b[1] = 1;
    c.U16(2, 38);
    c.U16(18, 4);
    c.U32(48, uint32_t(std::strlen(text)));
    for (const char *t = text; *t; ++t) c.b.push_back(uint8_t(*t));
    return c;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    std::string out = argv[1];
    Blob sym(441);
    sym.Text(0, "QuorvatSymbol");
    SymbolRecord(&sym, 13, "circle", 6);
    Blob shortSym = sym;
    shortSym.b.resize(440);

    Blob full = Plugin(2);
    full.Append(Action("Save", 2));
    full.Append(Cmd(0, "Ctrl+s"));
    full.Append(Cmd(4, ""));
    full.Append(Action("Type", 1));
    full.Append(Cmd(2, "hello"));
    Blob cut = full;
    cut.b.resize(full.b.size() - 3);

    // The most a plugin holds: 128 actions, each with two commands with texts.
    Blob many = Plugin(128);
    for (int i = 0; i < 128; ++i) {
        many.Append(Action(("Action " + std::to_string(i)).c_str(), 2));
        many.Append(Cmd(2, "typed text of an action, long enough to count for something"));
        many.Append(Cmd(4, "xterm -e top"));
    }
    Blob gestureFull = sym, gestureMany = sym;
    gestureFull.Append(full);
    gestureMany.Append(many);

    Blob opts(305);
    opts.Text(0, "QuorvatOption");
    opts.U32(13, 3), opts.U32(17, 4), opts.U32(21, 3), opts.U32(25, 1), opts.U32(29, 1);
    opts.Text(49, "netscape %s");
    opts.Text(177, "play %s");

    // Examples: "QVexmpl\0", version 1, one symbol with one example of three points.
    Blob examples(12 + 32 + 2 + 2 + 12);
    examples.Text(0, "QVexmpl");
    examples.U16(8, 1), examples.U16(10, 1);
    examples.Text(12, "circle");
    examples.U16(44, 1), examples.U16(46, 3);
    for (int i = 0; i < 6; ++i) examples.U16(48 + 2 * size_t(i), uint16_t(100 + 10 * i));

    bool ok = Save(out + "/examples/valid", examples) && Save(out + "/symbol/valid", sym) && Save(out + "/symbol/short", shortSym) &&
              Save(out + "/plugin/empty", Plugin(0)) && Save(out + "/plugin/full", full) &&
              Save(out + "/plugin/cut", cut) && Save(out + "/plugin/many", many) &&
              Save(out + "/options/valid", opts) && Save(out + "/gesture/full", gestureFull) &&
              Save(out + "/gesture/many", gestureMany);
    return ok ? 0 : 1;
}
