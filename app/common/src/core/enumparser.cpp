/*
 * Turns enumeration texts into entry lists and back. parse() first evens out unusual blanks, then
 * lets two detectors choose between the JSON reader and the key-value reader; text that neither
 * accepts is logged and gives an empty list. Both readers skip single entries they cannot use and
 * keep the rest in text order, duplicates included. The writers produce compact forms of the same
 * two notations.
 */
#include "enumparser.h"

#include "cataloguelog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// Enumeration texts are parsed for every enumerated channel while the catalogue loads, so the
// patterns are compiled once.
const QRegularExpression &whitespaceRuns()
{
    // Initialised on the first call and reused by later ones.
    static const QRegularExpression re(QStringLiteral("\\s+"));
    return re;
}

const QRegularExpression &keyValuePattern()
{
    // Accepts "0=Off; 1=On;" with or without the last semicolon, and also an empty name as in
    // "1=". Keys are digits alone, so "-1=Off" and "Off=0" do not match.
    static const QRegularExpression re(
        QStringLiteral("^\\d+\\s*=\\s*[^;]*(?:;\\s*\\d+\\s*=\\s*[^;]*)*\\s*;?\\s*$"));
    return re;
}

// Line breaks (also written out as backslash-n), tabs and commas all count as blanks.
QString blankSeparators(const QString &text)
{
    // Works on names too: "Low,High" becomes "Low High".
    QString t = text;
    t.replace(QLatin1String("\\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char(' '));
    return t;
}

// Uses -1 for whatever is no whole number in int range, such as 1.5 or the string "3"; parseJson
// then drops the entry by its test for negative values.
int jsonInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return -1;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return -1;
    return int(d);
}

} // namespace

namespace EnumParser {

// An empty text is a valid empty enumeration and gives no warning, whereas a text of blanks alone
// does.
QList<EnumEntry> parse(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QString t = normaliseSpaces(text);
    if (isJsonArray(t))
        return parseJson(t);
    if (isKeyValueList(t))
        return parseKeyValueList(t);
    qCWarning(lcCatalogue) << "EnumParser: Unable to detect format for enum text:" << text;
    return {};
}

QMap<int, QString> parseToMap(const QString &text)
{
    QMap<int, QString> map;
    // insert() replaces an earlier entry, so for "0=Off;0=Idle" the map holds Idle.
    for (const EnumEntry &e : parse(text))
        map.insert(e.value, e.name);
    return map;
}

QString normaliseSpaces(const QString &text)
{
    QString t = text;
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        // Tab, line feed, carriage return and space stay, being the four blanks JSON allows
        // between tokens. Others, such as a no-break space, would make the JSON parser fail and
        // are not matched by \s in the pattern.
        if (u != 10 && u != 9 && u != 13 && u != 32 && c.isSpace())
            c = QLatin1Char(' ');
    }
    return t;
}

bool isJsonArray(const QString &text)
{
    const QString t = text.trimmed();
    // The cheap look at the first character spares key-value texts a JSON parse.
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && doc.isArray();
}

bool isKeyValueList(const QString &text)
{
    // Runs of blanks shrink to one before matching, so "0=Off;" and "1=On" on separate lines are
    // tested as "0=Off; 1=On".
    const QString cleaned
        = blankSeparators(text).split(whitespaceRuns(), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    return keyValuePattern().match(cleaned).hasMatch();
}

QList<EnumEntry> parseJson(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Also taken for malformed JSON, which yields a null document, when this is called without
    // isJsonArray first.
    if (!doc.isArray()) {
        qCWarning(lcCatalogue) << "EnumParser: JSON enum is not an array";
        return {};
    }
    QList<EnumEntry> entries;
    const QJsonArray array = doc.array();
    entries.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        EnumEntry e;
        e.value = jsonInteger(o.value(QLatin1String("value")));
        e.name = o.value(QLatin1String("name")).toString();
        e.description = o.value(QLatin1String("description")).toString();
        e.shortName = o.value(QLatin1String("shortName")).toString();
        // An entry needs a value of 0 or more and a name; the other texts may be empty.
        if (e.value >= 0 && !e.name.isEmpty())
            entries.append(e);
    }
    return entries;
}

QList<EnumEntry> parseKeyValueList(const QString &text)
{
    QList<EnumEntry> entries;
    const QStringList pieces = blankSeparators(text).split(QLatin1Char(';'));
    for (const QString &raw : pieces) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        // Splits at the first equals sign, so "1=a=b" gives the name "a=b". A piece with no sign
        // (-1) or no key (0) is skipped.
        const qsizetype eq = piece.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const uint number = piece.left(eq).trimmed().toUInt(&ok, 10);
        if (!ok)
            continue;
        const QString name = piece.mid(eq + 1).trimmed();
        if (name.isEmpty())
            continue;
        EnumEntry e;
        // Keys above 2147483647 wrap to negative values: 4294967295 is kept as -1. toKeyValueList
        // casts back to unsigned and so writes the original number.
        e.value = int32_t(number);
        e.name = name;
        entries.append(e);
    }
    return entries;
}

QString toJson(const QList<EnumEntry> &entries)
{
    QJsonArray array;
    for (const EnumEntry &e : entries) {
        QJsonObject o;
        o.insert(QStringLiteral("value"), e.value);
        o.insert(QStringLiteral("name"), e.name);
        // Empty optional texts are left out; parseJson reads a missing member as empty, so nothing
        // is lost.
        if (!e.shortName.isEmpty())
            o.insert(QStringLiteral("shortName"), e.shortName);
        if (!e.description.isEmpty())
            o.insert(QStringLiteral("description"), e.description);
        array.append(o);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Writes value and name, dropping the short name and description. The notation has no quoting, so
// names must be free of semicolons.
QString toKeyValueList(const QList<EnumEntry> &entries)
{
    QStringList pieces;
    pieces.reserve(entries.size());
    for (const EnumEntry &e : entries)
        pieces.append(QString::number(uint32_t(e.value)) + QLatin1Char('=') + e.name);
    return pieces.join(QLatin1Char(';'));
}

} // namespace EnumParser
