/*
 * Walks GPX text once with a streaming reader and collects a GpxPoint for each point that has a
 * usable position. parseGpxFile() loads the text and hands it to parseGpxText(), which descends
 * into routes and track segments and calls readGpxPoint() on each point element. Each branch must
 * consume its element up to the end tag, by reading or skipping it, because readNextStartElement()
 * returns false at the end of the parent and the nested loops rely on that.
 */
#include "gpxfileparser.h"

#include "gaugeslog.h"
#include "localfilepath.h"

#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString WaypointType = QStringLiteral("waypoint");
const QString RoutePointType = QStringLiteral("routepoint");
const QString TrackPointType = QStringLiteral("trackpoint");

// The counter starts at 0 and names at 1, so the first unnamed waypoint with counter 0 becomes
// "Waypoint 1".
QString generatedName(const QString &type, int counter)
{
    const QString number = QString::number(counter + 1);
    if (type == WaypointType)
        return QStringLiteral("Waypoint ") + number;
    if (type == RoutePointType)
        return QStringLiteral("Route Point ") + number;
    return QStringLiteral("Track Point ") + number;
}

} // namespace

GpxFileParser::GpxFileParser(QObject *parent)
    : QObject(parent)
{
}

void GpxFileParser::fail(const QString &error)
{
    m_lastError = error;
    qCWarning(lcTrack).noquote() << error;
}

QVariantList GpxFileParser::parseGpxFile(const QString &filePath)
{
    m_lastError.clear();
    QFile file(localFilePath(filePath));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(QStringLiteral("Failed to open file: %1").arg(filePath));
        return {};
    }
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    return parseGpxText(text);
}

QVariantList GpxFileParser::parseGpxText(const QString &text)
{
    m_lastError.clear();
    QVariantList points;
    QXmlStreamReader xml(text);
    // Empty text gives false here and is reported by the error check at the end.
    if (xml.readNextStartElement()) {
        if (xml.name() != u"gpx") {
            fail(QStringLiteral("Root element is not 'gpx'"));
            return {};
        }
        // Each kind is numbered separately. Named points count as well: an unnamed waypoint after
        // one named waypoint becomes "Waypoint 2".
        int waypoints = 0;
        int routePoints = 0;
        int trackPoints = 0;
        while (xml.readNextStartElement()) {
            const QStringView name = xml.name();
            if (name == u"wpt") {
                if (readGpxPoint(xml, WaypointType, waypoints, points))
                    ++waypoints;
            } else if (name == u"rte") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"rtept") {
                        if (readGpxPoint(xml, RoutePointType, routePoints, points))
                            ++routePoints;
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            } else if (name == u"trk") {
                // Track points sit one level deeper than route points, inside segments. Their
                // counter runs on across segments and tracks, and the result does not mark where a
                // segment ends.
                while (xml.readNextStartElement()) {
                    if (xml.name() != u"trkseg") {
                        xml.skipCurrentElement();
                        continue;
                    }
                    while (xml.readNextStartElement()) {
                        if (xml.name() == u"trkpt") {
                            if (readGpxPoint(xml, TrackPointType, trackPoints, points))
                                ++trackPoints;
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // A syntax error merely ends the loops above, so it has to be checked afterwards; points read
    // before it are dropped rather than returned as a partial track.
    if (xml.hasError()) {
        fail(QStringLiteral("XML parsing error: %1").arg(xml.errorString()));
        return {};
    }
    qCInfo(lcTrack) << "GPX Import: Successfully parsed" << points.size() << "points";
    return points;
}

// Expects the reader on the point's start tag and leaves it on the matching end tag. Returns true
// only if a point was appended, which is when the caller advances its counter.
bool GpxFileParser::readGpxPoint(QXmlStreamReader &xml, const QString &type, int counter,
                                 QVariantList &out)
{
    // Attributes belong to the current start tag, so they are taken before the reader moves on to
    // the children.
    const QXmlStreamAttributes attributes = xml.attributes();
    bool latOk = false;
    bool lonOk = false;
    GpxPoint point;
    point.lat = attributes.value(QLatin1String("lat")).toDouble(&latOk);
    point.lon = attributes.value(QLatin1String("lon")).toDouble(&lonOk);
    // A missing attribute fails the conversion just like bad text. Only this point is skipped, and
    // the parse goes on.
    if (!latOk || !lonOk) {
        xml.skipCurrentElement();
        return false;
    }
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"name") {
            // A child element inside the name raises a reader error, which makes the whole parse
            // fail.
            point.name = xml.readElementText();
        } else if (name == u"extensions") {
            // Only a description directly under the extensions is taken; deeper ones are skipped
            // with their parents.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"description")
                    point.description = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Covers both a missing and an empty name element.
    if (point.name.isEmpty())
        point.name = generatedName(type, counter);
    point.type = type;
    qCDebug(lcTrackPoints) << "GPX Point:" << point.name << "(" << point.lat << "," << point.lon
                           << ")"
                           << "desc:" << point.description;
    out.append(QVariant::fromValue(point));
    return true;
}
