/*
 * Picks a list that no receiver still shares, so a stage can overwrite its pairs without a detach.
 */
#include "livevaluebuffers.h"

LiveValueList &LiveValueBuffers::take(qsizetype size, qsizetype extra)
{
    LiveValueList *list = nullptr;
    for (LiveValueList &candidate : m_lists) {
        // A list never allocated counts as shared; it gets storage below.
        if (candidate.isDetached()) {
            list = &candidate;
            break;
        }
    }
    if (!list) {
        // Every list is still held, so they are given up in turn: 0, 1, 2, then 0 again.
        list = &m_lists[m_next];
        m_next = (m_next + 1) % m_lists.size();
        *list = LiveValueList();
    }
    // Reserving before the resize lets the caller append `extra` pairs without a reallocation.
    list->reserve(size + extra);
    list->resize(size);
    return *list;
}

void LiveValueBuffers::copyRange(LiveValueList &to, const LiveValueList &from, qsizetype begin,
                                 qsizetype end)
{
    LiveValue *out = to.data();
    const LiveValue *in = from.constData();
    for (qsizetype i = begin; i < end; ++i)
        livevalues::assign(out[i], in[i]);
}
