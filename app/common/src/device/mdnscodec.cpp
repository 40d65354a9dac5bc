/*
 * Reads and writes DNS messages in the wire form that multicast DNS uses: big-endian numbers,
 * length-prefixed labels, and names that may end in a pointer to earlier bytes. readMessage()
 * moves a Reader through the datagram from front to back, and one value that cannot be read fails
 * the whole message. buildQuery() and buildResponse() append their fields in wire order, so the
 * order of the calls is the format; they give an empty array on failure.
 */
#include "mdnscodec.h"

namespace mdns {

namespace {

// A bounds-checked cursor over bytes it does not own, so the datagram must outlive it. A read that
// fails gives no value and leaves the position where it was.
class Reader
{
public:
    explicit Reader(QByteArrayView data)
        : m_data(data)
    {
    }

    qsizetype pos() const { return m_pos; }
    // Compares with the bytes left instead of adding to the position, so a large count cannot
    // overflow.
    bool has(qsizetype count) const { return count >= 0 && m_data.size() - m_pos >= count; }

    std::optional<quint16> u16()
    {
        if (!has(2))
            return std::nullopt;
        const quint16 value = qFromBigEndian<quint16>(m_data.data() + m_pos);
        m_pos += 2;
        return value;
    }

    std::optional<quint32> u32()
    {
        if (!has(4))
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return value;
    }

    std::optional<QByteArray> bytes(qsizetype count)
    {
        if (!has(count))
            return std::nullopt;
        QByteArray value = m_data.sliced(m_pos, count).toByteArray();
        m_pos += count;
        return value;
    }

    // A name at the current position. After a compression pointer the reader continues behind
    // the pointer; each pointer must go behind the header and to an offset before the previous
    // one, which bounds the number of jumps by the datagram's size.
    std::optional<QList<QByteArray>> name()
    {
        QList<QByteArray> labels;
        // `at` walks the labels, `limit` is the offset the next pointer must stay below, and
        // `resume` is where reading continues after the first pointer, -1 while none was followed.
        qsizetype at = m_pos;
        qsizetype limit = m_pos;
        qsizetype resume = -1;
        // The wire form's length: every length byte and label, and the closing zero.
        qsizetype total = 1;
        while (true) {
            if (at >= m_data.size())
                return std::nullopt;
            const auto length = static_cast<quint8>(m_data[at]);
            if (length == 0) {
                m_pos = resume >= 0 ? resume : at + 1;
                return labels;
            }
            if ((length & 0xC0) == 0xC0) {
                if (at + 1 >= m_data.size())
                    return std::nullopt;
                // The low six bits of the first byte and the whole second byte form the offset
                // from the start of the datagram: C0 0C gives 12.
                const qsizetype target
                    = ((length & 0x3F) << 8) | static_cast<quint8>(m_data[at + 1]);
                // A name at offset 40 may point to 20, and a pointer met from there must go below
                // 20. A pointer to itself or forwards is refused, so the walk cannot circle.
                if (target >= limit || target < HeaderSize)
                    return std::nullopt;
                // Only the first pointer sets this: the name's own bytes end there, however many
                // jumps follow.
                if (resume < 0)
                    resume = at + 2;
                limit = target;
                at = target;
                continue;
            }
            // 0x40 and 0x80 are extended label types nobody uses: not a name we read.
            if ((length & 0xC0) != 0)
                return std::nullopt;
            // "host" and "local" add up to 1 + 5 + 6 = 12. Labels reached through pointers count
            // too, so compression cannot stretch a name past the limit.
            total += length + 1;
            if (total > MaxNameBytes || at + 1 + length > m_data.size())
                return std::nullopt;
            labels.append(m_data.sliced(at + 1, length).toByteArray());
            at += 1 + length;
        }
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes the labels without compression. On failure part of the name may already be in `out`, so
// the caller must discard the buffer, as both builders do.
bool putName(QByteArray &out, const QList<QByteArray> &labels)
{
    qsizetype total = 1;
    for (const QByteArray &label : labels) {
        if (!validLabel(label))
            return false;
        total += label.size() + 1;
        out.append(static_cast<char>(label.size()));
        out.append(label);
    }
    out.append('\0');
    return total <= MaxNameBytes;
}

// The field order mirrors readHeader(); the two must change together.
void putHeader(QByteArray &out, const Header &header)
{
    put16(out, header.id);
    put16(out, header.flags);
    put16(out, header.questionCount);
    put16(out, header.answerCount);
    put16(out, header.authorityCount);
    put16(out, header.additionalCount);
}

} // namespace

bool validLabel(QByteArrayView label)
{
    // An empty label would be written as a lone zero byte, which ends a name early.
    return !label.isEmpty() && label.size() <= MaxLabelBytes;
}

// Dots inside a label are not escaped: "a.b" and "local" read the same as "a", "b" and "local", so
// the text cannot always be split back into labels.
QString nameText(const QList<QByteArray> &labels)
{
    QString text;
    for (const QByteArray &label : labels) {
        if (!text.isEmpty())
            text.append(QLatin1Char('.'));
        text.append(QString::fromLatin1(label));
    }
    return text;
}

std::optional<Header> readHeader(QByteArrayView datagram)
{
    Reader reader(datagram);
    // This one test covers the six reads below, which is why their results are used unchecked.
    if (!reader.has(HeaderSize))
        return std::nullopt;
    Header header;
    header.id = *reader.u16();
    header.flags = *reader.u16();
    header.questionCount = *reader.u16();
    header.answerCount = *reader.u16();
    header.authorityCount = *reader.u16();
    header.additionalCount = *reader.u16();
    return header;
}

std::optional<Message> readMessage(QByteArrayView datagram)
{
    const auto header = readHeader(datagram);
    if (!header)
        return std::nullopt;
    Message message;
    message.header = *header;
    // Given the whole datagram, not the part behind the header, because name pointers count from
    // its first byte. The header is then skipped.
    Reader reader(datagram);
    reader.bytes(HeaderSize);
    // Counts are not trusted for sizing: each entry is read, or the whole message fails.
    for (int i = 0; i < header->questionCount; ++i) {
        Question question;
        auto labels = reader.name();
        const auto type = reader.u16();
        const auto klass = reader.u16();
        // Testing after all the reads is enough: a later read may succeed from the wrong place
        // once one has failed, but its value is then dropped.
        if (!labels || !type || !klass)
            return std::nullopt;
        question.labels = std::move(*labels);
        question.type = *type;
        question.klass = *klass;
        message.questions.append(std::move(question));
    }
    // Answer, authority and additional records share one layout and are read as one run; only the
    // header's counts tell where each section ends. The sum is at most 3 * 65535, which fits an
    // int.
    const int records = header->answerCount + header->authorityCount + header->additionalCount;
    for (int i = 0; i < records; ++i) {
        Record record;
        auto labels = reader.name();
        const auto type = reader.u16();
        const auto klass = reader.u16();
        const auto ttl = reader.u32();
        const auto length = reader.u16();
        if (!labels || !type || !klass || !ttl || !length)
            return std::nullopt;
        // Kept as raw bytes. A name inside may hold a pointer into the datagram, which cannot be
        // followed from this copy alone.
        auto data = reader.bytes(*length);
        if (!data)
            return std::nullopt;
        record.labels = std::move(*labels);
        record.type = *type;
        record.klass = *klass;
        record.ttl = *ttl;
        record.data = std::move(*data);
        message.records.append(std::move(record));
    }
    return message;
}

// Asks for the IPv6 addresses of a two-label name. For "host" and "local" that is 12 bytes of
// header, 12 of name and 4 of type and class, 28 in all. A label that is empty or too long gives
// an empty array.
QByteArray buildQuery(QByteArrayView hostLabel, QByteArrayView domainLabel)
{
    QByteArray out;
    Header header;
    header.questionCount = 1;
    putHeader(out, header);
    if (!putName(out, { hostLabel.toByteArray(), domainLabel.toByteArray() }))
        return {};
    put16(out, TypeAAAA);
    put16(out, ClassIN);
    return out;
}

QByteArray buildResponse(const Answer &answer)
{
    QByteArray out;
    Header header;
    header.id = answer.id;
    header.flags = FlagResponse;
    header.questionCount = answer.question ? 1 : 0;
    header.answerCount = 1;
    header.additionalCount = static_cast<quint16>(answer.ipv6.size() + 1);
    // The cast above can cut a large count, so this refuses the answer before the header is
    // written. The extra one is the record that closes the message.
    if (answer.ipv6.size() + 1 > 0xFFFF)
        return {};
    putHeader(out, header);
    if (answer.question) {
        if (!putName(out, answer.question->labels))
            return {};
        put16(out, answer.question->type);
        put16(out, answer.question->klass);
    }
    // The host's name is written once; the later records point at it.
    const auto nameOffset = static_cast<quint16>(out.size());
    if (!putName(out, { answer.hostLabel, answer.domainLabel }))
        return {};
    // The two top bits mark a pointer: without a question the name starts at 12, giving 0xC00C.
    // Only the header and at most one question come before it, so the offset fits the fourteen
    // bits left.
    const quint16 pointer = 0xC000 | nameOffset;
    // In multicast DNS the top class bit of a record tells receivers to replace their cached
    // records of that name and type instead of adding to them.
    const quint16 cacheFlushIn = ClassTopBit | ClassIN;
    put16(out, TypeA);
    put16(out, cacheFlushIn);
    put32(out, answer.ttl);
    put16(out, 4);
    put32(out, answer.ipv4);
    for (const Q_IPV6ADDR &address : answer.ipv6) {
        put16(out, pointer);
        put16(out, TypeAAAA);
        put16(out, cacheFlushIn);
        put32(out, answer.ttl);
        put16(out, 16);
        // These bytes are already in network order, so they are copied without swapping. With the
        // pointer in place of the name, each such record takes 28 bytes.
        out.append(reinterpret_cast<const char *>(address.c), 16);
    }
    put16(out, pointer);
    put16(out, TypeNSEC);
    put16(out, cacheFlushIn);
    put32(out, answer.ttl);
    put16(out, 0);
    return out;
}

} // namespace mdns
