/*
 * Runs both overloads of localFilePath, one for text and one for a QUrl, over tables of inputs and
 * expected paths. A file URL becomes a decoded local path, a plain path comes back unchanged, and
 * other schemes such as http or qrc give an empty string. Qt Test calls each method once for every
 * row its _data partner adds, and no state passes between rows.
 */
#include "localfilepath.h"

#include <QUrl>
#include <QtTest>

class TestLocalFilePath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("path");
        QTest::newRow("file url") << "file:///tmp/a.log"
                                  << "/tmp/a.log";
        QTest::newRow("file url, upper-case scheme") << "FILE:///tmp/c.yaml"
                                                     << "/tmp/c.yaml";
        // Decoding happens once: %20 becomes a space and %25 a percent sign, giving "a b%c.log".
        QTest::newRow("file url, percent-encoded") << "file:///tmp/a%20b%25c.log"
                                                   << "/tmp/a b%c.log";
        QTest::newRow("file url, space as typed") << "file:///tmp/a b.yaml"
                                                  << "/tmp/a b.yaml";
        QTest::newRow("file url with a host") << "file://server/share/x.dbc"
                                              << "//server/share/x.dbc";
        QTest::newRow("plain absolute path") << "/tmp/d.yaml"
                                             << "/tmp/d.yaml";
        // Text without a scheme is a file name, not a URL. Decoding it would turn "100%25.log"
        // into "100%.log", which names another file.
        QTest::newRow("plain path, percent sign kept") << "/tmp/100%25.log"
                                                       << "/tmp/100%25.log";
        // Read as a URL, the "#" would start a fragment and cut the path to "/tmp/a b".
        QTest::newRow("plain path, space and hash kept") << "/tmp/a b#1.log"
                                                         << "/tmp/a b#1.log";
        QTest::newRow("plain relative path") << "logs/e.log"
                                             << "logs/e.log";
        QTest::newRow("plain relative path from here") << "./e.log"
                                                       << "./e.log";
        // "C:" has the form of a one-letter URL scheme, yet it must not be refused as the schemes
        // below are.
        QTest::newRow("windows drive letter") << "C:/logs/f.log"
                                              << "C:/logs/f.log";
        QTest::newRow("http refused") << "http://host/e.yaml"
                                      << "";
        QTest::newRow("https refused") << "https://host/e.dbc"
                                       << "";
        QTest::newRow("qrc refused") << "qrc:/views/Main.qml"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, path);
        QCOMPARE(localFilePath(text), path);
    }

    void fromUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("path");
        QTest::newRow("file url") << QUrl::fromLocalFile(QStringLiteral("/tmp/a b%c.log"))
                                  << "/tmp/a b%c.log";
        QTest::newRow("file url from text")
            << QUrl(QStringLiteral("file:///tmp/a%20b.log")) << "/tmp/a b.log";
        // QUrl::toLocalFile() gives an empty string for a URL without the file scheme, so that
        // call alone could not satisfy the plain path rows.
        QTest::newRow("plain absolute path")
            << QUrl(QStringLiteral("/tmp/d.yaml")) << "/tmp/d.yaml";
        QTest::newRow("plain path with a space")
            << QUrl(QStringLiteral("/tmp/a b.yaml")) << "/tmp/a b.yaml";
        QTest::newRow("plain relative path") << QUrl(QStringLiteral("logs/e.log")) << "logs/e.log";
        QTest::newRow("http refused") << QUrl(QStringLiteral("http://host/e.yaml")) << "";
        QTest::newRow("qrc refused") << QUrl(QStringLiteral("qrc:/views/Main.qml")) << "";
        QTest::newRow("empty") << QUrl() << "";
    }
    void fromUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, path);
        QCOMPARE(localFilePath(url), path);
    }
};

QTEST_GUILESS_MAIN(TestLocalFilePath)
#include "tst_localfilepath.moc"
