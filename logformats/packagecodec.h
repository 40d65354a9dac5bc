#pragma once

#include <cstdint>

// Sealed blobs: LZ4 block, AES-128-CTR under a fresh vector, HMAC-SHA-256 over everything before
// the tag. Layout (little-endian): magic "ZK\1\0", uint32 uncompressed length, 16-byte vector,
// ciphertext, 32-byte tag. Works on caller buffers only; reports by result, logs nothing.
//
// The seal keeps accidental damage and casual edits out. Both keys are compiled into the binary,
// so it is no protection against anyone who has the binary.
namespace PackageCodec {

constexpr int MagicSize = 4;
constexpr int HeaderSize = 24; // magic, length, vector
constexpr int TagSize = 32;
constexpr int Overhead = HeaderSize + TagSize;
// Largest uncompressed length a blob may claim; callers allocate that much before opening.
constexpr std::uint32_t MaxOriginalSize = 512u * 1024u * 1024u;

// Capacity sealBlob needs for `length` input bytes.
int sealedBlobBound(int length);

// Returns the blob length, or -1 when the capacity is 56 or less or the compressed data does not
// fit.
int sealBlob(const std::uint8_t *input, int length, std::uint8_t *output, std::uint32_t capacity);

// True when the last 32 bytes are the tag of everything before them. Compares in constant time.
bool verifyBlob(const std::uint8_t *blob, int length);

// The uncompressed length stored in the header, or -1 for a short blob, wrong magic, or a length
// above MaxOriginalSize or above what LZ4 can expand the payload to.
int blobOriginalSize(const std::uint8_t *blob, std::uint32_t length);

// Deciphers the blob in place and decompresses it into output. Returns the number of bytes
// written, -1 for a short blob or wrong magic, or LZ4's negative result for a corrupt block.
// Does not check the tag: call verifyBlob first.
int openBlob(std::uint8_t *blob, int length, std::uint8_t *output, int capacity);

} // namespace PackageCodec
