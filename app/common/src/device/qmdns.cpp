/*
 * Sends and answers name questions over IPv6 multicast through UDP sockets opened by the
 * constructor. Sockets bound to link-local addresses send the questions and hear direct replies,
 * while one shared socket on port 5353 hears the group. Both kinds feed onReadyRead, which works
 * out the arrival interface, parks the datagram's origin in m_received and hands the bytes to
 * readQuery or readResponse by their flags. sendResponse uses that origin to choose between a
 * group answer and a direct reply; with none set it sends on each link.
 */
#include "qmdns.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>
#include <cstring>

namespace {

const QHostAddress &groupAddress()
{
    static const QHostAddress group(QStringLiteral("FF02::FB"));
    return group;
}

// Returns a copy of the group address with the interface name as its scope, since an FF02::
// address means nothing without a link. An index with no name leaves it unscoped.
QHostAddress groupOn(int interfaceIndex)
{
    QHostAddress group = groupAddress();
    const QString name = QNetworkInterface::interfaceNameFromIndex(interfaceIndex);
    if (!name.isEmpty())
        group.setScopeId(name);
    return group;
}

// Compares the 16 raw bytes rather than the QHostAddress objects, whose equality also takes the
// scope id into account. The interface's entries are read at call time, so address changes are
// noticed.
bool isOwnAddress(const QHostAddress &address, int interfaceIndex)
{
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return false;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const auto entries = QNetworkInterface::interfaceFromIndex(interfaceIndex).addressEntries();
    return std::any_of(entries.cbegin(), entries.cend(), [&](const QNetworkAddressEntry &entry) {
        const QHostAddress ip = entry.ip();
        return ip.protocol() == QAbstractSocket::IPv6Protocol
            && std::memcmp(ip.toIPv6Address().c, bytes.c, sizeof bytes.c) == 0;
    });
}

} // namespace

qMDNS::qMDNS(QObject *parent)
    : QObject(parent)
{
    openSockets();
}

qMDNS::~qMDNS() = default;

void qMDNS::openSockets()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (iface.type() != QNetworkInterface::Ethernet && iface.type() != QNetworkInterface::Wifi)
            continue;
        bool linkLocal = false;
        const auto entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv6Protocol || !ip.isLinkLocal())
                continue;
            linkLocal = true;
            auto *socket = new QUdpSocket(this);
            m_sockets.append({ socket, iface.index() });
            connect(socket, &QUdpSocket::readyRead, this, &qMDNS::onReadyRead);
            // Port 0 lets the system pick a free port, so questions leave from a port other than
            // 5353 and can be answered directly to this socket.
            if (!socket->bind(ip, 0, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
                qInfo() << "Bind failed!";
                continue;
            }
            socket->setMulticastInterface(iface);
            if (!socket->joinMulticastGroup(groupAddress(), iface))
                qInfo() << "Failed to connect to multicast group";
        }
        // Added once per interface, however many link-local addresses it has; onReadyRead drops
        // datagrams from interfaces that are not in this list.
        if (linkLocal)
            m_groupInterfaces.append(iface.index());
    }
    if (m_groupInterfaces.isEmpty())
        return;
    m_groupSocket = new QUdpSocket(this);
    connect(m_groupSocket, &QUdpSocket::readyRead, this, &qMDNS::onReadyRead);
    if (!m_groupSocket->bind(QHostAddress::AnyIPv6, mdns::Port,
                             QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        qInfo() << "Bind failed!";
        return;
    }
    for (int index : std::as_const(m_groupInterfaces)) {
        if (!m_groupSocket->joinMulticastGroup(groupAddress(),
                                               QNetworkInterface::interfaceFromIndex(index)))
            qInfo() << "Failed to connect to multicast group";
    }
}

QString qMDNS::qualifiedName(const QString &name)
{
    if (name.endsWith(QLatin1Char('.')))
        return {};
    if (!name.contains(QLatin1Char('.')))
        return name + QStringLiteral(".local");
    return name;
}

// The offsets assume a 12-byte header, then the record's uncompressed name. For a.local, k is 7:
// the type is at 21 and 22, the class at 23 and 24, the low length byte at 30 and the address from
// 31. The first size check covers the fixed fields, the second the bytes that the length
// announces.
QString qMDNS::responseIPv4Address(const QByteArray &data, const QString &name)
{
    const qsizetype k = name.size();
    if (data.size() < k + 27)
        return {};
    const auto byte = [&](qsizetype at) { return static_cast<quint8>(data[at]); };
    const quint16 type = (byte(k + 14) << 8) | byte(k + 15);
    const quint16 klass = (byte(k + 16) << 8) | byte(k + 17);
    if (type != mdns::TypeA || klass != (mdns::ClassTopBit | mdns::ClassIN))
        return {};
    const qsizetype count = byte(k + 23);
    if (k + 24 + count > data.size())
        return {};
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts.append(QString::number(byte(k + 24 + i)));
    return parts.join(QLatin1Char('.'));
}

void qMDNS::setTTL(uint ttl)
{
    m_ttl = ttl;
}

// A rejected name leaves the previous one in force. Nothing is announced here; the new name takes
// effect with the next query or sendResponse call.
void qMDNS::setHostName(const QString &name)
{
    if (name.contains(QLatin1Char('.')) && !name.endsWith(QStringLiteral(".local"))) {
        qWarning() << "Invalid domain name";
        return;
    }
    m_hostName = qualifiedName(name);
}

// Both outputs are written even when the result is false. Lengths are counted in UTF-8 bytes, not
// characters: 32 two-byte letters make 64 bytes and exceed the limit of 63.
bool qMDNS::splitName(const QString &name, QByteArray *host, QByteArray *domain,
                      const char *function) const
{
    // Labels between the first and the last are dropped: a.b.local is asked as a.local.
    *host = name.section(QLatin1Char('.'), 0, 0).toUtf8();
    *domain = name.section(QLatin1Char('.'), -1).toUtf8();
    if (host->size() > mdns::MaxLabelBytes) {
        qWarning() << function << *host << "is too long!";
        return false;
    }
    return mdns::validLabel(*host) && mdns::validLabel(*domain);
}

void qMDNS::lookup(const QString &name)
{
    if (name.isEmpty()) {
        qWarning() << "lookup:"
                   << "Empty host name specified";
        return;
    }
    const QString n = qualifiedName(name);
    if (n.isEmpty())
        return;
    if (!n.endsWith(QStringLiteral(".local"), Qt::CaseInsensitive)) {
        // Passing this as context drops the callback if the object is destroyed before the
        // resolver finishes.
        QHostInfo::lookupHost(n, this, [this](const QHostInfo &info) { Q_EMIT hostFound(info); });
        return;
    }
    QByteArray host;
    QByteArray domain;
    if (!splitName(n, &host, &domain, "lookup:"))
        return;
    sendPacket(mdns::buildQuery(host, domain));
}

void qMDNS::writeToGroup(QUdpSocket *socket, int interfaceIndex, const QByteArray &data)
{
    // The link is given both as the address scope and as the interface index, because the group
    // socket serves several interfaces and its binding does not pick one.
    QNetworkDatagram datagram(data, groupOn(interfaceIndex), mdns::Port);
    datagram.setInterfaceIndex(static_cast<uint>(interfaceIndex));
    socket->writeDatagram(datagram);
}

void qMDNS::sendPacket(const QByteArray &data)
{
    if (data.isEmpty())
        return;
    for (const LinkSocket &link : std::as_const(m_sockets))
        writeToGroup(link.socket, link.interfaceIndex, data);
}

void qMDNS::onReadyRead()
{
    auto *socket = qobject_cast<QUdpSocket *>(sender());
    if (!socket)
        return;
    // Interface indexes start at 1; 0 stands for unknown and is what the group socket keeps, as it
    // belongs to no single link.
    int socketInterface = 0;
    for (const LinkSocket &link : std::as_const(m_sockets)) {
        if (link.socket == socket)
            socketInterface = link.interfaceIndex;
    }
    if (socketInterface == 0 && socket != m_groupSocket)
        return;
    // Every datagram of a burst is handled: a query must not hide behind the next one.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        const QByteArray data = datagram.data();
        // The smallest datagram handled is 14 bytes, which also keeps the flags read at bytes 2
        // and 3 inside the data.
        if (data.size() <= 13)
            continue;
        Received received;
        received.socket = socket;
        received.interfaceIndex = static_cast<int>(datagram.interfaceIndex());
        // The datagram's own index comes first, then the link socket's, then the sender's scope
        // id; for the group socket only the first and last can help.
        if (received.interfaceIndex == 0)
            received.interfaceIndex = socketInterface;
        if (received.interfaceIndex == 0)
            received.interfaceIndex
                = QNetworkInterface::interfaceIndexFromName(datagram.senderAddress().scopeId());
        received.sender = datagram.senderAddress();
        received.senderPort = static_cast<quint16>(datagram.senderPort());
        // An interface this object does not serve gets no answer.
        if (!m_groupInterfaces.contains(received.interfaceIndex))
            continue;
        // Flags of exactly 0 mark a query and the top bit marks a response: 0x8400 goes to
        // readResponse, while 0x0100 matches neither and is ignored.
        const quint16 flags = qFromBigEndian<quint16>(data.constData() + 2);
        m_received = received;
        if (flags == 0)
            readQuery(data);
        else if (flags & mdns::FlagResponse)
            readResponse(data);
        // Cleared so that a later sendResponse call outside this loop goes to each link instead of
        // to the last sender.
        m_received.reset();
    }
}

void qMDNS::readQuery(const QByteArray &data)
{
    if (data.size() <= mdns::HeaderSize)
        return;
    const auto message = mdns::readMessage(data);
    if (!message)
        return;
    const QString own = m_hostName.toLower();
    for (const mdns::Question &question : message->questions) {
        // A single label reads as "name.", which qualifiedName turns into nothing.
        const QString text = question.labels.size() == 1
            ? QString::fromLatin1(question.labels.first()) + QLatin1Char('.')
            : mdns::nameText(question.labels);
        // The match is on the name alone, ignoring case, whatever type is asked. One matching
        // question is enough: the function returns after a single response.
        if (own.isEmpty() || qualifiedName(text).toLower() != own)
            continue;
        if (m_received)
            m_received->question = question;
        sendResponse(message->header.id);
        return;
    }
}

// Reads the interface's addresses afresh for each answer. It takes the first non-zero IPv4 address
// and each non-loopback IPv6 address; ipv4 stays 0 when there is none. The labels and any question
// are left to the caller.
mdns::Answer qMDNS::answerFor(int interfaceIndex, quint16 id) const
{
    mdns::Answer answer;
    answer.id = id;
    answer.ttl = m_ttl;
    const QNetworkInterface iface = QNetworkInterface::interfaceFromIndex(interfaceIndex);
    const auto entries = iface.addressEntries();
    bool haveIpv4 = false;
    for (const QNetworkAddressEntry &entry : entries) {
        const QHostAddress ip = entry.ip();
        if (ip.isLoopback())
            continue;
        if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
            if (!haveIpv4 && ip.toIPv4Address() != 0) {
                answer.ipv4 = ip.toIPv4Address();
                haveIpv4 = true;
            }
        } else if (ip.protocol() == QAbstractSocket::IPv6Protocol) {
            answer.ipv6.append(ip.toIPv6Address());
        }
    }
    return answer;
}

void qMDNS::sendResponse(ushort query_id)
{
    if (m_hostName.isEmpty() || !m_hostName.endsWith(QStringLiteral(".local")))
        return;
    QByteArray host;
    QByteArray domain;
    if (!splitName(m_hostName, &host, &domain, "sendResponse:"))
        return;
    const auto build = [&](int interfaceIndex) {
        mdns::Answer answer = answerFor(interfaceIndex, query_id);
        answer.hostLabel = host;
        answer.domainLabel = domain;
        return answer;
    };

    if (!m_received) {
        // Not answering a datagram: each link hears only its own addresses.
        for (const LinkSocket &link : std::as_const(m_sockets))
            writeToGroup(link.socket, link.interfaceIndex,
                         mdns::buildResponse(build(link.interfaceIndex)));
        return;
    }
    mdns::Answer answer = build(m_received->interfaceIndex);
    if (m_received->senderPort != mdns::Port) {
        // A querier that is not on port 5353 does not hear the group: answer it directly.
        answer.question = m_received->question;
        QNetworkDatagram reply(mdns::buildResponse(answer), m_received->sender,
                               m_received->senderPort);
        reply.setInterfaceIndex(static_cast<uint>(m_received->interfaceIndex));
        m_received->socket->writeDatagram(reply);
        return;
    }
    // Multicast answers leave from port 5353, or peers ignore them.
    QUdpSocket *socket = m_groupSocket ? m_groupSocket : m_received->socket;
    writeToGroup(socket, m_received->interfaceIndex, mdns::buildResponse(answer));
}

void qMDNS::readResponse(const QByteArray &data)
{
    if (data.size() <= mdns::HeaderSize)
        return;
    const auto message = mdns::readMessage(data);
    // Keeps the order in which names were first seen, since QHash has none.
    QList<QString> names;
    QHash<QString, QPair<QString, QList<QHostAddress>>> found;
    if (message) {
        const QString scope = m_received
            ? QNetworkInterface::interfaceNameFromIndex(m_received->interfaceIndex)
            : QString();
        for (const mdns::Record &record : message->records) {
            // Masking the top bit accepts class 0x8001 as well as 0x0001. The size must be 16
            // because the QHostAddress constructor below reads that many bytes without being given
            // a length.
            if (record.type != mdns::TypeAAAA
                || (record.klass & ~mdns::ClassTopBit) != mdns::ClassIN || record.data.size() != 16
                || record.labels.isEmpty())
                continue;
            const QString name = mdns::nameText(record.labels);
            const QString key = name.toLower();
            QHostAddress address(reinterpret_cast<const quint8 *>(record.data.constData()));
            // A link-local address can be reached only through its interface, so the arrival
            // interface becomes its scope.
            if (address.isLinkLocal() && !scope.isEmpty())
                address.setScopeId(scope);
            // Names that differ only in case share an entry: Printer.local and printer.local give
            // one signal with both addresses, under the spelling seen first.
            if (!found.contains(key)) {
                names.append(key);
                found.insert(key, { name, {} });
            }
            found[key].second.append(address);
        }
    }
    if (found.isEmpty()) {
        qInfo() << "Couldn't parse mdns response";
        return;
    }
    // Our own answers come back to the port-5353 socket over the multicast loop: no news.
    const bool ownEcho = m_received && m_received->senderPort == mdns::Port
        && isOwnAddress(m_received->sender, m_received->interfaceIndex);
    // Announcements and answers to other hosts' questions count as much as answers to ours.
    for (const QString &key : std::as_const(names)) {
        if (ownEcho && key == m_hostName.toLower())
            continue;
        // The id -1 says that the result belongs to no QHostInfo::lookupHost call.
        QHostInfo info(-1);
        info.setHostName(found[key].first);
        info.setAddresses(found[key].second);
        info.setError(QHostInfo::NoError);
        Q_EMIT hostFound(info);
    }
}
