#pragma once

#include <cstddef>
#include <cstdint>

// SHA-224, SHA-256, SHA-384 and SHA-512. Contexts are plain values without allocation, so a
// digest (or an HMAC built on them) can live entirely on the stack. Whole blocks are compressed
// straight from the caller's buffer; only a trailing partial block is copied.

namespace sha2detail {

struct Family256
{
    using Word = std::uint32_t;
    static constexpr std::uint32_t BlockSize = 64;
    static void compress(Word *state, const std::uint8_t *blocks, std::size_t count);
};

struct Family512
{
    using Word = std::uint64_t;
    static constexpr std::uint32_t BlockSize = 128;
    static void compress(Word *state, const std::uint8_t *blocks, std::size_t count);
};

template<typename Family> class Context
{
public:
    using Word = typename Family::Word;
    static constexpr std::uint32_t BlockSize = Family::BlockSize;

    void update(const void *data, std::uint32_t length);

protected:
    void start(const Word *initial);
    // Pads, compresses the last block or two and writes the first `words` state words big-endian.
    void finish(std::uint8_t *out, unsigned words);

private:
    std::uint64_t m_compressed = 0; // bytes already run through the compression function
    std::uint32_t m_buffered = 0; // bytes waiting in m_buffer, always below one block
    std::uint8_t m_buffer[2 * BlockSize];
    Word m_state[8];
};

extern template class Context<Family256>;
extern template class Context<Family512>;

} // namespace sha2detail

class Sha224 : public sha2detail::Context<sha2detail::Family256>
{
public:
    static constexpr std::uint32_t DigestSize = 28;
    void init();
    void final(std::uint8_t *digest);
};

class Sha256 : public sha2detail::Context<sha2detail::Family256>
{
public:
    static constexpr std::uint32_t DigestSize = 32;
    void init();
    void final(std::uint8_t *digest);
};

class Sha384 : public sha2detail::Context<sha2detail::Family512>
{
public:
    static constexpr std::uint32_t DigestSize = 48;
    void init();
    void final(std::uint8_t *digest);
};

class Sha512 : public sha2detail::Context<sha2detail::Family512>
{
public:
    static constexpr std::uint32_t DigestSize = 64;
    void init();
    void final(std::uint8_t *digest);
};

void sha224(const void *data, std::uint32_t length, std::uint8_t *digest);
void sha256(const void *data, std::uint32_t length, std::uint8_t *digest);
void sha384(const void *data, std::uint32_t length, std::uint8_t *digest);
void sha512(const void *data, std::uint32_t length, std::uint8_t *digest);
