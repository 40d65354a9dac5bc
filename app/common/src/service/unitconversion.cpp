/*
 * Loads unit symbols and linear conversion factors from an SQL database into hashes and answers
 * lookups from memory alone. The target set of each unit and the factors of each pair are filled
 * from the same rows, so they agree with each other. Only pairs listed in the database convert:
 * nothing is inverted, chained or assumed for equal units.
 */
#include "unitconversion.h"

#include "cataloguelog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// If the conversions fail after the units were read, the new units stay beside the previous
// conversions although the result is false.
bool UnitConversion::load(const QSqlDatabase &db)
{
    if (!loadUnits(db))
        return false;
    return loadConversions(db);
}

bool UnitConversion::loadUnits(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // Has to be set before the query is prepared; the rows are read once in order, so the result
    // need not be cached for going back.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select id, symbol from units")) || !query.exec()) {
        qCInfo(lcCatalogue) << query.lastError();
        return false;
    }
    m_units.clear();
    while (query.next())
        m_units.insert(query.value(0).toInt(), query.value(1).toString());
    return true;
}

bool UnitConversion::loadConversions(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "select from_unit, to_unit, offset_pre_multiply, multiplier, offset_post_multiply, "
            "precision_adjust from unit_conversions_all"))
        || !query.exec()) {
        qCInfo(lcCatalogue) << query.lastError();
        return false;
    }
    // Cleared together, and only after the query has succeeded, since both hashes must describe
    // the same rows.
    m_available.clear();
    m_conversions.clear();
    while (query.next()) {
        const int from = int(query.value(0).toUInt());
        const int to = int(query.value(1).toUInt());
        ConversionFactors cv;
        cv.offsetPreMultiply = query.value(2).toDouble();
        // A NULL or non-numeric multiplier reads as 0 and is dropped by the test below, whereas a
        // NULL offset reads as 0 and the row is kept.
        cv.multiplier = query.value(3).toDouble();
        cv.offsetPostMultiply = query.value(4).toDouble();
        cv.precisionAdjust = query.value(5).toInt();
        // A zero multiplier would turn every converted value into the post-offset and make the
        // formula's precondition false; such a row is no conversion at all.
        if (cv.multiplier == 0) {
            qCWarning(lcCatalogue) << "Skipping unit conversion with multiplier 0 from unit" << from
                                   << "to unit" << to;
            continue;
        }
        m_available[from].insert(to);
        // A repeated pair replaces the earlier factors, so the last row read wins.
        m_conversions.insert({ from, to }, cv);
    }
    return true;
}

QString UnitConversion::unitName(int unitId) const
{
    return m_units.value(unitId);
}

// Scans a hash, whose order is unspecified: if two units share a symbol, either identifier may be
// returned. An unknown symbol gives -1.
int UnitConversion::unitId(const QString &symbol) const
{
    for (auto it = m_units.cbegin(); it != m_units.cend(); ++it) {
        if (it.value() == symbol)
            return it.key();
    }
    return -1;
}

QSet<int> UnitConversion::availableConversions(int fromUnit) const
{
    return m_available.value(fromUnit);
}

std::optional<ConversionFactors> UnitConversion::conversionFactors(int fromUnit, int toUnit) const
{
    const auto it = m_conversions.constFind({ fromUnit, toUnit });
    if (it == m_conversions.cend())
        return std::nullopt;
    return *it;
}

// The empty optional keeps a pair without a conversion apart from a converted value of 0.
std::optional<double> UnitConversion::convert(int fromUnit, int toUnit, double value) const
{
    const auto it = m_conversions.constFind({ fromUnit, toUnit });
    if (it == m_conversions.cend())
        return std::nullopt;
    return applyConversion(*it, value);
}

// A result of 0 means either no adjustment or an unlisted pair; conversionFactors tells the two
// apart.
int UnitConversion::precisionAdjust(int fromUnit, int toUnit) const
{
    const auto it = m_conversions.constFind({ fromUnit, toUnit });
    return it == m_conversions.cend() ? 0 : it->precisionAdjust;
}

void UnitConversion::dump() const
{
    qCInfo(lcCatalogue) << "Unit Conversion Info";
    qCInfo(lcCatalogue) << "\nAll Units";
    for (auto it = m_units.cbegin(); it != m_units.cend(); ++it)
        qCInfo(lcCatalogue) << "   " << it.key() << it.value();
    qCInfo(lcCatalogue) << "\nAll Available Conversion";
    for (auto it = m_available.cbegin(); it != m_available.cend(); ++it)
        qCInfo(lcCatalogue) << "   " << it.key() << " -> " << it.value();
    qCInfo(lcCatalogue) << "\nConversion Factors";
    for (auto it = m_conversions.cbegin(); it != m_conversions.cend(); ++it)
        qCInfo(lcCatalogue) << "   " << it.key() << it->multiplier << it->offsetPreMultiply
                            << it->offsetPostMultiply << it->precisionAdjust;
}
