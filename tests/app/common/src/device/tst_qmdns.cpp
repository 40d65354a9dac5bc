/*
 * Drives live qMDNS objects over the v0 link and judges them by the datagrams heard, the hostFound
 * signal and the log. To show that something was not sent, a test looks up "marker" afterwards and
 * listens until that query arrives; whatever went out before it has been heard by then. The
 * zeroconf tests start a Python process in a second namespace, which plays the other host. The
 * qMDNS objects live in the test's own thread, so a test has to run the event loop while it waits
 * for them to receive something.
 */
#include "logcapture.h"
#include "mdnscodec.h"
#include "qmdns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <unistd.h>

using namespace zktest;

// Runs only inside the namespaces of tests/support/netns_harness.sh: v0 (fe80::1, 192.0.2.1) faces
// a peer namespace with v1 (fe80::2); w0 (2001:db8::1, 198.51.100.1) is a second link whose
// addresses must not show up in answers on v0.

namespace {

// The link reads like net:[number], and processes that see the same text share a namespace.
// readlink() writes no closing zero, so the length is passed on. The result is empty when the link
// can't be read.
QByteArray namespaceId()
{
    char buffer[128] = {};
    const ssize_t length = ::readlink("/proc/self/ns/net", buffer, sizeof buffer - 1);
    return length > 0 ? QByteArray(buffer, length) : QByteArray();
}

int v0Index()
{
    return QNetworkInterface::interfaceIndexFromName(QStringLiteral("v0"));
}

// ff02::fb, the mDNS group, is link-local and means something on every link, so the scope has to
// say which one to use.
QHostAddress groupOnV0()
{
    QHostAddress group(QStringLiteral("ff02::fb"));
    group.setScopeId(QStringLiteral("v0"));
    return group;
}

// The id takes bytes 0 and 1, the flags bytes 2 and 3, so the datagram needs at least four bytes.
// It comes by value, and the caller's copy stays as it was.
QByteArray withHeader(QByteArray datagram, quint16 id, quint16 flags)
{
    qToBigEndian(id, datagram.data());
    qToBigEndian(flags, datagram.data() + 2);
    return datagram;
}

Q_IPV6ADDR ipv6(const char *text)
{
    return QHostAddress(QString::fromLatin1(text)).toIPv6Address();
}

// The 16 raw bytes carry no scope, so fe80::9%v0 and fe80::9 come out alike.
QString withoutScope(const QHostAddress &address)
{
    return QHostAddress(address.toIPv6Address()).toString();
}

// The answer this object must give on v0 and nowhere else.
mdns::Answer v0Answer(quint16 id)
{
    mdns::Answer answer;
    answer.id = id;
    answer.hostLabel = "printer";
    answer.domainLabel = "local";
    answer.ttl = 4500;
    answer.ipv4 = QHostAddress(QStringLiteral("192.0.2.1")).toIPv4Address();
    // 2001:db8::1 belongs to w0, so an answer on v0 that holds it fails the comparison.
    answer.ipv6 = { ipv6("fe80::1") };
    return answer;
}

// Hears the group on v0, as any other host on the link would.
class GroupListener
{
public:
    GroupListener()
    {
        // Both flags let this socket hold mdns::Port while other sockets on the host are bound to
        // it too.
        QVERIFY(m_socket.bind(QHostAddress::AnyIPv6, mdns::Port,
                              QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        QVERIFY(m_socket.joinMulticastGroup(QHostAddress(QStringLiteral("ff02::fb")),
                                            QNetworkInterface::interfaceFromName("v0")));
    }

    // Everything heard until a datagram equal to marker arrives (marker left out).
    QList<QByteArray> until(const QByteArray &marker, int timeoutMs = 3000)
    {
        // Relies on datagrams being read in the order they were sent: what isn't in the list when
        // the marker comes counts as not sent.
        QList<QByteArray> heard;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (m_socket.hasPendingDatagrams()) {
                const QByteArray data = m_socket.receiveDatagram().data();
                if (data == marker)
                    return heard;
                heard.append(data);
            }
            m_socket.waitForReadyRead(50);
            // The object under test lives in this thread; without this call its pending events
            // would wait until the loop is over.
            QCoreApplication::processEvents();
        }
        // A timed-out wait must not pass for an empty list, which many tests take as "nothing was
        // sent".
        heard.append("<timeout>");
        return heard;
    }

private:
    QUdpSocket m_socket;
};

} // namespace

class TestQmdns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Under CI a missing namespace is a failure, since a skip would let the run pass with
        // nothing tested. Elsewhere a skip in initTestCase() skips the whole class.
        const bool ci = qgetenv("CI") == "true";
        QByteArray reason = qgetenv("ZK_NETNS_UNAVAILABLE");
        if (reason.isEmpty() && qEnvironmentVariableIsEmpty("ZK_NETNS_OUTER"))
            reason = "not started through tests/support/netns_harness.sh";
        if (!reason.isEmpty()) {
            if (ci)
                QFAIL(reason.constData());
            QSKIP(reason.constData());
        }
        // Never multicast on the machine's own network.
        QVERIFY2(namespaceId() != qgetenv("ZK_NETNS_OUTER"),
                 "still in the starting network namespace");
        QVERIFY2(v0Index() > 0, "no v0 link");
    }

    // A name without a dot gets ".local"; one with a domain keeps it, even if it isn't local. A
    // trailing dot leaves the domain empty and gives an empty result, while an empty name still
    // gets the suffix.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qualified");
        QTest::newRow("bare") << "printer"
                              << "printer.local";
        QTest::newRow("local") << "printer.local"
                               << "printer.local";
        QTest::newRow("other domain") << "printer.lan"
                                      << "printer.lan";
        QTest::newRow("trailing dot") << "printer."
                                      << "";
        QTest::newRow("empty") << ""
                               << ".local";
    }

    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, qualified);
        QCOMPARE(qMDNS::qualifiedName(name), qualified);
    }

    void hostNameAndTtl()
    {
        qMDNS m;
        QCOMPARE(m.ttl(), 4500u);
        QVERIFY(m.hostName().isEmpty());
        m.setHostName(QStringLiteral("printer"));
        QCOMPARE(m.hostName(), QStringLiteral("printer.local"));
        LogCapture log;
        m.setHostName(QStringLiteral("printer.lan"));
        QVERIFY(log.contains(QStringLiteral("Invalid domain name")));
        QCOMPARE(m.hostName(), QStringLiteral("printer.local"));
        m.setHostName(QStringLiteral("other.local"));
        QCOMPARE(m.hostName(), QStringLiteral("other.local"));
        m.setTTL(120);
        QCOMPARE(m.ttl(), 120u);
    }

    // An empty query column means that nothing may be sent. The first and last labels alone reach
    // the wire, so a.b.local asks for a.local, and the domain keeps the case it was given in.
    void lookupQueries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("warning");
        QTest::newRow("printer") << "printer" << mdns::buildQuery("printer", "local") << "";
        QTest::newRow("middle labels dropped")
            << "a.b.local" << mdns::buildQuery("a", "local") << "";
        QTest::newRow("localhost") << "localhost" << mdns::buildQuery("localhost", "local") << "";
        QTest::newRow("domain in capitals") << "x.LOCAL" << mdns::buildQuery("x", "LOCAL") << "";
        QTest::newRow("trailing dot") << "printer." << QByteArray() << "";
        QTest::newRow("empty") << "" << QByteArray() << "Empty host name specified";
        QTest::newRow("label of 64 bytes")
            << QString(64, QLatin1Char('h')) << QByteArray() << "is too long!";
    }

    void lookupQueries()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, query);
        QFETCH(QString, warning);
        qMDNS m;
        // Has to join the group before the first lookup, or the query would be gone before anyone
        // listens.
        GroupListener listener;
        LogCapture log;
        m.lookup(name);
        m.lookup(QStringLiteral("marker"));
        const QList<QByteArray> heard = listener.until(mdns::buildQuery("marker", "local"));
        // The whole list is compared, so a query heard twice fails just as a missing one does.
        QCOMPARE(heard, query.isEmpty() ? QList<QByteArray>() : QList<QByteArray> { query });
        // 19 is 12 bytes of header, 3 for two length bytes and the closing zero, and 4 for type
        // and class; the 5 is "local". For printer that gives 19 + 7 + 5 = 31.
        if (!query.isEmpty())
            QCOMPARE(heard.first().size(), 19 + name.section(".", 0, 0).size() + 5);
        if (!warning.isEmpty())
            QVERIFY2(log.contains(warning), qPrintable(log.text()));
    }

    // The last label here is "7", not "local", so the lookup must put nothing on the group and
    // still deliver its result through hostFound.
    void resolverForOtherNames()
    {
        qMDNS m;
        QSignalSpy found(&m, &qMDNS::hostFound);
        GroupListener listener;
        m.lookup(QStringLiteral("192.0.2.7"));
        QVERIFY(found.wait(5000));
        m.lookup(QStringLiteral("marker"));
        QVERIFY(listener.until(mdns::buildQuery("marker", "local")).isEmpty());
        const auto info = found.first().first().value<QHostInfo>();
        QCOMPARE(info.error(), QHostInfo::NoError);
        QCOMPARE(info.addresses(), QList<QHostAddress>({ QHostAddress("192.0.2.7") }));
    }

    // A querier on an ephemeral port gets its own unicast answer, with its ID and question, and
    // only the addresses of the link it asked on; every datagram of a burst is handled.
    void legacyUnicastAnswers()
    {
        qMDNS m;
        m.setHostName(QStringLiteral("printer"));
        QUdpSocket querier;
        // Port 0 lets the system pick a free port. In mDNS a query from a port other than 5353
        // marks a simple resolver, which is answered directly by unicast.
        QVERIFY(querier.bind(QHostAddress(QStringLiteral("fe80::1%v0")), 0));
        const QByteArray question = mdns::buildQuery("PRINTER", "local");
        const auto send = [&](const QByteArray &datagram) {
            QNetworkDatagram out(datagram, groupOnV0(), mdns::Port);
            out.setInterfaceIndex(v0Index());
            QVERIFY(querier.writeDatagram(out) == datagram.size());
        };
        // The three that deserve no answer go first, so the two replies also show that a bad
        // datagram doesn't stop those queued behind it. The ids tell which query a reply belongs
        // to.
        send(withHeader(question, 1, 0x0100)); // a flag bit set: not a query it answers
        send(withHeader(question, 9, 0).left(25)); // cut short
        send(withHeader(mdns::buildQuery("someone", "local"), 8, 0));
        send(withHeader(question, 2, 0));
        send(withHeader(question, 3, 0));

        QList<QByteArray> replies;
        QDeadlineTimer deadline(3000);
        while (replies.size() < 2 && !deadline.hasExpired()) {
            QTest::qWait(20);
            while (querier.hasPendingDatagrams())
                replies.append(querier.receiveDatagram().data());
        }
        // Leaves time for a reply too many; without it, a third one that came late would go
        // unseen.
        QTest::qWait(200);
        while (querier.hasPendingDatagrams())
            replies.append(querier.receiveDatagram().data());
        QCOMPARE(replies.size(), 2);
        for (int i = 0; i < 2; ++i) {
            mdns::Answer expected = v0Answer(quint16(2 + i));
            // The question comes back in the asker's capitals, while the records keep the host's
            // own spelling.
            expected.question
                = mdns::Question { { "PRINTER", "local" }, mdns::TypeAAAA, mdns::ClassIN };
            QCOMPARE(replies[i].toHex(), mdns::buildResponse(expected).toHex());
        }
    }

    // Called without a datagram being handled, each link gets its own addresses.
    void answerWithoutReceivedDatagram()
    {
        qMDNS m;
        m.setHostName(QStringLiteral("printer"));
        GroupListener listener;
        const QByteArray query = withHeader(mdns::buildQuery("Printer", "Local"), 7, 0);
        // invokeMethod() finds the slot by name and returns false if none takes these arguments.
        // Within one thread it calls at once, so the answer goes out before the marker.
        QVERIFY(QMetaObject::invokeMethod(&m, "readQuery", Q_ARG(QByteArray, query)));
        m.lookup(QStringLiteral("marker"));
        const QList<QByteArray> heard = listener.until(mdns::buildQuery("marker", "local"));
        QCOMPARE(heard.size(), 1);
        // v0Answer() sets no question, so this answer must not repeat one. "Printer.Local" has to
        // match the host's name in spite of its capitals.
        QCOMPARE(heard.first().toHex(), mdns::buildResponse(v0Answer(7)).toHex());

        // Nothing for another name, and nothing with no own name.
        m.setHostName(QStringLiteral("other"));
        QVERIFY(QMetaObject::invokeMethod(&m, "readQuery", Q_ARG(QByteArray, query)));
        qMDNS unnamed;
        QVERIFY(QMetaObject::invokeMethod(&unnamed, "sendResponse", Q_ARG(ushort, 5)));
        m.lookup(QStringLiteral("marker"));
        QVERIFY(listener.until(mdns::buildQuery("marker", "local")).isEmpty());
    }

    // Every response understood is reported, whether or not anything was looked up.
    void responsesAreReported()
    {
        qMDNS m;
        QSignalSpy found(&m, &qMDNS::hostFound);
        mdns::Answer other;
        other.hostLabel = "other";
        other.domainLabel = "local";
        other.ipv6 = { ipv6("fe80::9"), ipv6("2001:db8::9") };
        const QByteArray response = mdns::buildResponse(other);
        QVERIFY(QMetaObject::invokeMethod(&m, "readResponse", Q_ARG(QByteArray, response)));
        QCOMPARE(found.size(), 1);
        const auto info = found.first().first().value<QHostInfo>();
        // -1 is the id of a QHostInfo that belongs to no lookup.
        QCOMPARE(info.lookupId(), -1);
        QCOMPARE(info.hostName(), QStringLiteral("other.local"));
        QCOMPARE(info.error(), QHostInfo::NoError);
        QCOMPARE(info.addresses().size(), 2);
        QCOMPARE(withoutScope(info.addresses()[0]), QStringLiteral("fe80::9"));
        QCOMPARE(withoutScope(info.addresses()[1]), QStringLiteral("2001:db8::9"));
    }

    void badResponsesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        mdns::Answer other;
        other.hostLabel = "other";
        other.domainLabel = "local";
        other.ipv6 = { ipv6("fe80::9") };
        const QByteArray good = mdns::buildResponse(other);
        // Drops the 12 bytes of the NSEC record and the last 2 of the address.
        QTest::newRow("cut in the AAAA data") << good.left(good.size() - 14);
        QTest::newRow("cut in the name") << good.left(16);
        // The A record is written even with no address set, as 0.0.0.0. Without an AAAA record the
        // response still counts as one that can't be parsed.
        QTest::newRow("only the A record") << mdns::buildResponse([] {
            mdns::Answer a;
            a.hostLabel = "other";
            a.domainLabel = "local";
            return a;
        }());
        QByteArray looping = good;
        looping[12] = char(0xC0);
        looping[13] = char(0x0C);
        QTest::newRow("name pointing at itself") << looping;
        QByteArray counts = good;
        // Bytes 10 and 11 count the additional records, of which there are really two: AAAA and
        // NSEC.
        qToBigEndian(quint16(0xFFFF), counts.data() + 10);
        QTest::newRow("more records than data") << counts;
    }

    void badResponsesChangeNothing()
    {
        QFETCH(QByteArray, datagram);
        qMDNS m;
        // With a lookup for this very name under way, the silence can't be put down to nobody
        // having asked.
        m.lookup(QStringLiteral("other"));
        QSignalSpy found(&m, &qMDNS::hostFound);
        LogCapture log;
        QVERIFY(QMetaObject::invokeMethod(&m, "readResponse", Q_ARG(QByteArray, datagram)));
        QCOMPARE(found.size(), 0);
        QVERIFY(log.contains(QStringLiteral("Couldn't parse mdns response")));
    }

    // zeroconf asks from port 5353 on the peer's side and caches what the answer says.
    void zeroconfLearnsOurName()
    {
        qMDNS m;
        m.setHostName(QStringLiteral("halvoran-test"));
        QSignalSpy found(&m, &qMDNS::hostFound);
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy finished(&peer, &QProcess::finished);
        // nsenter runs the script in the peer's namespace, so its traffic has to cross the link to
        // v0. Standard error is passed through, while standard output stays here for the test to
        // read.
        peer.start(QStringLiteral("nsenter"),
                   { QStringLiteral("--net=") + qEnvironmentVariable("ZK_NETNS_PEER"),
                     QStringLiteral("/usr/bin/python3"), qEnvironmentVariable("ZK_ZEROCONF_PEER"),
                     QStringLiteral("query"), QStringLiteral("halvoran-test.local"),
                     QStringLiteral("8") });
        // Waits through the spy and not with waitForFinished(), because the event loop has to run
        // for our object to answer the peer's query.
        QVERIFY(finished.wait(20000));
        QCOMPARE(peer.exitCode(), 0);
        const QByteArray out = peer.readAllStandardOutput();
        const QJsonObject learned = QJsonDocument::fromJson(out).object();
        QVERIFY2(!learned.isEmpty(), out.constData());
        QCOMPARE(learned.value("AAAA").toArray(), QJsonArray({ "fe80::1" }));
        QCOMPARE(learned.value("A").toArray(), QJsonArray({ "192.0.2.1" }));
        // Our own answer, heard back over the multicast loop, is nothing found.
        QVERIFY(found.isEmpty());
        // The empty NSEC record that ends the answer is not kept: zeroconf reads a next-domain
        // name that an empty record does not hold and drops that one record, not the answer.
    }

    // A host that announces itself is reported without being asked for.
    void zeroconfAnnouncementIsReported()
    {
        qMDNS m;
        QSignalSpy found(&m, &qMDNS::hostFound);
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral("nsenter"),
                   { QStringLiteral("--net=") + qEnvironmentVariable("ZK_NETNS_PEER"),
                     QStringLiteral("/usr/bin/python3"), qEnvironmentVariable("ZK_ZEROCONF_PEER"),
                     QStringLiteral("respond"), QStringLiteral("announced.local"),
                     QStringLiteral("fe80::2") });
        QVERIFY(peer.waitForStarted());
        // Goes through all signals, since another name may be reported first, and compares in
        // lower case because DNS names ignore case.
        const auto announced = [&] {
            for (const QList<QVariant> &args : std::as_const(found)) {
                if (args.first().value<QHostInfo>().hostName().toLower()
                    == QStringLiteral("announced.local"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(announced(), 15000);
        // End of input is the peer's cue to quit. A blocking wait will do from here, as our object
        // has nothing more to receive.
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished(10000));
        for (const QList<QVariant> &args : std::as_const(found)) {
            const auto info = args.first().value<QHostInfo>();
            if (info.hostName().toLower() != QStringLiteral("announced.local"))
                continue;
            QCOMPARE(info.error(), QHostInfo::NoError);
            QCOMPARE(info.addresses().size(), 1);
            QCOMPARE(withoutScope(info.addresses().first()), QStringLiteral("fe80::2"));
            // A link-local address is of no use without its link, so the scope has to reach the
            // caller.
            QCOMPARE(info.addresses().first().scopeId(), QStringLiteral("v0"));
        }
    }

    // zeroconf as the responder: our lookup from an ephemeral port is answered by unicast.
    void lookupFindsZeroconfHost()
    {
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral("nsenter"),
                   { QStringLiteral("--net=") + qEnvironmentVariable("ZK_NETNS_PEER"),
                     QStringLiteral("/usr/bin/python3"), qEnvironmentVariable("ZK_ZEROCONF_PEER"),
                     QStringLiteral("respond"), QStringLiteral("peer.local"),
                     QStringLiteral("fe80::2") });
        QVERIFY(peer.waitForStarted());
        QSignalSpy ready(&peer, &QProcess::readyReadStandardOutput);
        // A lookup sent before the peer says "ready" could go unanswered.
        QVERIFY(ready.wait(15000));
        QVERIFY(peer.readAllStandardOutput().contains("ready"));

        qMDNS m;
        QSignalSpy found(&m, &qMDNS::hostFound);
        // UDP may lose a query, so it is asked up to ten times, about a second apart; wait()
        // returns early when the signal comes.
        for (int attempt = 0; attempt < 10 && found.isEmpty(); ++attempt) {
            m.lookup(QStringLiteral("peer"));
            found.wait(1000);
        }
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished(10000));
        QVERIFY(!found.isEmpty());
        const auto info = found.first().first().value<QHostInfo>();
        QCOMPARE(info.hostName().toLower(), QStringLiteral("peer.local"));
        QCOMPARE(info.addresses().size(), 1);
        QCOMPARE(withoutScope(info.addresses().first()), QStringLiteral("fe80::2"));
        QCOMPARE(info.addresses().first().scopeId(), QStringLiteral("v0"));
    }
};

QTEST_GUILESS_MAIN(TestQmdns)
#include "tst_qmdns.moc"
