/*
 * Applies AES-128 to buffers in place, with the key and the running vector held in the object.
 * Each operation asks prepare for an OpenSSL context set to its mode and passes that context to
 * run. CBC and counter mode then store the next vector in m_iv, so the order of calls decides the
 * result. The context is made on first use and dropped whenever the key changes. OpenSSL failures
 * leave as exceptions.
 */
#include "aes128.h"

#include <climits>
#include <cstring>
#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <utility>

namespace {

// Adds from the last byte upwards, with the carry folded into what is left of blocks. A counter
// ending in 00 ff plus 2 blocks gives 0xff + 2 = 0x101, so the last byte becomes 01 and the carry
// makes the one before it 01. A carry out of the first byte is dropped, so the counter wraps.
void incrementCounter(std::uint8_t *counter, std::size_t blocks)
{
    // 128-bit big-endian addition of the block count.
    for (int i = int(Aes128::BlockSize) - 1; i >= 0 && blocks != 0; --i) {
        const std::size_t sum = std::size_t(counter[i]) + (blocks & 0xff);
        counter[i] = std::uint8_t(sum);
        blocks = (blocks >> 8) + (sum >> 8);
    }
}

[[noreturn]] void openSslFailed()
{
    throw std::runtime_error("AES-128: the OpenSSL cipher failed");
}

} // namespace

Aes128::Aes128(const Aes128 &other)
{
    // Only key and vector are copied. m_ctx stays null and prepare builds one later, as two owners
    // of one context would free it twice.
    std::memcpy(m_key, other.m_key, KeySize);
    std::memcpy(m_iv, other.m_iv, BlockSize);
}

Aes128 &Aes128::operator=(const Aes128 &other)
{
    if (this != &other) {
        release();
        std::memcpy(m_key, other.m_key, KeySize);
        std::memcpy(m_iv, other.m_iv, BlockSize);
    }
    return *this;
}

// The default member values are in place before the assignment runs, so its release() meets a null
// context.
Aes128::Aes128(Aes128 &&other) noexcept
{
    *this = std::move(other);
}

Aes128 &Aes128::operator=(Aes128 &&other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(m_key, other.m_key, KeySize);
        std::memcpy(m_iv, other.m_iv, BlockSize);
        // Context and mode move together: prepare trusts m_mode to describe what m_ctx is keyed
        // for. The source keeps its key and builds a new context if used again.
        m_ctx = std::exchange(other.m_ctx, nullptr);
        m_mode = std::exchange(other.m_mode, Mode::None);
    }
    return *this;
}

Aes128::~Aes128()
{
    release();
    // A plain memset of an object about to die may be optimised away.
    OPENSSL_cleanse(m_key, KeySize);
}

void Aes128::release()
{
    EVP_CIPHER_CTX_free(m_ctx); // clears the key schedule
    m_ctx = nullptr;
    m_mode = Mode::None;
}

// The old context must go first. In an unchanged mode prepare resets only the vector, so it would
// go on with the old key.
void Aes128::init(const std::uint8_t *key)
{
    release();
    std::memcpy(m_key, key, KeySize);
    std::memset(m_iv, 0, BlockSize);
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

evp_cipher_ctx_st *Aes128::prepare(Mode mode, const std::uint8_t *iv) const
{
    if (!m_ctx) {
        m_ctx = EVP_CIPHER_CTX_new();
        if (!m_ctx)
            throw std::bad_alloc();
    }
    // In the same mode, the null cipher and key and the direction -1 mean "keep", which saves the
    // key schedule.
    if (m_mode != mode) {
        const EVP_CIPHER *cipher = nullptr;
        switch (mode) {
        case Mode::EcbEncrypt:
        case Mode::EcbDecrypt:
            cipher = EVP_aes_128_ecb();
            break;
        case Mode::CbcEncrypt:
        case Mode::CbcDecrypt:
            cipher = EVP_aes_128_cbc();
            break;
        default:
            cipher = EVP_aes_128_ctr();
            break;
        }
        // Counter mode always runs as encryption, since both directions XOR the same keystream.
        const int encrypt = mode == Mode::EcbDecrypt || mode == Mode::CbcDecrypt ? 0 : 1;
        // Stays None until setup succeeds, so a call after a failure does the full setup again.
        m_mode = Mode::None;
        if (EVP_CipherInit_ex(m_ctx, cipher, nullptr, m_key, iv, encrypt) != 1)
            openSslFailed();
        // Whole blocks in, whole blocks out: the modes here never pad.
        EVP_CIPHER_CTX_set_padding(m_ctx, 0);
        m_mode = mode;
    } else if (EVP_CipherInit_ex(m_ctx, nullptr, nullptr, nullptr, iv, -1) != 1) {
        openSslFailed();
    }
    return m_ctx;
}

void Aes128::run(evp_cipher_ctx_st *ctx, std::uint8_t *buffer, std::size_t length) const
{
    // EVP takes int lengths: long buffers go in pieces of whole blocks.
    constexpr std::size_t maxPiece = std::size_t(INT_MAX) / BlockSize * BlockSize;
    while (length > 0) {
        const std::size_t piece = length < maxPiece ? length : maxPiece;
        int written = 0;
        // Without padding, whole blocks come out at once, and so does any length in counter mode.
        // A shorter output is therefore an error.
        if (EVP_CipherUpdate(ctx, buffer, &written, buffer, int(piece)) != 1
            || std::size_t(written) != piece)
            openSslFailed();
        buffer += piece;
        length -= piece;
    }
}

void Aes128::encryptBlock(std::uint8_t *block) const
{
    run(prepare(Mode::EcbEncrypt, nullptr), block, BlockSize);
}

void Aes128::decryptBlock(std::uint8_t *block) const
{
    run(prepare(Mode::EcbDecrypt, nullptr), block, BlockSize);
}

void Aes128::cbcEncrypt(std::uint8_t *buffer, std::size_t length)
{
    // Rounds down: of 40 bytes, 32 are processed.
    const std::size_t whole = length / BlockSize * BlockSize;
    if (whole == 0)
        return;
    run(prepare(Mode::CbcEncrypt, m_iv), buffer, whole);
    std::memcpy(m_iv, buffer + whole - BlockSize, BlockSize);
}

void Aes128::cbcDecrypt(std::uint8_t *buffer, std::size_t length)
{
    const std::size_t whole = length / BlockSize * BlockSize;
    if (whole == 0)
        return;
    std::uint8_t last[BlockSize];
    // Deciphering overwrites the buffer, so the ciphertext block the next call chains from is
    // saved first.
    std::memcpy(last, buffer + whole - BlockSize, BlockSize);
    run(prepare(Mode::CbcDecrypt, m_iv), buffer, whole);
    std::memcpy(m_iv, last, BlockSize);
}

void Aes128::ctrTransform(std::uint8_t *buffer, std::size_t length)
{
    if (length == 0)
        return;
    // Each call starts on a fresh keystream block (prepare resets OpenSSL's position in it).
    run(prepare(Mode::Ctr, m_iv), buffer, length);
    // Rounds up: 20 bytes use two blocks, so the counter moves by 2.
    incrementCounter(m_iv, (length + BlockSize - 1) / BlockSize);
}
