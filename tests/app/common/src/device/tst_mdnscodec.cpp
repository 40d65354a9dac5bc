/*
 * Tests the mDNS packet builders and readers on byte arrays alone, with no socket and no qMDNS
 * object. Built packets are compared with hex written out by hand and then read back, because a
 * round trip on its own would still pass if builder and reader shared a mistake. Offsets are sums
 * of field sizes: 12 bytes of header, then a name, then the fields behind it. Where a slot has a
 * _data partner, Qt Test runs it once for each row of that table.
 */
#include "mdnscodec.h"
#include "qmdns.h"

#include <QTest>

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

Q_IPV6ADDR ipv6(const char *text)
{
    return QHostAddress(QString::fromLatin1(text)).toIPv6Address();
}

// DNS fields are big-endian on the wire. The range isn't checked here, so offset + 2 must not pass
// the end of data.
quint16 at16(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint16>(data.constData() + offset);
}

quint32 at32(const QByteArray &data, qsizetype offset)
{
    return qFromBigEndian<quint32>(data.constData() + offset);
}

} // namespace

class TestMdnsCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryBytes()
    {
        const QByteArray query = mdns::buildQuery("printer", "local");
        // 12 bytes of header, 15 of name (1 + 7 for "printer", 1 + 5 for "local", 1 closing zero)
        // and 4 for type and class make 31.
        QCOMPARE(query.size(), 31);
        QCOMPARE(query,
                 hex("0000 0000 0001 0000 0000 0000 07 7072696e746572 05 6c6f63616c 00 "
                     "001c 0001"));
        const auto message = mdns::readMessage(query);
        QVERIFY(message);
        QCOMPARE(message->questions.size(), 1);
        QCOMPARE(mdns::nameText(message->questions[0].labels), QStringLiteral("printer.local"));
        QCOMPARE(message->questions[0].type, mdns::TypeAAAA);
    }

    // A length byte keeps its top two bits for pointers, so 63 (0x3f) is the longest label it can
    // state. An empty label is out because a zero length byte ends the name.
    void labelRules_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<bool>("valid");
        QTest::newRow("one byte") << QByteArray("a") << true;
        QTest::newRow("63 bytes") << QByteArray(63, 'h') << true;
        QTest::newRow("64 bytes") << QByteArray(64, 'h') << false;
        QTest::newRow("255 bytes") << QByteArray(255, 'h') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void labelRules()
    {
        QFETCH(QByteArray, host);
        QFETCH(bool, valid);
        QCOMPARE(mdns::validLabel(host), valid);
        // A label that breaks the rule must give empty output from both builders, not a packet
        // with a shortened name.
        QCOMPARE(!mdns::buildQuery(host, "local").isEmpty(), valid);
        mdns::Answer answer;
        answer.hostLabel = host;
        answer.domainLabel = "local";
        QCOMPARE(!mdns::buildResponse(answer).isEmpty(), valid);
    }

    void responseLayout()
    {
        mdns::Answer answer;
        answer.id = 0xBEEF;
        answer.hostLabel = "printer";
        answer.domainLabel = "local";
        answer.ttl = 4500;
        answer.ipv4 = QHostAddress(QStringLiteral("192.0.2.1")).toIPv4Address();
        answer.ipv6 = { ipv6("fe80::1"), ipv6("2001:db8::1") };
        const QByteArray r = mdns::buildResponse(answer);
        // Where the name ends: 15 is the header plus two length bytes and the closing zero, then
        // come 7 and 5 letters, so 27.
        const int n = 15 + 7 + 5;
        // Behind the name the A record takes 14 bytes. An AAAA record takes 28, with a two-byte
        // pointer and a 16-byte address, and the NSEC record 12, with no data: 27 + 14 + 56 + 12 =
        // 109.
        QCOMPARE(r.size(), n + 14 + 28 * 2 + 12);
        QCOMPARE(r.left(12), hex("beef 8000 0000 0001 0000 0003"));
        QCOMPARE(r.mid(12, n - 12), hex("07 7072696e746572 05 6c6f63616c 00"));
        // Type 1, class 1 with the top bit set (cache flush in mDNS), TTL 4500 = 0x1194, length 4,
        // then the address.
        QCOMPARE(r.mid(n, 14), hex("0001 8001 00001194 0004 c0000201"));
        for (int i = 0; i < 2; ++i) {
            const int m = n + 14 + 28 * i;
            QCOMPARE(at16(r, m), quint16(0xC00C));
            QCOMPARE(at16(r, m + 2), mdns::TypeAAAA);
            QCOMPARE(at16(r, m + 4), quint16(0x8001));
            QCOMPARE(at32(r, m + 6), quint32(4500));
            QCOMPARE(at16(r, m + 10), quint16(16));
            QCOMPARE(r.mid(m + 12, 16),
                     QByteArray(reinterpret_cast<const char *>(answer.ipv6[i].c), 16));
        }
        const int p = n + 14 + 28 * 2;
        QCOMPARE(r.mid(p), hex("c00c 002f 8001 00001194 0000"));

        // Read back: the pointers name the host.
        const auto message = mdns::readMessage(r);
        QVERIFY(message);
        QCOMPARE(message->records.size(), 4);
        for (const mdns::Record &record : message->records)
            QCOMPARE(mdns::nameText(record.labels), QStringLiteral("printer.local"));
        QCOMPARE(message->records[3].type, mdns::TypeNSEC);
        QVERIFY(message->records[3].data.isEmpty());
    }

    // With no address set, the A record is still written and holds 0.0.0.0. The NSEC record is
    // then the only additional one.
    void responseWithoutAddresses()
    {
        mdns::Answer answer;
        answer.hostLabel = "p";
        answer.domainLabel = "local";
        const QByteArray r = mdns::buildResponse(answer);
        QCOMPARE(at16(r, 10), quint16(1));
        QCOMPARE(r.mid(12 + 9 + 10, 4), hex("00000000"));
        QCOMPARE(r.size(), 12 + 9 + 14 + 12);
    }

    // A repeated question shifts the records, so their pointers can't stay at 0xC00C. The question
    // keeps the asker's capitals, while the records carry the host's own spelling.
    void legacyUnicastResponse()
    {
        mdns::Answer answer;
        answer.id = 0x1234;
        answer.question = mdns::Question { { "PRINTER", "local" }, mdns::TypeAAAA, mdns::ClassIN };
        answer.hostLabel = "printer";
        answer.domainLabel = "local";
        answer.ipv6 = { ipv6("fe80::1") };
        const QByteArray r = mdns::buildResponse(answer);
        QCOMPARE(r.left(12), hex("1234 8000 0001 0001 0000 0002"));
        const int question = 12 + 15 + 4;
        QCOMPARE(r.mid(12, question - 12), hex("07 5052494e544552 05 6c6f63616c 00 001c 0001"));
        // The answer's own name follows the question, and the pointers name it, not the question.
        QCOMPARE(r.mid(question, 15), hex("07 7072696e746572 05 6c6f63616c 00"));
        // Behind the 15-byte name and the A record's 14 bytes starts the AAAA record; its pointer
        // is 0xC000 | 31 = 0xC01F.
        QCOMPARE(at16(r, question + 15 + 14), quint16(0xC000 | question));
        const auto message = mdns::readMessage(r);
        QVERIFY(message);
        QCOMPARE(mdns::nameText(message->questions[0].labels), QStringLiteral("PRINTER.local"));
        QCOMPARE(mdns::nameText(message->records[1].labels), QStringLiteral("printer.local"));
    }

    // The A record behind a name of name.size() + 2 bytes; nothing when it is cut or not there.
    void responseIPv4Address()
    {
        mdns::Answer answer;
        answer.hostLabel = "printer";
        answer.domainLabel = "local";
        answer.ipv4 = QHostAddress(QStringLiteral("192.0.2.1")).toIPv4Address();
        const QByteArray response = mdns::buildResponse(answer);
        // The name "printer.local" (13 characters) is written in 15 bytes: 7printer5local0.
        QCOMPARE(qMDNS::responseIPv4Address(response, QStringLiteral("printerXlocal")),
                 QStringLiteral("192.0.2.1"));
        // The address fills bytes 37 to 40, so 39 bytes hold just half of it.
        QCOMPARE(qMDNS::responseIPv4Address(response.left(39), QStringLiteral("printerXlocal")),
                 QString());
        // The length of the name, not its text, sets where to look, as printerXlocal shows. One
        // character fewer leads to byte 26, the closing zero, where no A record starts.
        QCOMPARE(qMDNS::responseIPv4Address(response, QStringLiteral("printer.loca")), QString());
        QCOMPARE(qMDNS::responseIPv4Address(QByteArray(), QString()), QString());
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("parses");
        const QByteArray query = mdns::buildQuery("printer", "local");
        QTest::newRow("valid query") << query << true;
        QTest::newRow("header only") << hex("0000 0000 0000 0000 0000 0000") << true;
        QTest::newRow("short header") << hex("0000 0000 0001 0000 0000") << false;
        QTest::newRow("question cut in the name") << query.left(20) << false;
        // The type fills bytes 27 and 28, so these 29 bytes hold it whole and stop before the
        // class.
        QTest::newRow("question cut in the type") << query.left(29) << false;
        QTest::newRow("no terminating zero") << query.left(26) << false;
        QTest::newRow("label past the end")
            << hex("0000 0000 0001 0000 0000 0000 3f 6162") << false;
        QTest::newRow("more questions than data")
            << hex("0000 0000 0002 0000 0000 0000") + query.mid(12) << false;
        QTest::newRow("pointer to itself")
            << hex("0000 0000 0001 0000 0000 0000 c00c 001c 0001") << false;
        // Byte 18 (0x12) does hold a valid name, "a", so it is the direction of the pointer that
        // makes this row fail.
        QTest::newRow("pointer forwards")
            << hex("0000 0000 0001 0000 0000 0000 c012 001c 0001 0161 00") << false;
        // Byte 2 is a zero and would read as an empty name, so it takes a check on the target to
        // refuse this.
        QTest::newRow("pointer into the header")
            << hex("0000 0000 0001 0000 0000 0000 c002 001c 0001") << false;
        QTest::newRow("pointer cut") << hex("0000 0000 0001 0000 0000 0000 c0") << false;
        // The first name is the label "a" and a pointer back to its own start at byte 12, so
        // following it would never end.
        QTest::newRow("pointer loop") << hex("0000 8000 0000 0002 0000 0000"
                                             "0161 c00c 0001 0001 00000000 0000"
                                             "0162 c014 0001 0001 00000000 0000")
                                      << false;
        QTest::newRow("backward pointer")
            << hex("0000 8000 0000 0002 0000 0000"
                   "0161 00 0001 0001 00000000 0000"
                   "0162 c00c 001c 0001 00000000 0010 fe800000000000000000000000000001")
            << true;
        // 0x41 has the top bits 01, which mark neither a plain label (00) nor a pointer (11).
        QTest::newRow("extended label type")
            << hex("0000 0000 0001 0000 0000 0000 41 00 001c 0001") << false;
        QTest::newRow("record cut before rdlength")
            << hex("0000 8000 0000 0001 0000 0000 0161 00 001c 0001 0000") << false;
        QTest::newRow("rdlength past the end")
            << hex("0000 8000 0000 0001 0000 0000 0161 00 001c 8001 00001194 0010 fe80") << false;
        QTest::newRow("rdlength 0xffff")
            << hex("0000 8000 0000 0001 0000 0000 0161 00 001c 8001 00001194 ffff") << false;
        QTest::newRow("all counts 0xffff")
            << hex("0000 8000 ffff ffff ffff ffff 00 0001 0001") << false;
        QByteArray longName = hex("0000 0000 0001 0000 0000 0000");
        for (int i = 0; i < 5; ++i)
            longName += '\x3f' + QByteArray(63, 'x');
        QTest::newRow("name over 255 bytes") << longName + hex("00 001c 0001") << false;
        // 255 bytes on the wire, length bytes and the closing zero included, is the most a name
        // may take.
        QByteArray longest = hex("0000 0000 0001 0000 0000 0000");
        for (int i = 0; i < 3; ++i)
            longest += '\x3f' + QByteArray(63, 'x');
        // 3 * 64 + 62 + 1 = 255; the next row has one letter more.
        QTest::newRow("name of 255 bytes")
            << longest + '\x3d' + QByteArray(61, 'x') + hex("00 001c 0001") << true;
        QTest::newRow("name of 256 bytes")
            << longest + '\x3e' + QByteArray(62, 'x') + hex("00 001c 0001") << false;
    }

    void malformed()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, parses);
        QCOMPARE(mdns::readMessage(datagram).has_value(), parses);
        // The header needs just its 12 bytes, whatever its counts claim, so it can be read even
        // where the message can't.
        QCOMPARE(mdns::readHeader(datagram).has_value(), datagram.size() >= 12);
    }
};

QTEST_GUILESS_MAIN(TestMdnsCodec)
#include "tst_mdnscodec.moc"
