/*
 * Computes HMAC as two nested hashes: the inner one takes the key block and the message, the outer
 * one takes its own key block and the inner digest. A message runs through init, any number of
 * update calls and final; after that, reset or init must come before the next message. The free
 * functions do this in one call for a message held in memory, and macEqual compares results.
 */
#include "hmac.h"

#include <algorithm>
#include <cstring>

template<typename Digest> void Hmac<Digest>::init(const void *key, std::uint32_t keyLength)
{
    std::uint8_t hashedKey[DigestSize];
    auto *k = static_cast<const std::uint8_t *>(key);
    // Only keys longer than a block are hashed: for SHA-256, 65 bytes shrink to 32, while 64 are
    // used as they are. hashedKey is declared outside the branch because k points into it
    // afterwards.
    if (keyLength > BlockSize) {
        Digest d;
        d.init();
        d.update(k, keyLength);
        d.final(hashedKey);
        k = hashedKey;
        keyLength = DigestSize;
    }

    // Filling whole blocks first makes a shorter key act as if padded with zeros.
    std::memset(m_innerKey, 0x36, BlockSize);
    std::memset(m_outerKey, 0x5c, BlockSize);
    for (std::uint32_t i = 0; i < keyLength; ++i) {
        m_innerKey[i] ^= k[i];
        m_outerKey[i] ^= k[i];
    }

    m_inner.init();
    m_inner.update(m_innerKey, BlockSize);
    m_outer.init();
    m_outer.update(m_outerKey, BlockSize);
    // Saved after the key blocks but before any message bytes, which is the state reset returns
    // to.
    m_savedInner = m_inner;
    m_savedOuter = m_outer;
}

template<typename Digest> void Hmac<Digest>::update(const void *data, std::uint32_t length)
{
    m_inner.update(data, length);
}

// Finishes both digests, so neither can take more data until reset or init.
template<typename Digest> void Hmac<Digest>::final(std::uint8_t *out, std::uint32_t outLength)
{
    std::uint8_t innerDigest[DigestSize];
    m_inner.final(innerDigest);
    m_outer.update(innerDigest, DigestSize);
    std::uint8_t mac[DigestSize];
    m_outer.final(mac);
    // The digest is written whole to a local buffer first, so a short out is not overrun.
    std::memcpy(out, mac, std::min(outLength, DigestSize));
}

template<typename Digest> void Hmac<Digest>::reset()
{
    m_inner = m_savedInner;
    m_outer = m_savedOuter;
}

// The member definitions live in this source file, so a further digest needs its own line here to
// link.
template class Hmac<Sha224>;
template class Hmac<Sha256>;
template class Hmac<Sha384>;
template class Hmac<Sha512>;

namespace {

template<typename H>
void oneShot(const void *key, std::uint32_t keyLength, const void *message,
             std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength)
{
    H h;
    h.init(key, keyLength);
    h.update(message, messageLength);
    h.final(out, outLength);
}

} // namespace

void hmacSha224(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength)
{
    oneShot<HmacSha224>(key, keyLength, message, messageLength, out, outLength);
}

void hmacSha256(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength)
{
    oneShot<HmacSha256>(key, keyLength, message, messageLength, out, outLength);
}

void hmacSha384(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength)
{
    oneShot<HmacSha384>(key, keyLength, message, messageLength, out, outLength);
}

void hmacSha512(const void *key, std::uint32_t keyLength, const void *message,
                std::uint32_t messageLength, std::uint8_t *out, std::uint32_t outLength)
{
    oneShot<HmacSha512>(key, keyLength, message, messageLength, out, outLength);
}

bool macEqual(const void *a, const void *b, std::size_t length)
{
    // volatile keeps the compiler from turning the loop into an early-exit comparison.
    const volatile std::uint8_t *x = static_cast<const volatile std::uint8_t *>(a);
    const volatile std::uint8_t *y = static_cast<const volatile std::uint8_t *>(b);
    // Collects every differing bit, so one mismatch anywhere leaves it non-zero. Length 0 compares
    // as equal.
    std::uint8_t diff = 0;
    for (std::size_t i = 0; i < length; ++i)
        diff |= std::uint8_t(x[i] ^ y[i]);
    return diff == 0;
}
