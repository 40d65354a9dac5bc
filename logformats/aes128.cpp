#include "aes128.h"

#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t xtime(std::uint8_t a)
{
    return std::uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t p = 0;
    while (b) {
        if (b & 1)
            p ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return p;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n)
{
    return std::uint8_t((x << n) | (x >> (8 - n)));
}

// The S-box is derived (multiplicative inverse in GF(2^8), then the affine map) rather than typed
// in, so a mistyped entry cannot hide in it.
constexpr std::array<std::uint8_t, 256> makeSbox()
{
    std::array<std::uint8_t, 256> s {};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t inv = 0;
        for (int y = 1; x != 0 && y < 256; ++y) {
            if (gmul(std::uint8_t(x), std::uint8_t(y)) == 1) {
                inv = std::uint8_t(y);
                break;
            }
        }
        s[x] = std::uint8_t(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^ rotl8(inv, 4)
                            ^ 0x63);
    }
    return s;
}

constexpr std::array<std::uint8_t, 256> invert(const std::array<std::uint8_t, 256> &s)
{
    std::array<std::uint8_t, 256> inv {};
    for (int x = 0; x < 256; ++x)
        inv[s[x]] = std::uint8_t(x);
    return inv;
}

constexpr std::array<std::uint8_t, 256> Sbox = makeSbox();
constexpr std::array<std::uint8_t, 256> InvSbox = invert(Sbox);

constexpr std::uint32_t rotr32(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Round table: SubBytes and MixColumns of one byte in one column, rotated for the other rows.
constexpr std::array<std::uint32_t, 256> makeTe(int rotation)
{
    std::array<std::uint32_t, 256> t {};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = Sbox[x];
        const std::uint32_t w = (std::uint32_t(xtime(s)) << 24) | (std::uint32_t(s) << 16)
            | (std::uint32_t(s) << 8) | std::uint32_t(xtime(s) ^ s);
        t[x] = rotation ? rotr32(w, rotation) : w;
    }
    return t;
}

constexpr std::array<std::uint32_t, 256> Te0 = makeTe(0);
constexpr std::array<std::uint32_t, 256> Te1 = makeTe(8);
constexpr std::array<std::uint32_t, 256> Te2 = makeTe(16);
constexpr std::array<std::uint32_t, 256> Te3 = makeTe(24);

inline std::uint32_t load32(const std::uint8_t *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
        | std::uint32_t(p[3]);
}

inline void store32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

inline std::uint32_t subWord(std::uint32_t w)
{
    return (std::uint32_t(Sbox[w >> 24]) << 24) | (std::uint32_t(Sbox[(w >> 16) & 0xff]) << 16)
        | (std::uint32_t(Sbox[(w >> 8) & 0xff]) << 8) | std::uint32_t(Sbox[w & 0xff]);
}

void incrementCounter(std::uint8_t *counter)
{
    for (int i = 15; i >= 0; --i) {
        if (++counter[i] != 0)
            break;
    }
}

} // namespace

void Aes128::init(const std::uint8_t *key)
{
    for (int i = 0; i < 4; ++i)
        m_roundKeys[i] = load32(key + 4 * i);
    std::uint8_t rcon = 0x01;
    for (int i = 4; i < 44; ++i) {
        std::uint32_t t = m_roundKeys[i - 1];
        if (i % 4 == 0) {
            t = subWord((t << 8) | (t >> 24)) ^ (std::uint32_t(rcon) << 24);
            rcon = xtime(rcon);
        }
        m_roundKeys[i] = m_roundKeys[i - 4] ^ t;
    }
    std::memset(m_iv, 0, sizeof(m_iv));
}

void Aes128::init(const std::uint8_t *key, const std::uint8_t *iv)
{
    init(key);
    setIv(iv);
}

void Aes128::setIv(const std::uint8_t *iv)
{
    std::memcpy(m_iv, iv, BlockSize);
}

void Aes128::encryptBlock(const std::uint8_t *in, std::uint8_t *out) const
{
    const std::uint32_t *rk = m_roundKeys;
    std::uint32_t s0 = load32(in) ^ rk[0];
    std::uint32_t s1 = load32(in + 4) ^ rk[1];
    std::uint32_t s2 = load32(in + 8) ^ rk[2];
    std::uint32_t s3 = load32(in + 12) ^ rk[3];
    for (int round = 1; round < 10; ++round) {
        rk += 4;
        const std::uint32_t t0 = Te0[s0 >> 24] ^ Te1[(s1 >> 16) & 0xff] ^ Te2[(s2 >> 8) & 0xff]
            ^ Te3[s3 & 0xff] ^ rk[0];
        const std::uint32_t t1 = Te0[s1 >> 24] ^ Te1[(s2 >> 16) & 0xff] ^ Te2[(s3 >> 8) & 0xff]
            ^ Te3[s0 & 0xff] ^ rk[1];
        const std::uint32_t t2 = Te0[s2 >> 24] ^ Te1[(s3 >> 16) & 0xff] ^ Te2[(s0 >> 8) & 0xff]
            ^ Te3[s1 & 0xff] ^ rk[2];
        const std::uint32_t t3 = Te0[s3 >> 24] ^ Te1[(s0 >> 16) & 0xff] ^ Te2[(s1 >> 8) & 0xff]
            ^ Te3[s2 & 0xff] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   std::uint32_t k) {
        return ((std::uint32_t(Sbox[a >> 24]) << 24) | (std::uint32_t(Sbox[(b >> 16) & 0xff]) << 16)
                | (std::uint32_t(Sbox[(c >> 8) & 0xff]) << 8) | std::uint32_t(Sbox[d & 0xff]))
            ^ k;
    };
    store32(out, last(s0, s1, s2, s3, rk[0]));
    store32(out + 4, last(s1, s2, s3, s0, rk[1]));
    store32(out + 8, last(s2, s3, s0, s1, rk[2]));
    store32(out + 12, last(s3, s0, s1, s2, rk[3]));
}

void Aes128::encryptBlock(std::uint8_t *block) const
{
    encryptBlock(block, block);
}

void Aes128::decryptBlock(std::uint8_t *block) const
{
    // Decryption only serves ECB and CBC, which nothing on a hot path uses, so it is the plain
    // inverse cipher on bytes. state[r + 4c] is row r of column c.
    std::uint8_t *state = block;
    auto addRoundKey = [&](int round) {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t k = m_roundKeys[4 * round + c];
            state[4 * c] ^= std::uint8_t(k >> 24);
            state[4 * c + 1] ^= std::uint8_t(k >> 16);
            state[4 * c + 2] ^= std::uint8_t(k >> 8);
            state[4 * c + 3] ^= std::uint8_t(k);
        }
    };
    auto invShiftSub = [&] {
        std::uint8_t t[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                t[r + 4 * ((c + r) % 4)] = InvSbox[state[r + 4 * c]];
        std::memcpy(state, t, 16);
    };
    auto invMixColumns = [&] {
        for (int c = 0; c < 4; ++c) {
            std::uint8_t *col = state + 4 * c;
            const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
            col[0] = gmul(a0, 14) ^ gmul(a1, 11) ^ gmul(a2, 13) ^ gmul(a3, 9);
            col[1] = gmul(a0, 9) ^ gmul(a1, 14) ^ gmul(a2, 11) ^ gmul(a3, 13);
            col[2] = gmul(a0, 13) ^ gmul(a1, 9) ^ gmul(a2, 14) ^ gmul(a3, 11);
            col[3] = gmul(a0, 11) ^ gmul(a1, 13) ^ gmul(a2, 9) ^ gmul(a3, 14);
        }
    };

    addRoundKey(10);
    for (int round = 9; round >= 1; --round) {
        invShiftSub();
        addRoundKey(round);
        invMixColumns();
    }
    invShiftSub();
    addRoundKey(0);
}

void Aes128::cbcEncrypt(std::uint8_t *buffer, std::size_t length)
{
    for (std::size_t off = 0; off + BlockSize <= length; off += BlockSize) {
        std::uint8_t *block = buffer + off;
        for (std::size_t i = 0; i < BlockSize; ++i)
            block[i] ^= m_iv[i];
        encryptBlock(block, block);
        std::memcpy(m_iv, block, BlockSize);
    }
}

void Aes128::cbcDecrypt(std::uint8_t *buffer, std::size_t length)
{
    std::uint8_t cipher[BlockSize];
    for (std::size_t off = 0; off + BlockSize <= length; off += BlockSize) {
        std::uint8_t *block = buffer + off;
        std::memcpy(cipher, block, BlockSize);
        decryptBlock(block);
        for (std::size_t i = 0; i < BlockSize; ++i)
            block[i] ^= m_iv[i];
        std::memcpy(m_iv, cipher, BlockSize);
    }
}

void Aes128::ctrTransform(std::uint8_t *buffer, std::size_t length)
{
    std::uint8_t keystream[BlockSize];
    std::size_t off = 0;
    for (; off + BlockSize <= length; off += BlockSize) {
        encryptBlock(m_iv, keystream);
        incrementCounter(m_iv);
        // Word-sized XOR; memcpy keeps it free of alignment assumptions.
        std::uint64_t d[2], k[2];
        std::memcpy(d, buffer + off, BlockSize);
        std::memcpy(k, keystream, BlockSize);
        d[0] ^= k[0];
        d[1] ^= k[1];
        std::memcpy(buffer + off, d, BlockSize);
    }
    if (off < length) {
        encryptBlock(m_iv, keystream);
        incrementCounter(m_iv);
        for (std::size_t i = 0; off + i < length; ++i)
            buffer[off + i] ^= keystream[i];
    }
}
