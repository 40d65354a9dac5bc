#pragma once

#include "property.h"
#include "zelkorid.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <utility>

// Passes the live path while the logger records, otherwise the logger's values at the cursor.
class LiveDataMux : public QObject
{
    Q_OBJECT
    ZK_PROPERTY(bool, primaryInput)

public:
    explicit LiveDataMux(QObject *parent = nullptr);

public slots:
    void inputValuesPrimary(qulonglong monotonicTimestampMs,
                            QList<std::pair<ZelkorId, QVariant>> data);
    void inputValuesSecondary(qulonglong monotonicTimestampMs,
                              QList<std::pair<ZelkorId, QVariant>> data);

signals:
    void outputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> data);
};
