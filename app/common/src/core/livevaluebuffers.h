#pragma once

#include "livevalues.h"

#include <array>
#include <cstddef>

// A few batch lists a live stage writes its output batches into, reused from batch to batch.
//
// A stage that changes a value of a shared batch would detach it: a new list of 10,000 pairs,
// each value copied through the meta-type, and the list freed again once the chain is done with
// it. A list from here is one the stage alone still holds, so writing it is in place (doubles
// over doubles without a call, see livevalues::assign) and its storage is kept. A list some
// receiver still holds (the throttle keeps the batches until its tick) is never written; when
// every list is held, one is let go and a new one takes its place.
class LiveValueBuffers
{
public:
    // A list of `size` pairs that nothing else holds, with room for `size + extra`; its pairs
    // hold whatever the last batch written into it left there.
    LiveValueList &take(qsizetype size, qsizetype extra = 0);

    // `to` made a copy of `from` at positions [begin, end), `to` already as long as needed.
    static void copyRange(LiveValueList &to, const LiveValueList &from, qsizetype begin,
                          qsizetype end);

private:
    std::array<LiveValueList, 3> m_lists;
    std::size_t m_next = 0;
};
