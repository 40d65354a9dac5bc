#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QXmlStreamReader;

// One point of a GPX file as QML sees it.
struct GpxPoint
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double lat MEMBER lat)
    Q_PROPERTY(double lon MEMBER lon)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString description MEMBER description)

public:
    QString name;
    double lat = 0.0;
    double lon = 0.0;
    QString type;
    QString description;

    bool operator==(const GpxPoint &) const = default;
};
Q_DECLARE_METATYPE(GpxPoint)

// Reads the waypoints, route points and track points of a GPX file into a flat list, in document
// order. Only positions, names and the description kept under the point's extensions are read.
// Every failure gives an empty list and a reason in lastError(); a file that simply holds no
// points gives an empty list and no reason.
class GpxFileParser : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GpxFileParser(QObject *parent = nullptr);

    // Takes a file URL or a plain path. Each element of the result holds one GpxPoint.
    Q_INVOKABLE QVariantList parseGpxFile(const QString &filePath);
    Q_INVOKABLE QString lastError() const { return m_lastError; }

    // The same for text already in memory.
    QVariantList parseGpxText(const QString &text);

private:
    bool readGpxPoint(QXmlStreamReader &xml, const QString &type, int counter, QVariantList &out);
    void fail(const QString &error);

    QString m_lastError;
};
