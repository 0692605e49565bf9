// The little-endian byte reader and writer that every stored format goes through.
// ByteReader walks a bounded buffer and turns sticky-false on the first short read;
// ByteWriter appends to a vector. Fields are placed one by one, never as struct images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ByteReader {
    const uint8_t *data;
    size_t size;
    size_t pos;
    bool ok;  // false once any read ran past the end; later reads yield zeros
};

ByteReader MakeByteReader(const uint8_t *data, size_t size);
size_t BytesLeft(const ByteReader *r);
uint8_t GetU8(ByteReader *r);
uint16_t GetU16(ByteReader *r);
uint32_t GetU32(ByteReader *r);
int32_t GetI32(ByteReader *r);
void GetBytes(ByteReader *r, void *dst, size_t n);
void SkipBytes(ByteReader *r, size_t n);
// Reads a zero-terminated text field of n bytes; the last byte is forced to the terminator.
void GetText(ByteReader *r, char *dst, size_t n);

struct ByteWriter {
    std::vector<uint8_t> out;
};

void PutU8(ByteWriter *w, uint8_t v);
void PutU16(ByteWriter *w, uint16_t v);
void PutU32(ByteWriter *w, uint32_t v);
void PutI32(ByteWriter *w, int32_t v);
void PutBytes(ByteWriter *w, const void *src, size_t n);
void PutZeros(ByteWriter *w, size_t n);
// Writes a text field of n bytes: the text up to its terminator (cut at n - 1), then zeros.
void PutText(ByteWriter *w, const char *src, size_t n);
