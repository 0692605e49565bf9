// Little-endian field access for the stored formats. Start with GetBytes and PutBytes:
// every other accessor is built on them, so bounds are checked in one place.
#include "store/bytes.h"

#include <cstring>

ByteReader MakeByteReader(const uint8_t *data, size_t size) { return ByteReader{data, size, 0, true}; }

size_t BytesLeft(const ByteReader *r) { return r->size - r->pos; }

void GetBytes(ByteReader *r, void *dst, size_t n) {
    if (!r->ok || n > BytesLeft(r)) {
        r->ok = false;
        std::memset(dst, 0, n);
        return;
    }
    std::memcpy(dst, r->data + r->pos, n);
    r->pos += n;
}

void SkipBytes(ByteReader *r, size_t n) {
    if (!r->ok || n > BytesLeft(r)) {
        r->ok = false;
        return;
    }
    r->pos += n;
}

uint8_t GetU8(ByteReader *r) {
    uint8_t b = 0;
    GetBytes(r, &b, 1);
    return b;
}

uint16_t GetU16(ByteReader *r) {
    uint8_t b[2];
    GetBytes(r, b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t GetU32(ByteReader *r) {
    uint8_t b[4];
    GetBytes(r, b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int32_t GetI32(ByteReader *r) { return int32_t(GetU32(r)); }

void GetText(ByteReader *r, char *dst, size_t n) {
    GetBytes(r, dst, n);
    if (n) dst[n - 1] = 0;
}

void PutBytes(ByteWriter *w, const void *src, size_t n) {
    const uint8_t *p = static_cast<const uint8_t *>(src);
    w->out.insert(w->out.end(), p, p + n);
}

void PutZeros(ByteWriter *w, size_t n) { w->out.insert(w->out.end(), n, uint8_t(0)); }

void PutU8(ByteWriter *w, uint8_t v) { w->out.push_back(v); }

void PutU16(ByteWriter *w, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    PutBytes(w, b, 2);
}

void PutU32(ByteWriter *w, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    PutBytes(w, b, 4);
}

void PutI32(ByteWriter *w, int32_t v) { PutU32(w, uint32_t(v)); }

void PutText(ByteWriter *w, const char *src, size_t n) {
    size_t len = 0;
    while (src && len + 1 < n && src[len]) ++len;
    PutBytes(w, src, len);
    PutZeros(w, n - len);
}
