#pragma once

#include <QtGlobal>

namespace voiceframes {

// Calls `encodeOne(offset)` for every whole frame of `frameBytes` at the front of `size` bytes,
// in order, and returns the bytes of the frames walked, which the caller removes from its
// buffer. A frame that fails to encode is walked like any other: keeping it for a retry would
// keep it, and everything captured after it, in the buffer for ever.
template<typename EncodeOne>
qsizetype consumeWholeFrames(qsizetype size, qsizetype frameBytes, EncodeOne &&encodeOne)
{
    qsizetype offset = 0;
    for (; size - offset >= frameBytes; offset += frameBytes)
        encodeOne(offset);
    return offset;
}

} // namespace voiceframes
