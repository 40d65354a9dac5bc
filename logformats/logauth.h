#pragma once

#include "log22.h"

#include <cstddef>
#include <cstdint>

// The application's log22 signing hooks: HMAC-SHA-256 under the build's signing key over the
// product tag and payload size (uint32 little-endian each) followed by the payload bytes. They
// catch damage and edits of a signed file; since the key is in the binary they do not prove who
// wrote it.

void logAuthSign(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                 std::uint8_t out[log22::SignatureSize]);
bool logAuthVerify(std::uint32_t productTag, const std::uint8_t *payload, std::uint32_t size,
                   const std::uint8_t *signature);

// Installs the pair above into the log22 registry. Call once at start-up.
void installLattimerworksLogAuth();

void writeU32Le(std::uint8_t out[4], std::uint32_t value);
// Time depends only on the length; length 0 gives true.
bool constantTimeEquals(const void *a, const void *b, std::size_t length);
