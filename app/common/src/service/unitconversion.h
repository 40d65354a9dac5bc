#pragma once

#include "conversionfactors.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

class QSqlDatabase;

// The unit table of the channel catalogue: unit symbols by identifier and the linear conversions
// between pairs of units, read from the channel database.
class UnitConversion : public QObject
{
public:
    UnitConversion() = default;

    // Each successful load replaces its table(s) completely; a failed query leaves them as they
    // were.
    bool load(const QSqlDatabase &db);
    bool loadUnits(const QSqlDatabase &db);
    bool loadConversions(const QSqlDatabase &db);

    QString unitName(int unitId) const;
    int unitId(const QString &symbol) const;
    QSet<int> availableConversions(int fromUnit) const;
    std::optional<ConversionFactors> conversionFactors(int fromUnit, int toUnit) const;
    std::optional<double> convert(int fromUnit, int toUnit, double value) const;
    int precisionAdjust(int fromUnit, int toUnit) const;

    const QHash<int, QString> &units() const { return m_units; }

    void dump() const;

private:
    QHash<int, QString> m_units;
    QHash<int, QSet<int>> m_available;
    QHash<std::pair<int, int>, ConversionFactors> m_conversions;
};
