#pragma once

#include "property.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The floating gauges of one gauges panel: an ordered list of records (string-keyed maps) with
// ids from a counter, edits addressed by id, and a compact JSON text through which the panel's
// owner keeps the set in the client document. It knows nothing of channels or values; each panel
// creates its own (QML owns it).
class FloatingGaugesPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    ZK_READONLY_PROPERTY(QVariantList, gauges)

public:
    // Ids a record may carry. An id read from JSON outside this range counts as no id (0), so a
    // hostile or damaged text cannot push the counter past what an int holds.
    static constexpr int MinimumId = 1;
    static constexpr int MaximumId = 2147483646;

    explicit FloatingGaugesPresenter(QObject *parent = nullptr);

    Q_INVOKABLE int addGauge();
    Q_INVOKABLE int cloneGauge(int id);
    Q_INVOKABLE void removeGauge(int id);
    Q_INVOKABLE void setGaugeProperty(int id, const QString &key, const QVariant &value);
    Q_INVOKABLE void setGaugeProperties(int id, const QVariantMap &properties);
    Q_INVOKABLE QString toJsonString() const;
    Q_INVOKABLE void fromJsonString(const QString &json);

    // QML hands arrays and objects over as QJSValue: turn them (recursively) into plain lists
    // and maps, so that every stored value can be written as JSON.
    static QVariant toPlainVariant(const QVariant &value);
    static QVariantList defaultColorBands();
    // The id of a record; 0 when it is missing, not a number or out of range.
    static int gaugeId(const QVariantMap &gauge);

Q_SIGNALS:
    // A user edit was applied; the owner saves on it. Loading never emits it.
    void gaugesModified();

private:
    int indexOfGauge(int id) const;
    int takeNextId();
    void refresh();
    void edited();
    void loadFromJsonArray(const QJsonArray &array);

    int m_nextId = 1;
    QList<QVariantMap> m_gaugeList;
};
