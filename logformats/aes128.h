#pragma once

#include <cstddef>
#include <cstdint>

struct evp_cipher_ctx_st;

// AES-128 block cipher with ECB, CBC and counter modes, on OpenSSL's EVP interface (hardware AES
// where the processor has it, constant time either way). A context holds the key and the 16-byte
// vector, which CBC and counter mode advance as they go; it copies like a value. One context
// serves one thread at a time (even through const calls: the OpenSSL state is reused).
class Aes128
{
public:
    static constexpr std::size_t BlockSize = 16;
    static constexpr std::size_t KeySize = 16;

    Aes128() = default;
    Aes128(const Aes128 &other);
    Aes128 &operator=(const Aes128 &other);
    Aes128(Aes128 &&other) noexcept;
    Aes128 &operator=(Aes128 &&other) noexcept;
    ~Aes128();

    void init(const std::uint8_t *key);
    void init(const std::uint8_t *key, const std::uint8_t *iv);
    void setIv(const std::uint8_t *iv);

    // One block in place.
    void encryptBlock(std::uint8_t *block) const;
    void decryptBlock(std::uint8_t *block) const;

    // Whole blocks only; a trailing partial block is left untouched. The vector ends as the last
    // ciphertext block, so consecutive calls chain.
    void cbcEncrypt(std::uint8_t *buffer, std::size_t length);
    void cbcDecrypt(std::uint8_t *buffer, std::size_t length);

    // Counter mode over any length, in place; encryption and decryption are the same. The counter
    // (the vector) is incremented as a 128-bit big-endian number after every keystream block,
    // including a block only partly used: unused keystream bytes are not carried to the next call.
    void ctrTransform(std::uint8_t *buffer, std::size_t length);

private:
    enum class Mode : std::uint8_t { None, EcbEncrypt, EcbDecrypt, CbcEncrypt, CbcDecrypt, Ctr };

    // The OpenSSL context set up for `mode` under the key, its vector set to `iv`. The key
    // schedule is made once per mode change; a call in the same mode only resets the vector.
    evp_cipher_ctx_st *prepare(Mode mode, const std::uint8_t *iv) const;
    void run(evp_cipher_ctx_st *ctx, std::uint8_t *buffer, std::size_t length) const;
    void release();

    std::uint8_t m_key[KeySize] = {};
    std::uint8_t m_iv[BlockSize] = {};
    mutable evp_cipher_ctx_st *m_ctx = nullptr;
    mutable Mode m_mode = Mode::None;
};
