#pragma once

#include "mdnscodec.h"

#include <QHash>
#include <QHostInfo>
#include <QList>
#include <QObject>
#include <optional>

class QUdpSocket;

// Resolves host names on the local link over multicast DNS (IPv6 only) and answers for its own
// name. A ".local" name is asked as an AAAA question on every Ethernet and Wi-Fi link; any other
// name goes to the system resolver. Results arrive as hostFound, one for each name with AAAA
// records in a response heard, whoever asked. Queries for the own name are answered with the
// addresses of the interface they came in on: to the group from port 5353, or, for a querier on
// another port (a "legacy unicast" one), straight back to it with its ID and question. Datagrams
// that do not parse are dropped. Sockets are opened once, in the constructor; later interface
// changes are not followed.
class qMDNS : public QObject
{
    Q_OBJECT

public:
    explicit qMDNS(QObject *parent = nullptr);
    ~qMDNS() override;

    uint ttl() const { return m_ttl; }
    QString hostName() const { return m_hostName; }

    // "" for a name ending in "."; name + ".local" for a name without a dot; otherwise the name.
    static QString qualifiedName(const QString &name);
    // The dotted IPv4 address of an A record that follows a name of name.size() + 2 bytes at
    // offset 12, or "" when the datagram does not hold one there.
    static QString responseIPv4Address(const QByteArray &data, const QString &name);

Q_SIGNALS:
    void hostFound(const QHostInfo &info);

public Q_SLOTS:
    void setTTL(uint ttl);
    void lookup(const QString &name);
    void setHostName(const QString &name);

private Q_SLOTS:
    void onReadyRead();
    void readQuery(const QByteArray &data);
    void sendPacket(const QByteArray &data);
    void readResponse(const QByteArray &data);
    void sendResponse(ushort query_id);

private:
    struct LinkSocket
    {
        QUdpSocket *socket = nullptr;
        int interfaceIndex = 0;
    };
    // Where the datagram being handled came from, while onReadyRead handles it.
    struct Received
    {
        QUdpSocket *socket = nullptr;
        int interfaceIndex = 0;
        QHostAddress sender;
        quint16 senderPort = 0;
        std::optional<mdns::Question> question;
    };

    void openSockets();
    mdns::Answer answerFor(int interfaceIndex, quint16 id) const;
    void writeToGroup(QUdpSocket *socket, int interfaceIndex, const QByteArray &data);
    bool splitName(const QString &name, QByteArray *host, QByteArray *domain,
                   const char *function) const;

    uint m_ttl = 4500;
    QString m_hostName;
    QList<LinkSocket> m_sockets;
    // Bound to [::]:5353 beside the others (shared), to hear the group and queriers on port 5353.
    QUdpSocket *m_groupSocket = nullptr;
    QList<int> m_groupInterfaces;
    std::optional<Received> m_received;
};
