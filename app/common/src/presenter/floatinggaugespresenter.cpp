/*
 * Holds a panel's gauge records in m_gaugeList and turns them to and from JSON text. Each edit
 * finds its record by id, changes the list and ends in edited(), which publishes a fresh copy of
 * the list and then signals the change; a load ends in refresh() alone. Values set by callers go
 * through toPlainVariant() first, which is what lets writeJsonValue() handle them directly.
 * Adding, cloning and loading share m_nextId: a load raises it past each id it reads, so ids
 * handed out afterwards do not repeat loaded ones.
 */
#include "floatinggaugespresenter.h"

#include "gaugeslog.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

QVariantMap colorBand(double threshold, const char *color)
{
    return { { QStringLiteral("threshold"), threshold },
             { QStringLiteral("color"), QString::fromLatin1(color) } };
}

// A missing value, a string or a map gives false here, so a damaged entry is treated the same as
// an empty list.
bool isNonEmptyList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList && !value.toList().isEmpty();
}

} // namespace

FloatingGaugesPresenter::FloatingGaugesPresenter(QObject *parent)
    : QObject(parent)
{
}

QVariantList FloatingGaugesPresenter::defaultColorBands()
{
    // The thresholds ascend and lie within the 0 to 100 range that addGauge() gives a new gauge.
    return { colorBand(0, "#00f06a"), colorBand(60, "#ffb300"), colorBand(80, "#ff3b30") };
}

QVariant FloatingGaugesPresenter::toPlainVariant(const QVariant &value)
{
    // An unwrapped value goes round again, because a script array or object becomes a list or map
    // whose elements need the same treatment.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return toPlainVariant(value.value<QJSValue>().toVariant());
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList plain;
        const QVariantList list = value.toList();
        plain.reserve(list.size());
        for (const QVariant &element : list)
            plain.append(toPlainVariant(element));
        return plain;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        // The map is a copy, so replacing its values leaves the caller's map alone; the keys do
        // not change, so the iterator stays valid.
        QVariantMap plain = value.toMap();
        for (auto it = plain.begin(); it != plain.end(); ++it)
            it.value() = toPlainVariant(it.value());
        return plain;
    }
    return value;
}

int FloatingGaugesPresenter::gaugeId(const QVariantMap &gauge)
{
    bool ok = false;
    // Reading as a double accepts whole numbers and fractions alike: 3.4 gives id 3, while 0.4
    // rounds to 0 and is refused below.
    const double id = gauge.value(QStringLiteral("id")).toDouble(&ok);
    if (!ok || !std::isfinite(id))
        return 0;
    const double rounded = std::round(id);
    // The range is checked before the cast, since converting a double that does not fit an int is
    // undefined.
    if (rounded < MinimumId || rounded > MaximumId)
        return 0;
    return static_cast<int>(rounded);
}

// Gives the first match in list order, or -1. Records without a valid id read as 0, so asking for
// 0 finds the first of those.
int FloatingGaugesPresenter::indexOfGauge(int id) const
{
    for (int i = 0; i < m_gaugeList.size(); ++i)
        if (gaugeId(m_gaugeList.at(i)) == id)
            return i;
    return -1;
}

int FloatingGaugesPresenter::takeNextId()
{
    // The counter runs to the last id that still reads back as an id; past it nothing is added.
    if (m_nextId > MaximumId) {
        qCWarning(lcGauges) << "Floating gauges: no gauge ids left";
        return -1;
    }
    // The last id handed out is 2147483646, which leaves the counter at 2147483647, still an int.
    // Removing a gauge does not lower the counter, so its id is not given out again until a load
    // resets the numbering.
    return m_nextId++;
}

void FloatingGaugesPresenter::refresh()
{
    QVariantList list;
    list.reserve(m_gaugeList.size());
    // The explicit QVariant makes each map one element of the published list.
    for (const QVariantMap &gauge : std::as_const(m_gaugeList))
        list.append(QVariant(gauge));
    set_gauges(list);
}

void FloatingGaugesPresenter::edited()
{
    // The list is published before the signal, so a listener that reads gauges sees the edit
    // already applied.
    refresh();
    Q_EMIT gaugesModified();
}

int FloatingGaugesPresenter::addGauge()
{
    const int id = takeNextId();
    if (id < 0)
        return -1;
    // The count before the append staggers new gauges: the first lands at (100, 100), the third,
    // with n = 2, at (120, 200).
    const double n = m_gaugeList.size();
    // loadFromJsonArray() repeats the defaults for the type, direction, angle, steering, force and
    // secondary channel keys; change them in both places, or loaded and new gauges will differ.
    m_gaugeList.append(QVariantMap {
        { QStringLiteral("id"), id },
        { QStringLiteral("channelId"), 0 },
        { QStringLiteral("secondaryChannelId"), 0 },
        { QStringLiteral("label"), QString() },
        { QStringLiteral("minValue"), 0.0 },
        { QStringLiteral("maxValue"), 100.0 },
        { QStringLiteral("x"), 100.0 + 10.0 * n },
        { QStringLiteral("y"), 100.0 + 50.0 * n },
        { QStringLiteral("gaugeWidth"), 260 },
        { QStringLiteral("gaugeHeight"), 44 },
        { QStringLiteral("gaugeOpacity"), 0.9 },
        { QStringLiteral("locked"), false },
        { QStringLiteral("gaugeType"), QStringLiteral("bar") },
        { QStringLiteral("barDirection"), QStringLiteral("ltr") },
        { QStringLiteral("startAngle"), -135.0 },
        { QStringLiteral("endAngle"), 135.0 },
        { QStringLiteral("steeringInvert"), false },
        { QStringLiteral("steeringOffset"), 0.0 },
        { QStringLiteral("forceNormalize"), 1.0 },
        { QStringLiteral("forceInvertHorizontal"), false },
        { QStringLiteral("forceInvertVertical"), false },
        { QStringLiteral("unitsId"), 0 },
        { QStringLiteral("colorBands"), defaultColorBands() },
    });
    edited();
    return id;
}

int FloatingGaugesPresenter::cloneGauge(int id)
{
    // The source is looked up before an id is taken, so an unknown id does not use one up.
    const int index = indexOfGauge(id);
    if (index < 0)
        return -1;
    const int newId = takeNextId();
    if (newId < 0)
        return -1;
    // Works on a copy, so the source keeps its own id, place and lock. A source at x 100 gives a
    // clone at x 150; a missing coordinate counts as 0.
    QVariantMap copy = m_gaugeList.at(index);
    copy.insert(QStringLiteral("id"), newId);
    copy.insert(QStringLiteral("x"), copy.value(QStringLiteral("x")).toDouble() + 50.0);
    copy.insert(QStringLiteral("y"), copy.value(QStringLiteral("y")).toDouble() + 50.0);
    copy.insert(QStringLiteral("locked"), false);
    m_gaugeList.append(copy);
    edited();
    return newId;
}

void FloatingGaugesPresenter::removeGauge(int id)
{
    const int index = indexOfGauge(id);
    // An unknown id changes nothing and sends no signal.
    if (index < 0)
        return;
    m_gaugeList.removeAt(index);
    edited();
}

void FloatingGaugesPresenter::setGaugeProperty(int id, const QString &key, const QVariant &value)
{
    const int index = indexOfGauge(id);
    if (index < 0)
        return;
    // Adds the key if the record lacks it, otherwise replaces the value. The modified signal
    // follows even when the value is the same as before.
    m_gaugeList[index].insert(key, toPlainVariant(value));
    edited();
}

void FloatingGaugesPresenter::setGaugeProperties(int id, const QVariantMap &properties)
{
    const int index = indexOfGauge(id);
    if (index < 0)
        return;
    // The reference holds through the loop because only the record changes, not the list. All keys
    // are applied before the single edited() call, so listeners get one signal and never see half
    // of the change.
    QVariantMap &gauge = m_gaugeList[index];
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        gauge.insert(it.key(), toPlainVariant(it.value()));
    edited();
}

namespace {

// The compact JSON of the plain values a record holds, written straight from the variants: the
// text of the whole panel is built on every edit, and the round trip through QJsonValue costs
// more than the writing. Keys come out in ascending order because the maps are sorted.
void writeJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    // Escaping byte by byte works on UTF-8 because every byte of a multi-byte character is 0x80 or
    // above, so none can pass for a quote, a backslash or a control character.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xf];
                out += hex[c & 0xf];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Appends exactly one JSON value to out and calls itself for the contents of lists and maps;
// separators are left to the caller.
void writeJsonValue(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        writeJsonString(out, value.toString());
        return;
    case QMetaType::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    // The types listed here all fit a signed 64-bit integer. Unsigned 64-bit values may not, and
    // take the default branch.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        out += QByteArray::number(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // JSON has no NaN or infinity, so those become null. Other numbers get the shortest text
        // that reads back as the same double, such as 0.9.
        if (std::isfinite(d))
            out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        else
            out += "null";
        return;
    }
    case QMetaType::QVariantList: {
        out += '[';
        bool first = true;
        for (const QVariant &element : value.toList()) {
            if (!first)
                out += ',';
            first = false;
            writeJsonValue(out, element);
        }
        out += ']';
        return;
    }
    case QMetaType::QVariantMap: {
        out += '{';
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it != map.cbegin())
                out += ',';
            writeJsonString(out, it.key());
            out += ':';
            writeJsonValue(out, it.value());
        }
        out += '}';
        return;
    }
    default: {
        // Anything else (a caller's own type) as Qt's JSON writer gives it.
        const QJsonValue json = QJsonValue::fromVariant(value);
        // An invalid variant also ends up here and is written as null, which keeps the surrounding
        // list or map well formed.
        if (json.isNull() || json.isUndefined()) {
            out += "null";
            return;
        }
        // QJsonDocument takes only an array or object at the top, so the value is wrapped in a
        // one-element array and the brackets are cut off again: [5] becomes 5.
        const QByteArray wrapped
            = QJsonDocument(QJsonArray { json }).toJson(QJsonDocument::Compact);
        out += wrapped.mid(1, wrapped.size() - 2);
    }
    }
}

} // namespace

QString FloatingGaugesPresenter::toJsonString() const
{
    QByteArray out;
    // Only a size estimate, plus the two outer brackets; the buffer grows if records are longer.
    out.reserve(512 * m_gaugeList.size() + 2);
    out += '[';
    for (int i = 0; i < m_gaugeList.size(); ++i) {
        if (i > 0)
            out += ',';
        writeJsonValue(out, QVariant(m_gaugeList.at(i)));
    }
    out += ']';
    return QString::fromUtf8(out);
}

void FloatingGaugesPresenter::fromJsonString(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Text that does not parse, or whose root is not an array, leaves the present gauges and the
    // counter untouched. An empty array is valid and clears the panel.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    loadFromJsonArray(document.array());
}

void FloatingGaugesPresenter::loadFromJsonArray(const QJsonArray &array)
{
    m_gaugeList.clear();
    // Numbering restarts, so the next id depends only on the loaded records.
    m_nextId = 1;
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        QVariantMap gauge;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            gauge.insert(it.key(), toPlainVariant(it.value().toVariant()));
        // Fills absent keys only; a key that is present with a null value stays as it is.
        auto fill = [&gauge](const QString &key, const QVariant &value) {
            if (!gauge.contains(key))
                gauge.insert(key, value);
        };
        // Also replaces text that is present but empty, as an empty type or direction names no
        // choice.
        auto fillEmptyText = [&gauge](const QString &key, const QString &value) {
            if (gauge.value(key).toString().isEmpty())
                gauge.insert(key, value);
        };
        fillEmptyText(QStringLiteral("gaugeType"), QStringLiteral("bar"));
        fill(QStringLiteral("secondaryChannelId"), 0);
        fillEmptyText(QStringLiteral("barDirection"), QStringLiteral("ltr"));
        fill(QStringLiteral("startAngle"), -135.0);
        fill(QStringLiteral("endAngle"), 135.0);
        fill(QStringLiteral("steeringInvert"), false);
        fill(QStringLiteral("steeringOffset"), 0.0);
        fill(QStringLiteral("forceNormalize"), 1.0);
        fill(QStringLiteral("forceInvertHorizontal"), false);
        fill(QStringLiteral("forceInvertVertical"), false);
        // An empty band list is replaced too, so it does not survive saving and loading.
        if (!isNonEmptyList(gauge.value(QStringLiteral("colorBands"))))
            gauge.insert(QStringLiteral("colorBands"), defaultColorBands());
        // Loaded ids 3 and 7 leave the counter at 8. A record without a valid id gives 0, which is
        // below the counter, so it is kept without affecting the numbering.
        const int id = gaugeId(gauge);
        if (id >= m_nextId)
            m_nextId = id + 1;
        m_gaugeList.append(gauge);
    }
    refresh();
}
