/*
 * Supplies the signing pair for version-3 log images; verifying signs the payload again and
 * compares the result with the stored signature, so both directions share one definition of the
 * signed bytes.
 */
#include "logauth.h"

#include "hmac.h"

#ifndef ZK_LOG_SIGNING_KEY
#error "ZK_LOG_SIGNING_KEY is set by logformats/CMakeLists.txt"
#endif

namespace {

constexpr char SigningKey[] = ZK_LOG_SIGNING_KEY;
// The extra byte is the string's terminating zero, which init leaves out by taking 32 bytes.
static_assert(sizeof SigningKey == 32 + 1, "the log signing key is 32 characters");

} // namespace

// Shifts give the same bytes on any host: 0x01020304 is written as 04 03 02 01.
void writeU32Le(std::uint8_t out[4], std::uint32_t value)
{
    out[0] = std::uint8_t(value);
    out[1] = std::uint8_t(value >> 8);
    out[2] = std::uint8_t(value >> 16);
    out[3] = std::uint8_t(value >> 24);
}

bool constantTimeEquals(const void *a, const void *b, std::size_t length)
{
    return macEqual(a, b, length);
}

void logAuthSign(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                 std::uint8_t out[log22::SignatureSize])
{
    HmacSha256 mac;
    mac.init(SigningKey, 32);
    std::uint8_t fields[8];
    writeU32Le(fields, productTag);
    writeU32Le(fields + 4, size);
    mac.update(fields, sizeof fields);
    // An empty payload arrives as null, so only the two fields are hashed.
    if (size != 0 && payload)
        mac.update(payload, size);
    mac.final(out, log22::SignatureSize);
}

bool logAuthVerify(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                   const std::uint8_t *signature)
{
    std::uint8_t expected[log22::SignatureSize];
    logAuthSign(productTag, payload, size, expected);
    return constantTimeEquals(expected, signature, sizeof expected);
}

void installLattimerworksLogAuth()
{
    log22::installHmacHooks(logAuthSign, logAuthVerify);
}
