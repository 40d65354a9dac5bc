#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtEndian>
#include <QtNetwork/QHostAddress>
#include <optional>

// Multicast DNS messages (RFC 6762 over the RFC 1035 format), without sockets: what the responder
// sends and a reader for what it hears. Every read is bounded by the datagram: a name, count or
// length that runs past the end gives no message at all. Compression pointers are followed in
// names only, and only backwards, so a datagram cannot make the reader loop.
namespace mdns {

constexpr quint16 Port = 5353;
constexpr quint16 TypeA = 1;
constexpr quint16 TypeAAAA = 28;
constexpr quint16 TypeNSEC = 47;
constexpr quint16 ClassIN = 1;
// The top bit of a record's class: cache flush in answers, unicast-response wanted in questions.
constexpr quint16 ClassTopBit = 0x8000;
constexpr quint16 FlagResponse = 0x8000;
constexpr qsizetype HeaderSize = 12;
constexpr qsizetype MaxLabelBytes = 63;
constexpr qsizetype MaxNameBytes = 255;

struct Header
{
    quint16 id = 0;
    quint16 flags = 0;
    quint16 questionCount = 0;
    quint16 answerCount = 0;
    quint16 authorityCount = 0;
    quint16 additionalCount = 0;
};

struct Question
{
    QList<QByteArray> labels;
    quint16 type = 0;
    quint16 klass = 0;
};

struct Record
{
    QList<QByteArray> labels;
    quint16 type = 0;
    quint16 klass = 0;
    quint32 ttl = 0;
    QByteArray data;
};

// Every section of a message; answer, authority and additional records in one list, in order.
struct Message
{
    Header header;
    QList<Question> questions;
    QList<Record> records;
};

// What the responder says for its own name on one interface.
struct Answer
{
    quint16 id = 0;
    // The question being answered, copied into the reply for a legacy unicast querier; none in
    // a multicast answer.
    std::optional<Question> question;
    QByteArray hostLabel;
    QByteArray domainLabel;
    quint32 ttl = 0;
    quint32 ipv4 = 0;
    QList<Q_IPV6ADDR> ipv6;
};

std::optional<Header> readHeader(QByteArrayView datagram);
std::optional<Message> readMessage(QByteArrayView datagram);

// A label the wire can carry: 1 to 63 bytes.
bool validLabel(QByteArrayView label);
// The labels as text, one character per byte (Latin-1), joined by ".".
QString nameText(const QList<QByteArray> &labels);

// An AAAA question for host.domain, ID and flags 0; empty when a label is not valid.
QByteArray buildQuery(QByteArrayView hostLabel, QByteArrayView domainLabel);
// The A record, one AAAA record per IPv6 address and an empty NSEC record, the latter two naming
// the host through a pointer; empty when a label is not valid.
QByteArray buildResponse(const Answer &answer);

} // namespace mdns
