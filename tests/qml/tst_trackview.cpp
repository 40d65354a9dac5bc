/*
 * Drives the track view with small GPX and GeoJSON files written to a temporary directory and
 * checks both its properties and the pixels it paints. Each test gets fresh settings, live values
 * and a fresh view; typically it sets a file path on the settings presenter, loads the view, and
 * then changes settings or pushes values to see it follow. GPX changes show up at once and are
 * compared directly, while GeoJSON arrives later and is waited for. The catalogue is loaded once,
 * and its units, decimals and display ranges decide the text and bar widths of the driver card.
 */
#include "livebatch.h"
#include "memorysecretstore.h"
#include "protectedsettings.h"
#include "realtimechanneldata.h"
#include "realtimechannelvaluemodel.h"
#include "settingspresenter.h"
#include "testcatalogue.h"
#include "viewfixture.h"

#include <QColor>
#include <QFile>
#include <QLoggingCategory>

namespace {

constexpr ZelkorId::Raw Latitude = 16779828;
constexpr ZelkorId::Raw Longitude = 16779829;
constexpr ZelkorId::Raw Gear = 16777328;
constexpr ZelkorId::Raw BrakeFront = 16777357;
constexpr ZelkorId::Raw DriveSpeed = 16777360;
constexpr ZelkorId::Raw Pedal = 16842859;
constexpr ZelkorId::Raw Power = 16777425;

QByteArray gpx(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">\n" + body + "</gpx>\n";
}
// The description, where given, is the distance marker the view sorts by. It is left out
// altogether when empty, so that a file can hold points without a marker.
QByteArray wpt(double lat, double lon, const QByteArray &name, const QByteArray &desc = {})
{
    QByteArray out = "<wpt lat=\"" + QByteArray::number(lat, 'f', 6) + "\" lon=\""
        + QByteArray::number(lon, 'f', 6) + "\"><name>" + name + "</name>";
    if (!desc.isEmpty())
        out += "<extensions><description>" + desc + "</description></extensions>";
    return out + "</wpt>\n";
}
// Latitude climbs by 0.001 a point while longitude cycles through five values, giving a zigzag:
// points 0 to 4 go from -1.000 to -0.992, and point 5 is back at -1.000.
QByteArray track(int points)
{
    QByteArray out = "<trk><trkseg>";
    for (int i = 0; i < points; ++i)
        out += "<trkpt lat=\"" + QByteArray::number(52.0 + 0.001 * i, 'f', 6) + "\" lon=\""
            + QByteArray::number(-1.0 + 0.002 * (i % 5), 'f', 6) + "\"/>";
    return out + "</trkseg></trk>\n";
}

// Pixels close to a colour, ignoring the edges that antialiasing blends.
int countNear(const QImage &image, QColor colour, int tolerance = 24)
{
    // The tolerance applies to red, green and blue separately: with 12, #AAAAAA (170 in each)
    // takes 158 to 182 in all three.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance
                && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace

// The track view over a real GPX reader, settings presenter, live value store and catalogue,
// with GeoJSON read through the QML engine's local file access as start-up enables it.
class TestTrackView : public QObject
{
    Q_OBJECT

    zktest::TestCatalogue catalogue;
    std::unique_ptr<RealtimeChannelData> live;
    std::unique_ptr<SettingsPresenter> settings;
    std::unique_ptr<ViewFixture> ui;
    QTemporaryDir files;

    QString write(const QString &name, const QByteArray &content)
    {
        // Writing the same name again replaces the content. A short write aborts the run instead
        // of giving a test half a file, and the file is closed on return, so the content is there
        // before a reader gets the path.
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QQuickItem *loadTrack(QSize size = QSize(640, 480))
    {
        // The names must be published before loading, since the view's bindings look them up when
        // they are first evaluated. Null is returned when loading fails, so that the caller's
        // QVERIFY can end the test.
        ui->publish(QStringLiteral("settingsPresenter"), settings.get());
        ui->publish(QStringLiteral("realtimeChannelData"), live.get());
        ui->publish(QStringLiteral("channelManager"), catalogue.manager());
        if (!ui->load("import Zelkor.Shell\nTrackView { objectName: \"view\" }\n", size))
            return nullptr;
        return ui->view->rootObject();
    }
    QImage grab(const QString &name)
    {
        // Gives the canvas time to paint before the window is read. The saved file is only for
        // looking at; the result of saving is not checked, so a failed save fails no test.
        QTest::qWait(100);
        const QImage image = ui->view->grabWindow();
        image.save(QStringLiteral("/tmp/gauges-track-%1.png").arg(name));
        return image;
    }
    // The map alone: the panels drawn over it are taken out of the picture.
    QImage mapOnly(const QString &name)
    {
        for (const char *panel : { "inputsPanel", "accelerationPanel" })
            ui->find<QQuickItem>(panel)->setVisible(false);
        return grab(name);
    }
    static QStringList names(QQuickItem *view)
    {
        QStringList out;
        for (const QVariant &p : view->property("gpxPoints").toList())
            out << p.toMap().value("name").toString();
        return out;
    }
    int paints() const { return ui->find<QQuickItem>("mapCanvas")->property("paints").toInt(); }

private slots:
    void initTestCase()
    {
        // Qt's QML engine refuses XMLHttpRequest reads of local files unless this is set, and
        // without it the GeoJSON files would not load. It is set before the first view is made.
        qputenv("QML_XHR_ALLOW_FILE_READ", "1");
        QVERIFY(files.isValid());
        QVERIFY(catalogue.addChannel(zktest::TestChannel(Latitude, "GPS Latitude", "deg", 6)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(Longitude, "GPS Longitude", "deg", 6)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(Gear, "Gear")));
        // The last argument is the number of decimals: brake pressure with 1 reads 140.0 and speed
        // with 0 reads 150 in the driver card.
        QVERIFY(catalogue.addChannel(zktest::TestChannel(BrakeFront, "Brake Pressure", "bar", 1)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(DriveSpeed, "Speed", "km/h", 0)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(Pedal, "Throttle", "%", 0)));
        QVERIFY(catalogue.addChannel(zktest::TestChannel(Power, "Power", "kW", 0)));
        // Gives brake pressure a range of 0 to 200 and speed one of 0 to 300. The expected width
        // of the brake bar is worked out from the first.
        QVERIFY(catalogue.load(QStringLiteral("UPDATE channels_src SET display_min = 0, "
                                              "display_max = 200 WHERE qualified_id = %1;"
                                              "UPDATE channels_src SET display_min = 0, "
                                              "display_max = 300 WHERE qualified_id = %2;")
                                   .arg(BrakeFront)
                                   .arg(DriveSpeed)));
    }
    void init()
    {
        // Stored settings outlast a test, so a file path left by one would otherwise be picked up
        // by the next.
        QSettings().clear();
        RealtimeChannelData::setChannelStatusThresholds(10000, 15000);
        live = std::make_unique<RealtimeChannelData>(catalogue.manager());
        settings = std::make_unique<SettingsPresenter>(
            std::make_shared<ProtectedSettings>(std::make_shared<zktest::MemorySecretStore>()));
        ui = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        // The view goes first: its QML was handed raw pointers to the settings and live values,
        // and its bindings must not outlive them.
        ui.reset();
        settings.reset();
        live.reset();
    }

    void trackPointsDrawOneGreyLine()
    {
        settings->set_gpxFilePath(write("track.gpx", gpx(track(40))));
        // Track points are joined into a line even with waypoint connection off; the test wants
        // that grey line and no green waypoint circles.
        settings->set_connectGpxWaypoints(false);
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        QCOMPARE(view->property("gpxPoints").toList().size(), 40);
        QCOMPARE(view->property("gpxPointsUpdateCounter").toInt(), 1);
        const QImage image = mapOnly("trackpoints");
        QVERIFY(countNear(image, QColor("#AAAAAA"), 12) > 100);
        QCOMPARE(countNear(image, QColor("#00CC00"), 12), 0);
        // Resizing refits a GeoJSON map only.
        const double scale = view->property("scale").toDouble();
        ui->view->resize(500, 400);
        // Waits until the new size has reached the view; comparing the scale earlier would pass
        // whatever resizing did.
        QTRY_COMPARE(view->width(), 500.0);
        QCOMPARE(view->property("scale").toDouble(), scale);
    }

    void waypointsDrawCirclesAndALineOnlyWhenAsked()
    {
        settings->set_connectGpxWaypoints(false);
        // The markers are text but sort as numbers: 0 for Start, 0 for CAUTION with its x, then
        // 120, 250 and 300. Start and CAUTION tie and keep their file order.
        settings->set_gpxFilePath(
            write("stage.gpx",
                  gpx(wpt(52.00, -1.00, "Start", "000") + wpt(52.02, -1.03, "DANGER 3 left", "250")
                      + wpt(52.01, -1.02, "caution bump", "120") + wpt(52.03, -1.01, "CAUTION", "x")
                      + wpt(52.04, -1.04, "Finish", "300"))));
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        // Sorted by distance markers; the one that is no number counts as 0.
        QCOMPARE(names(view),
                 QStringList({ "Start", "CAUTION", "caution bump", "DANGER 3 left", "Finish" }));
        QImage image = mapOnly("waypoints");
        QVERIFY(countNear(image, QColor("#FF4444")) > 20);
        QVERIFY(countNear(image, QColor("#FFD700")) > 20);
        QVERIFY(countNear(image, QColor("#00CC00")) > 60); // three green ones
        // Grey is counted before the points are joined, since the picture may hold other grey
        // pixels; the line is then proved by an increase of more than 100.
        const int greyBefore = countNear(image, QColor("#AAAAAA"), 6);

        const int before = paints();
        settings->set_connectGpxWaypoints(true);
        QTRY_VERIFY(paints() > before);
        image = mapOnly("waypoints-connected");
        QVERIFY(countNear(image, QColor("#AAAAAA"), 6) > greyBefore + 100);
    }

    void filesWithoutOrderKeepTheirOrderAndNoPointsKeepsTheMap()
    {
        settings->set_gpxFilePath(
            write("plain.gpx", gpx(wpt(52.0, -1.0, "B") + wpt(52.1, -1.1, "A", "5"))));
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        QCOMPARE(names(view), QStringList({ "B", "A" }));
        const double minLat = view->property("minLat").toDouble();
        const int counter = view->property("gpxPointsUpdateCounter").toInt();
        // The expected warning has to be announced before the call that causes it, and the test
        // fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No points found in GPX file"));
        settings->set_gpxFilePath(write("empty.gpx", gpx("<metadata/>")));
        // The list empties, but the bounds and the update counter stay, so the map keeps its last
        // fit.
        QVERIFY(view->property("gpxPoints").toList().isEmpty());
        QCOMPARE(view->property("minLat").toDouble(), minLat);
        QCOMPARE(view->property("gpxPointsUpdateCounter").toInt(), counter);
        // A file URL is read as the path it names.
        settings->set_gpxFilePath(
            QUrl::fromLocalFile(write("url.gpx", gpx(wpt(50.0, 1.0, "U")))).toString());
        QCOMPARE(names(view), QStringList({ "U" }));
    }

    void positionsWithoutAProjectionAreLeftOut()
    {
        // Pole at 90 degrees and N with a latitude of nan must stay out of the bounds. Had Pole
        // counted, maxLat would be 90 and not 52.1, and a nan could spread through the arithmetic
        // into the scale.
        settings->set_gpxFilePath(
            write("pole.gpx",
                  gpx(wpt(90.0, -1.0, "Pole") + wpt(52.0, -1.0, "A") + wpt(52.1, -1.2, "B")
                      + "<wpt lat=\"nan\" lon=\"1\"><name>N</name></wpt>")));
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        QCOMPARE(view->property("maxLat").toDouble(), 52.1);
        QVERIFY(std::isfinite(view->property("scale").toDouble()));
        QVERIFY(view->property("scale").toDouble() > 1.0);
        const QImage image = mapOnly("pole");
        QVERIFY(countNear(image, QColor("#00CC00"), 12) > 40);
    }

    void geoJsonStrokesByNameAndSinglePointKeepsTheFit()
    {
        // The features vary what the reader has to cope with: Name and name as the key, spaces
        // round a name, null properties, which give an empty name, and coordinates nested one
        // level deeper from Point to LineString and again to MultiLineString and Polygon.
        const QByteArray doc = R"({"name": "Test Circuit", "features": [
            {"properties": {"Name": "Sector 1"}, "geometry": {"type": "LineString",
             "coordinates": [[-1.00, 52.00], [-0.98, 52.00], [-0.98, 52.01]]}},
            {"properties": {"name": " Start sector "}, "geometry": {"type": "MultiLineString",
             "coordinates": [[[-1.00, 52.01], [-0.99, 52.02]]]}},
            {"properties": {"name": "Paddock"}, "geometry": {"type": "Polygon",
             "coordinates": [[[-0.995, 52.005], [-0.990, 52.005], [-0.990, 52.008], [-0.995, 52.005]]]}},
            {"properties": null, "geometry": {"type": "Point", "coordinates": [-0.97, 52.03]}}
        ]})";
        settings->set_trackMapGeoJsonFilePath(
            QUrl::fromLocalFile(write("circuit.geojson", doc)).toString());
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        QTRY_COMPARE(view->property("trackName").toString(), "Test Circuit");
        QCOMPARE(view->property("featureNames").toStringList(),
                 QStringList({ "Sector 1", "Start sector", "Paddock", "" }));
        QCOMPARE(view->property("maxLat").toDouble(), 52.03);
        const QImage image = mapOnly("geojson");
        QVERIFY(countNear(image, ui->style("colorGood").value<QColor>(), 30) > 50);
        QVERIFY(countNear(image, ui->style("colorPrimary").value<QColor>(), 30) > 30);
        QVERIFY(countNear(image, QColor("blue"), 30) > 20);

        // Resizing refits it.
        const double scale = view->property("scale").toDouble();
        ui->view->resize(320, 240);
        QTRY_VERIFY(view->property("scale").toDouble() < scale);

        // A single point has no extent: the fit stays as it was.
        const double fitted = view->property("scale").toDouble();
        settings->set_trackMapGeoJsonFilePath(
            QUrl::fromLocalFile(
                write("point.geojson", R"({"features": [{"geometry": {"type": "Point",
            "coordinates": [5, 45]}}]})"))
                .toString());
        // The bounds move to the new point while the scale stays, as a zero extent gives nothing
        // to fit.
        QTRY_COMPARE(view->property("maxLat").toDouble(), 45.0);
        QCOMPARE(view->property("scale").toDouble(), fitted);

        // A file that does not parse leaves the map.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error parsing GeoJSON:"));
        settings->set_trackMapGeoJsonFilePath(
            QUrl::fromLocalFile(write("broken.geojson", "{\"features\": [")).toString());
        // Nothing changes when parsing fails, so there is no property to wait for, and a fixed
        // wait gives the load time to finish.
        QTest::qWait(300);
        QCOMPARE(view->property("maxLat").toDouble(), 45.0);
    }

    void vehicleMarkerFollowsValidPositions()
    {
        settings->set_gpxFilePath(write("m.gpx", gpx(wpt(52.0, -1.0, "A") + wpt(52.1, -1.2, "B"))));
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        QQuickItem *marker = ui->find<QQuickItem>("vehicleMarker");
        QVERIFY(marker);
        QVERIFY(!marker->isVisible());
        // A latitude alone is no position; the marker appears only once the longitude has come
        // too.
        live->realtimeChannelValuesUpdate(1, zktest::batch({ { Latitude, 52.05 } }));
        QVERIFY(!marker->isVisible());
        // 52.05 and -1.1 lie halfway between A and B, in bounds of 52.0 to 52.1 and -1.2 to -1.0.
        // Only x is compared with the middle.
        live->realtimeChannelValuesUpdate(2, zktest::batch({ { Longitude, -1.1 }, { Gear, 3 } }));
        QTRY_VERIFY(marker->isVisible());
        // The middle of the bounds sits in the middle of the view.
        QCOMPARE(marker->x() + marker->width() / 2, view->width() / 2);
        QCOMPARE(ui->find<QQuickItem>("gearText")->property("text").toString(), "Gear: 3");
        QVERIFY(ui->render(QStringLiteral("trackview")));
        grab("vehicle");
    }

    // The driver card shows each channel with its own units and fills its bars over the
    // channel's display range; a channel without a value reads "N/A" with no unit.
    void driverCardUsesTheCatalogue()
    {
        QQuickItem *view = loadTrack();
        QVERIFY(view);
        const auto text = [&](const char *name) {
            return ui->find<QQuickItem>(QString::fromLatin1(name))->property("text").toString();
        };
        QCOMPARE(text("brakeText"), "Brake: N/A");
        QCOMPARE(text("speedText"), "Speed: N/A");
        QCOMPARE(text("powerText"), "Power: N/A");
        QCOMPARE(text("gearText"), "Gear: N/A");
        QCOMPARE(ui->find<QQuickItem>("brakeBar")->width(), 0.0);

        live->realtimeChannelValuesUpdate(
            1, zktest::batch({ { BrakeFront, 140.0 }, { DriveSpeed, 150.0 }, { Pedal, 25.0 } }));
        QTRY_COMPARE(text("brakeText"), "Brake: 140.0 bar");
        QCOMPARE(text("speedText"), "Speed: 150 km/h");
        QCOMPARE(text("accelText"), "Accel: 25 %");
        QCOMPARE(text("powerText"), "Power: N/A");
        // 140 of 0..200 bar fills seven tenths; 25 of 0..100 % a quarter.
        QQuickItem *brake = ui->find<QQuickItem>("brakeBar");
        QCOMPARE(brake->width(), brake->parentItem()->width() * 0.7);
        QQuickItem *accel = ui->find<QQuickItem>("accelBar");
        QCOMPARE(accel->width(), accel->parentItem()->width() * 0.25);
        QVERIFY(ui->render(QStringLiteral("trackview-card")));
    }

    // In small panels the acceleration and input panels shrink so they never cover each other.
    void panelsKeepApartInSmallPanels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("large") << QSize(900, 700);
        QTest::newRow("narrow and low") << QSize(420, 320);
        QTest::newRow("tiny") << QSize(300, 240);
    }
    void panelsKeepApartInSmallPanels()
    {
        QFETCH(QSize, size);
        QVERIFY(loadTrack(size));
        const auto shown = [&](const char *name) {
            QQuickItem *item = ui->find<QQuickItem>(QString::fromLatin1(name));
            // Mapping the whole rectangle to the scene takes in any scaling on the item, which its
            // plain width and height would not show.
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF accel = shown("accelerationPanel");
        const QRectF inputs = shown("inputsPanel");
        QVERIFY(!accel.intersects(inputs));
        const QRectF window(0, 0, size.width(), size.height());
        QVERIFY(window.contains(accel) && window.contains(inputs));
        if (size.width() >= 900)
            QCOMPARE(inputs.size(), QSizeF(200, 350));
        QVERIFY(ui->render(QStringLiteral("trackview-%1x%2").arg(size.width()).arg(size.height())));
    }

    void perPointLinesStayOffByDefault()
    {
        QByteArray body;
        for (int i = 0; i < 50; ++i)
            body += wpt(52.0 + i * 0.001, -1.0, "W" + QByteArray::number(i));
        settings->set_gpxFilePath(write("many.gpx", gpx(body)));
        // A message handler is a plain function pointer, so the lambda can capture nothing and
        // reaches the local list through this static pointer. It is set back to null before the
        // list goes away.
        static QStringList *lines = nullptr;
        QStringList captured;
        lines = &captured;
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &c, const QString &m) {
                  if (lines && QByteArray(c.category).startsWith("zelkor.track.points"))
                      lines->append(m);
              });
        QQuickItem *view = loadTrack();
        QTest::qWait(100);
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // handler installed with a pointer to a dead list.
        qInstallMessageHandler(previous);
        lines = nullptr;
        QVERIFY(view);
        QVERIFY2(captured.isEmpty(), qPrintable(captured.value(0)));
    }
};

QTEST_MAIN(TestTrackView)
#include "tst_trackview.moc"
