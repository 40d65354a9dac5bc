#pragma once

#include "sha2.h"

#include <cstddef>
#include <cstdint>

// HMAC over the SHA-2 digests. init keeps copies of the keyed inner and outer contexts, so reset
// starts a new message under the same key without hashing the key blocks again.
template<typename Digest> class Hmac
{
public:
    static constexpr std::uint32_t BlockSize = Digest::BlockSize;
    static constexpr std::uint32_t DigestSize = Digest::DigestSize;

    void init(const void *key, std::uint32_t keyLength);
    void update(const void *data, std::uint32_t length);
    // Writes the first outLength bytes of the MAC; lengths above DigestSize write DigestSize.
    void final(std::uint8_t *out, std::uint32_t outLength);
    void reset();

private:
    Digest m_inner;
    Digest m_outer;
    Digest m_savedInner;
    Digest m_savedOuter;
    std::uint8_t m_innerKey[BlockSize];
    std::uint8_t m_outerKey[BlockSize];
};

extern template class Hmac<Sha224>;
extern template class Hmac<Sha256>;
extern template class Hmac<Sha384>;
extern template class Hmac<Sha512>;

using HmacSha224 = Hmac<Sha224>;
using HmacSha256 = Hmac<Sha256>;
using HmacSha384 = Hmac<Sha384>;
using HmacSha512 = Hmac<Sha512>;

void hmacSha224(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength);
void hmacSha256(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength);
void hmacSha384(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength);
void hmacSha512(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength);

// Compares two MACs in time that depends only on the length, so a forger learns nothing from how
// long a rejection takes.
bool macEqual(const void *a, const void *b, std::size_t length);
