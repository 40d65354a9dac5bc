/*
 * Feeds small GPX documents to the parser through files on disk and checks the points, the error
 * text and the log output. Helpers build the XML from pieces, a writer stores each text under a
 * new name, and the returned variants are unpacked into GpxPoint values for comparison. The
 * central rules are how unnamed points are numbered and that a failed parse gives no points at
 * all. The last test also counts log lines, for which it swaps the global message handler for a
 * short time.
 */
#include "gpxfileparser.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>

namespace {

// Opens the root element without closing it, so a body has to be followed by Tail. The text starts
// right after the bracket because an XML declaration must be the very first thing in a file.
const QByteArray Head = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
)";
const QByteArray Tail = "</gpx>\n";

// The values go in unescaped and unchecked, which lets the tests pass coordinates such as "north"
// or an empty text.
QByteArray wpt(const QByteArray &lat, const QByteArray &lon, const QByteArray &inner = {})
{
    return "<wpt lat=\"" + lat + "\" lon=\"" + lon + "\">" + inner + "</wpt>\n";
}

// Points get latitudes 51.0, 51.1 and so on. The elevation, time and extensions elements are there
// to be skipped by the parser without disturbing the points around them.
QByteArray trk(int segments, int points)
{
    QByteArray out = "<trk><name>Lap</name>";
    for (int s = 0; s < segments; ++s) {
        out += "<trkseg>";
        for (int p = 0; p < points; ++p)
            out += "<trkpt lat=\"51." + QByteArray::number(p)
                + "\" lon=\"-1.5\"><ele>12</ele><time>2024-01-01T00:00:00Z</time></trkpt>";
        out += "<extensions><x/></extensions></trkseg>";
    }
    return out + "</trk>\n";
}

// Collects what reaches the log under the categories' own levels (no rules of its own).
QStringList *captured = nullptr;
// A message handler is a plain function without an object, so it finds its target through the
// global pointer and drops the message when that is null.
void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (captured)
        captured->append(QString::fromLatin1(context.category) + QLatin1String(": ") + message);
}

// Collects messages for as long as it is in scope. They are not passed on to the earlier handler,
// so they do not show in the test output. Two of these must not overlap, since they would share
// the one pointer.
struct DefaultLevelLog
{
    DefaultLevelLog()
    {
        captured = &lines;
        previous = qInstallMessageHandler(captureMessage);
    }
    // Puts the earlier handler back before the pointer is cleared, as lines is about to be
    // destroyed.
    ~DefaultLevelLog()
    {
        qInstallMessageHandler(previous);
        captured = nullptr;
    }
    bool contains(const QString &text) const
    {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString &line) { return line.contains(text); });
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

} // namespace

// GPX files written into a temporary folder and read back through the real file path.
class TestGpxFileParser : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Numbers the files, so that each call of write() gets a fresh path and no test reads what
    // another one wrote.
    int files = 0;

    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("track%1.gpx").arg(++files));
        QFile file(path);
        // Comparing the size also catches a short write. The file is closed when the function
        // returns, so its content is complete before the parser opens the path.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QList<GpxPoint> points(const QVariantList &list)
    {
        QList<GpxPoint> out;
        for (const QVariant &v : list) {
            // value() would turn a wrong type into an empty point without a word, so the type is
            // checked first.
            if (v.metaType() != QMetaType::fromType<GpxPoint>())
                qFatal("element is no GpxPoint");
            out << v.value<GpxPoint>();
        }
        return out;
    }
    static QStringList names(const QVariantList &list)
    {
        QStringList out;
        for (const GpxPoint &p : points(list))
            out << p.name;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // An unnamed point is numbered by its place among the accepted points of its kind. A named one
    // uses up its number too: Pit is third, so the next is Waypoint 4.
    void namesAndNumbering_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("named waypoint between unnamed ones")
            << wpt("1", "2") + wpt("1", "2") + wpt("1", "2", "<name>Pit</name>") + wpt("1", "2")
            << QStringList { "Waypoint 1", "Waypoint 2", "Pit", "Waypoint 4" };
        QTest::newRow("track counter runs across tracks") << trk(1, 3)
                + trk(1, 3) << QStringList { "Track Point 1", "Track Point 2", "Track Point 3",
                                             "Track Point 4", "Track Point 5", "Track Point 6" };
        // The first and third points have an unusable coordinate and are dropped without taking a
        // number, so the other two become Waypoint 1 and 2.
        QTest::newRow("bad latitude gives up its number") << wpt("north", "2") + wpt("1", "2")
                + wpt("1", "") + wpt("3", "4") << QStringList { "Waypoint 1", "Waypoint 2" };
        QTest::newRow("route points, other route children skipped")
            << QByteArray("<rte><name>R</name><rtept lat=\"1\" lon=\"2\"/><desc>d</desc>"
                          "<rtept lat=\"1\" lon=\"2\"><name>Turn</name></rtept></rte>"
                          "<rte><rtept lat=\"1\" lon=\"2\"/></rte>")
            << QStringList { "Route Point 1", "Turn", "Route Point 3" };
        // Waypoints, track points and route points have separate counters, while the list keeps
        // the order of the document. The waypoint inside extensions is not counted.
        QTest::newRow("kinds interleaved in document order")
            << QByteArray("<metadata><name>ignored</name></metadata>") + wpt("1", "2") + trk(1, 1)
                + "<rte><rtept lat=\"1\" lon=\"2\"/></rte>" + wpt("1", "2")
                + "<extensions><wpt lat=\"1\" lon=\"2\"/></extensions>"
            << QStringList { "Waypoint 1", "Track Point 1", "Route Point 1", "Waypoint 2" };
        QTest::newRow("later name wins")
            << wpt("1", "2", "<name>A</name><name>B</name>") << QStringList { "B" };
        QTest::newRow("points outside a segment are not read")
            << QByteArray("<trk><trkpt lat=\"1\" lon=\"2\"/><trkseg><trkpt lat=\"1\" "
                          "lon=\"2\"/></trkseg></trk>")
            << QStringList { "Track Point 1" };
    }
    void namesAndNumbering()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        GpxFileParser parser;
        const QVariantList list = parser.parseGpxFile(write(Head + body + Tail));
        QCOMPARE(parser.lastError(), QString());
        // The fetched variable hides the helper of the same name, hence the class prefix.
        QCOMPARE(TestGpxFileParser::names(list), names);
    }

    // The description comes from a description element inside extensions. The standard desc
    // element is passed over, so the first point has a name but an empty description.
    void fieldsAndDescriptions()
    {
        GpxFileParser parser;
        const QVariantList list = parser.parseGpxFile(
            write(Head + wpt("51.25", "-0.5", "<desc>plain desc</desc><name>A</name>")
                  + wpt("-33.5", "151.75",
                        "<extensions><other>x</other><description>120</description></extensions>")
                  + "<rte><rtept lat=\"2\" lon=\"3\"/></rte>" + trk(1, 1) + Tail));
        const QList<GpxPoint> p = points(list);
        QCOMPARE(p.size(), 4);
        QCOMPARE(p[0].name, "A");
        QCOMPARE(p[0].lat, 51.25);
        QCOMPARE(p[0].lon, -0.5);
        QCOMPARE(p[0].type, "waypoint");
        QCOMPARE(p[0].description, QString());
        QCOMPARE(p[1].description, "120");
        QCOMPARE(p[1].lat, -33.5);
        QCOMPARE(p[2].type, "routepoint");
        QCOMPARE(p[3].type, "trackpoint");
    }

    // The messages are compared word for word, and the root name is matched with its case.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("root in capitals")
            << QByteArray("<GPX><wpt lat=\"1\" lon=\"2\"/></GPX>") << "Root element is not 'gpx'";
        QTest::newRow("other root") << QByteArray("<kml/>") << "Root element is not 'gpx'";
        // The cut falls inside the time text of the first track point, after a complete waypoint.
        // That waypoint must not be returned either.
        QTest::newRow("cut in a track")
            << (Head + wpt("1", "2") + trk(1, 3)).left(Head.size() + 120)
            << "XML parsing error: Premature end of document.";
        QTest::newRow("markup in a name") << Head + wpt("1", "2", "<name>a<b/>c</name>") + Tail
                                          << "XML parsing error: Expected character data.";
        QTest::newRow("markup in a description") << Head
                + wpt("1", "2", "<extensions><description><i>x</i></description></extensions>")
                + Tail << "XML parsing error: Expected character data.";
        QTest::newRow("mismatched tags") << Head + "<wpt lat=\"1\" lon=\"2\"></trk>" + Tail
                                         << "XML parsing error: Opening and ending tag mismatch.";
        QTest::newRow("empty file")
            << QByteArray() << "XML parsing error: Premature end of document.";
    }
    void failures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        GpxFileParser parser;
        // The reason goes to the log as a warning as well as to lastError().
        QTest::ignoreMessage(QtWarningMsg, qPrintable(error));
        QVERIFY(parser.parseGpxFile(write(content)).isEmpty());
        QCOMPARE(parser.lastError(), error);
        // The next good file clears the reason.
        QCOMPARE(parser.parseGpxFile(write(Head + wpt("1", "2") + Tail)).size(), 1);
        QCOMPARE(parser.lastError(), QString());
    }

    // The root is recognised by its local name, so a prefix bound to some other namespace is
    // accepted. A document without points is no failure: the list is empty as after an error, and
    // just lastError() tells the two apart.
    void rootUnderAnyNamespaceAndNoPoints()
    {
        GpxFileParser parser;
        QCOMPARE(parser
                     .parseGpxFile(write("<g:gpx xmlns:g=\"urn:x\"><g:wpt lat=\"1\" lon=\"2\"/>"
                                         "</g:gpx>"))
                     .size(),
                 1);
        QCOMPARE(parser.lastError(), QString());
        QVERIFY(parser.parseGpxFile(write(Head + "<metadata/>" + Tail)).isEmpty());
        QCOMPARE(parser.lastError(), QString());
    }

    // A plain path and a file URL lead to the same file. The error text repeats the argument as it
    // was given, here the URL and not the path made from it.
    void pathForms()
    {
        GpxFileParser parser;
        const QString path = write(Head + wpt("1", "2") + wpt("3", "4") + Tail);
        QCOMPARE(parser.parseGpxFile(path).size(), 2);
        QCOMPARE(parser.parseGpxFile(QUrl::fromLocalFile(path).toString()).size(), 2);
        const QString missing = QUrl::fromLocalFile(dir.filePath("missing.gpx")).toString();
        QTest::ignoreMessage(QtWarningMsg, qPrintable("Failed to open file: " + missing));
        QVERIFY(parser.parseGpxFile(missing).isEmpty());
        QCOMPARE(parser.lastError(), "Failed to open file: " + missing);
        QTest::ignoreMessage(QtWarningMsg, "Failed to open file: ");
        QVERIFY(parser.parseGpxFile(QString()).isEmpty());
    }

    // Guards against a log line for each point, which would swamp the log on long tracks. At the
    // default levels 100000 points may produce one summary line.
    void largeFileWritesNoLinePerPoint()
    {
        QByteArray body = "<trk><trkseg>";
        for (int i = 0; i < 100000; ++i)
            body += "<trkpt lat=\"51.5\" lon=\"-1.25\"/>";
        body += "</trkseg></trk>";
        const QString path = write(Head + body + Tail);
        GpxFileParser parser;
        {
            DefaultLevelLog log;
            QCOMPARE(parser.parseGpxFile(path).size(), 100000);
            QCOMPARE(log.lines.size(), 1);
            QVERIFY(log.contains("GPX Import: Successfully parsed 100000 points"));
        }
        // Switched on, the per-point lines are there.
        QLoggingCategory::setFilterRules(QStringLiteral("zelkor.track.points.debug=true"));
        {
            DefaultLevelLog log;
            parser.parseGpxFile(write(Head + wpt("1.5", "2", "<name>Gate</name>") + Tail));
            // The blanks inside the brackets come from QDebug, which puts one between streamed
            // items.
            QVERIFY(log.contains("GPX Point: \"Gate\" ( 1.5 , 2 ) desc: \"\""));
        }
        QLoggingCategory::setFilterRules(QString());
    }
};

// Runs with a core application alone, as reading files and XML needs no display.
QTEST_GUILESS_MAIN(TestGpxFileParser)
#include "tst_gpxfileparser.moc"
