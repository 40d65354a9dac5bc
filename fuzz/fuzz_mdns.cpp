// Multicast DNS datagrams as the responder hears them: header, questions and every record.
#include "mdnscodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Reads one datagram twice, as a header alone and as a whole message, and aborts if a message
// comes without a header or breaks the count and name length checks. The first question, if any,
// then goes into a reply that passes through the same reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto header = mdns::readHeader(datagram);
    const auto message = mdns::readMessage(datagram);
    if (message && !header)
        std::abort();
    if (!message)
        return 0;
    if (message->questions.size() != message->header.questionCount)
        std::abort();
    for (const mdns::Question &question : message->questions) {
        // Counts the name in its encoded form: a length byte before each label, plus the closing
        // zero byte as the initial 1. Labels "host" and "local" give 1 + 5 + 6 = 12.
        qsizetype total = 1;
        for (const QByteArray &label : question.labels)
            total += label.size() + 1;
        if (total > mdns::MaxNameBytes)
            std::abort();
        (void)mdns::nameText(question.labels);
    }
    // A name read can be answered: the reply reads back with the same question.
    if (!message->questions.isEmpty()) {
        mdns::Answer answer;
        answer.question = message->questions.first();
        answer.hostLabel = "host";
        answer.domainLabel = "local";
        const QByteArray reply = mdns::buildResponse(answer);
        // The reply is built whatever the labels hold, but the read-back is compared only if
        // validLabel accepts each one.
        bool labelsValid = true;
        for (const QByteArray &label : answer.question->labels)
            labelsValid = labelsValid && mdns::validLabel(label);
        if (labelsValid) {
            const auto back = mdns::readMessage(reply);
            if (!back || back->questions.size() != 1
                || back->questions.first().labels != answer.question->labels)
                std::abort();
        }
    }
    for (const mdns::Record &record : message->records)
        (void)mdns::nameText(record.labels);
    return 0;
}
