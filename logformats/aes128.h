#pragma once

#include <cstddef>
#include <cstdint>

// AES-128 block cipher with ECB, CBC and counter modes. A context is a plain value: the expanded
// key (11 round keys) and the 16-byte vector, which CBC and counter mode advance as they go.
class Aes128
{
public:
    static constexpr std::size_t BlockSize = 16;
    static constexpr std::size_t KeySize = 16;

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
    void encryptBlock(const std::uint8_t *in, std::uint8_t *out) const;

    std::uint32_t m_roundKeys[44];
    std::uint8_t m_iv[BlockSize];
};
