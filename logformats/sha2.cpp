/*
 * Computes the four SHA-2 digests from two compression functions, one on 32-bit words and one on
 * 64-bit words. Context does the work they share: start loads the initial state, update feeds
 * whole blocks to compress and keeps the rest in m_buffer, and finish pads that rest and writes
 * the digest. The digest classes add just their initial values and output length. Call init, then
 * update any number of times, then final; init again before reusing a context.
 */
#include "sha2.h"

#include <algorithm>
#include <cstring>

namespace {

// FIPS 180-4 round constants and initial hash values.
constexpr std::uint32_t K256[64] = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u,
    0xab1c5ed5u, 0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu,
    0x9bdc06a7u, 0xc19bf174u, 0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu,
    0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau, 0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u,
    0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u, 0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu,
    0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u, 0xa2bfe8a1u, 0xa81a664bu,
    0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u, 0x19a4c116u,
    0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u,
    0xc67178f2u,
};

// One constant per round, so 80 here against 64 above. The upper halves of the first 64 entries
// equal K256.
constexpr std::uint64_t K512[80] = {
    0x428a2f98d728ae22ull, 0x7137449123ef65cdull, 0xb5c0fbcfec4d3b2full, 0xe9b5dba58189dbbcull,
    0x3956c25bf348b538ull, 0x59f111f1b605d019ull, 0x923f82a4af194f9bull, 0xab1c5ed5da6d8118ull,
    0xd807aa98a3030242ull, 0x12835b0145706fbeull, 0x243185be4ee4b28cull, 0x550c7dc3d5ffb4e2ull,
    0x72be5d74f27b896full, 0x80deb1fe3b1696b1ull, 0x9bdc06a725c71235ull, 0xc19bf174cf692694ull,
    0xe49b69c19ef14ad2ull, 0xefbe4786384f25e3ull, 0x0fc19dc68b8cd5b5ull, 0x240ca1cc77ac9c65ull,
    0x2de92c6f592b0275ull, 0x4a7484aa6ea6e483ull, 0x5cb0a9dcbd41fbd4ull, 0x76f988da831153b5ull,
    0x983e5152ee66dfabull, 0xa831c66d2db43210ull, 0xb00327c898fb213full, 0xbf597fc7beef0ee4ull,
    0xc6e00bf33da88fc2ull, 0xd5a79147930aa725ull, 0x06ca6351e003826full, 0x142929670a0e6e70ull,
    0x27b70a8546d22ffcull, 0x2e1b21385c26c926ull, 0x4d2c6dfc5ac42aedull, 0x53380d139d95b3dfull,
    0x650a73548baf63deull, 0x766a0abb3c77b2a8ull, 0x81c2c92e47edaee6ull, 0x92722c851482353bull,
    0xa2bfe8a14cf10364ull, 0xa81a664bbc423001ull, 0xc24b8b70d0f89791ull, 0xc76c51a30654be30ull,
    0xd192e819d6ef5218ull, 0xd69906245565a910ull, 0xf40e35855771202aull, 0x106aa07032bbd1b8ull,
    0x19a4c116b8d2d0c8ull, 0x1e376c085141ab53ull, 0x2748774cdf8eeb99ull, 0x34b0bcb5e19b48a8ull,
    0x391c0cb3c5c95a63ull, 0x4ed8aa4ae3418acbull, 0x5b9cca4f7763e373ull, 0x682e6ff3d6b2b8a3ull,
    0x748f82ee5defb2fcull, 0x78a5636f43172f60ull, 0x84c87814a1f0ab72ull, 0x8cc702081a6439ecull,
    0x90befffa23631e28ull, 0xa4506cebde82bde9ull, 0xbef9a3f7b2c67915ull, 0xc67178f2e372532bull,
    0xca273eceea26619cull, 0xd186b8c721c0c207ull, 0xeada7dd6cde0eb1eull, 0xf57d4f7fee6ed178ull,
    0x06f067aa72176fbaull, 0x0a637dc5a2c898a6ull, 0x113f9804bef90daeull, 0x1b710b35131c471bull,
    0x28db77f523047d84ull, 0x32caab7b40c72493ull, 0x3c9ebe0a15c9bebcull, 0x431d67c49c100d4cull,
    0x4cc5d4becb3e42b6ull, 0x597f299cfc657e2aull, 0x5fcb6fab3ad6faecull, 0x6c44198c4a475817ull,
};

// These are the lower halves of the Init384 words, as Init256 holds the upper halves of Init512.
constexpr std::uint32_t Init224[8] = {
    0xc1059ed8u, 0x367cd507u, 0x3070dd17u, 0xf70e5939u,
    0xffc00b31u, 0x68581511u, 0x64f98fa7u, 0xbefa4fa4u,
};

constexpr std::uint32_t Init256[8] = {
    0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au,
    0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u,
};

constexpr std::uint64_t Init384[8] = {
    0xcbbb9d5dc1059ed8ull, 0x629a292a367cd507ull, 0x9159015a3070dd17ull, 0x152fecd8f70e5939ull,
    0x67332667ffc00b31ull, 0x8eb44a8768581511ull, 0xdb0c2e0d64f98fa7ull, 0x47b5481dbefa4fa4ull,
};

constexpr std::uint64_t Init512[8] = {
    0x6a09e667f3bcc908ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull, 0xa54ff53a5f1d36f1ull,
    0x510e527fade682d1ull, 0x9b05688c2b3e6c1full, 0x1f83d9abfb41bd6bull, 0x5be0cd19137e2179ull,
};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined for a 32-bit value.
// rotr32(1, 1) gives 0x80000000.
inline std::uint32_t rotr32(std::uint32_t x, unsigned n)
{
    return (x >> n) | (x << (32 - n));
}

// n must be 1 to 63, for the same reason.
inline std::uint64_t rotr64(std::uint64_t x, unsigned n)
{
    return (x >> n) | (x << (64 - n));
}

// Reads big-endian byte by byte, so neither the host's byte order nor the alignment of p matters;
// compress gets pointers straight into caller data. Bytes 01 02 03 04 give 0x01020304. The casts
// come before the shifts because a byte promotes to signed int, which a shift by 24 could
// overflow.
inline std::uint32_t load32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
        | std::uint32_t(p[3]);
}

inline std::uint64_t load64(const std::uint8_t *p)
{
    return (std::uint64_t(load32(p)) << 32) | load32(p + 4);
}

inline void store32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

inline void store64(std::uint8_t *p, std::uint64_t v)
{
    store32(p, std::uint32_t(v >> 32));
    store32(p + 4, std::uint32_t(v));
}

// The two storeWord overloads let finish() write either family's state: the type of the word picks
// 4 or 8 bytes.
inline void storeWord(std::uint8_t *p, std::uint32_t v)
{
    store32(p, v);
}

inline void storeWord(std::uint8_t *p, std::uint64_t v)
{
    store64(p, v);
}

} // namespace

namespace sha2detail {

// Folds count blocks into state, one after another; state must hold eight words and blocks count *
// 64 readable bytes. The additions rely on unsigned wrap-around modulo 2^32.
void Family256::compress(Word *state, const std::uint8_t *blocks, std::size_t count)
{
    std::uint32_t w[64];
    for (; count > 0; --count, blocks += BlockSize) {
        for (int t = 0; t < 16; ++t)
            w[t] = load32(blocks + 4 * t);
        // Stretches the 16 message words to one per round. w[16], for example, comes from w[0],
        // w[1], w[9] and w[14], so the words must be filled in rising order.
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0
                = rotr32(w[t - 15], 7) ^ rotr32(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = rotr32(w[t - 2], 17) ^ rotr32(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t S1 = rotr32(e, 6) ^ rotr32(e, 11) ^ rotr32(e, 25);
            // Takes the bit of f where e has a 1 and the bit of g where e has a 0.
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + S1 + ch + K256[t] + w[t];
            const std::uint32_t S0 = rotr32(a, 2) ^ rotr32(a, 13) ^ rotr32(a, 22);
            // Each result bit is the value that at least two of a, b and c have.
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = S0 + maj;
            // t1 and t2 already hold what they need of the old values. The moves run from h down
            // to a so that each variable is read before it is overwritten; e takes the old d
            // before d takes c.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding to the old state, rather than replacing it, chains this block to those before it.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

// The same scheme as Family256::compress with 64-bit words, 128-byte blocks and 80 rounds; the
// rotation and shift counts differ, so the two bodies cannot share them.
void Family512::compress(Word *state, const std::uint8_t *blocks, std::size_t count)
{
    std::uint64_t w[80];
    for (; count > 0; --count, blocks += BlockSize) {
        for (int t = 0; t < 16; ++t)
            w[t] = load64(blocks + 8 * t);
        for (int t = 16; t < 80; ++t) {
            const std::uint64_t s0 = rotr64(w[t - 15], 1) ^ rotr64(w[t - 15], 8) ^ (w[t - 15] >> 7);
            const std::uint64_t s1 = rotr64(w[t - 2], 19) ^ rotr64(w[t - 2], 61) ^ (w[t - 2] >> 6);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 80; ++t) {
            const std::uint64_t S1 = rotr64(e, 14) ^ rotr64(e, 18) ^ rotr64(e, 41);
            const std::uint64_t ch = (e & f) ^ (~e & g);
            const std::uint64_t t1 = h + S1 + ch + K512[t] + w[t];
            const std::uint64_t S0 = rotr64(a, 28) ^ rotr64(a, 34) ^ rotr64(a, 39);
            const std::uint64_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint64_t t2 = S0 + maj;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

// initial must point to eight words, even for the digests that output fewer. m_buffer needs no
// clearing, since m_buffered tells how much of it is valid.
template<typename Family> void Context<Family>::start(const Word *initial)
{
    m_compressed = 0;
    m_buffered = 0;
    std::memcpy(m_state, initial, sizeof(m_state));
}

// Works in three steps: top up a waiting partial block, compress whole blocks from the caller's
// memory, keep the remainder. How the data is split over calls does not change the digest. With
// 64-byte blocks, 10 bytes waiting and 100 coming in, 54 complete the block and 46 stay buffered.
template<typename Family> void Context<Family>::update(const void *data, std::uint32_t length)
{
    auto *in = static_cast<const std::uint8_t *>(data);
    if (length == 0)
        return;
    if (m_buffered > 0) {
        const std::uint32_t take = std::min(length, BlockSize - m_buffered);
        std::memcpy(m_buffer + m_buffered, in, take);
        m_buffered += take;
        in += take;
        length -= take;
        // Still short of a block means that all the input was taken, so nothing is left for the
        // steps below.
        if (m_buffered < BlockSize)
            return;
        Family::compress(m_state, m_buffer, 1);
        m_compressed += BlockSize;
        m_buffered = 0;
    }
    const std::uint32_t whole = length / BlockSize;
    if (whole > 0) {
        Family::compress(m_state, in, whole);
        m_compressed += std::uint64_t(whole) * BlockSize;
        in += std::size_t(whole) * BlockSize;
        length -= whole * BlockSize;
    }
    // The buffer is empty at this point and less than a block remains, so the copy starts at its
    // beginning and keeps m_buffered below BlockSize.
    if (length > 0) {
        std::memcpy(m_buffer, in, length);
        m_buffered = length;
    }
}

// Uses up the context: buffer and state are overwritten while the counters stay, so start must run
// before the next message.
template<typename Family> void Context<Family>::finish(std::uint8_t *out, unsigned words)
{
    // The length field is 8 bytes for the 64-byte family and 16 for the 128-byte family.
    constexpr std::uint32_t lengthBytes = BlockSize / 8;
    const std::uint64_t totalBytes = m_compressed + m_buffered;
    // The 0x80 byte and the length field must fit behind the waiting bytes, or a second block is
    // needed. With 64-byte blocks, 55 waiting bytes fill one block exactly (55 + 1 + 8) and 56
    // need two; with 128-byte blocks the limit is 111. m_buffer has room for two blocks for this
    // case.
    const std::uint32_t blocks = (m_buffered + 1 + lengthBytes > BlockSize) ? 2 : 1;
    const std::uint32_t end = blocks * BlockSize;

    m_buffer[m_buffered] = 0x80;
    std::memset(m_buffer + m_buffered + 1, 0, end - m_buffered - 1);
    // Length in bits, big-endian, in the last bytes; the upper half of a 128-bit field only
    // ever holds the three bits shifted out of the byte count.
    store64(m_buffer + end - 8, totalBytes << 3);
    // The smaller family must skip this: with 55 bytes waiting, end - 16 is 48, and the store
    // would overwrite message bytes.
    if constexpr (lengthBytes == 16)
        store64(m_buffer + end - 16, totalBytes >> 61);
    Family::compress(m_state, m_buffer, blocks);

    // Fewer than eight words gives the shortened digests: 7 * 4 = 28 bytes for SHA-224 and 6 * 8 =
    // 48 for SHA-384.
    for (unsigned i = 0; i < words; ++i)
        storeWord(out + i * sizeof(Word), m_state[i]);
}

// The member bodies exist in this source alone and the header declares both instantiations extern,
// so these two lines provide the code that other sources link to.
template class Context<Family256>;
template class Context<Family512>;

} // namespace sha2detail

// Must run before the first update, since m_state has no value until then.
void Sha224::init()
{
    start(Init224);
}

void Sha224::final(std::uint8_t *digest)
{
    finish(digest, 7);
}

void Sha256::init()
{
    start(Init256);
}

void Sha256::final(std::uint8_t *digest)
{
    finish(digest, 8);
}

void Sha384::init()
{
    start(Init384);
}

void Sha384::final(std::uint8_t *digest)
{
    finish(digest, 6);
}

void Sha512::init()
{
    start(Init512);
}

void Sha512::final(std::uint8_t *digest)
{
    finish(digest, 8);
}

namespace {

// Digest can be any class with init, update and final. The length is 32-bit, so input of 4 GiB or
// more has to go through a context in several updates.
template<typename Digest> void oneShot(const void *data, std::uint32_t length, std::uint8_t *digest)
{
    Digest ctx;
    ctx.init();
    ctx.update(data, length);
    ctx.final(digest);
}

} // namespace

// digest must have room for Sha224::DigestSize bytes, 28; the functions below need 32, 48 and 64.
void sha224(const void *data, std::uint32_t length, std::uint8_t *digest)
{
    oneShot<Sha224>(data, length, digest);
}

void sha256(const void *data, std::uint32_t length, std::uint8_t *digest)
{
    oneShot<Sha256>(data, length, digest);
}

void sha384(const void *data, std::uint32_t length, std::uint8_t *digest)
{
    oneShot<Sha384>(data, length, digest);
}

void sha512(const void *data, std::uint32_t length, std::uint8_t *digest)
{
    oneShot<Sha512>(data, length, digest);
}
