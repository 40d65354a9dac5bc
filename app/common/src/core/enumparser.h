#pragma once

#include "enumentry.h"

#include <QMap>
#include <QString>

// Reader and writer of enumeration texts. Two notations occur: a key-value list
// ("0=Off; 1=On") and a JSON array of {"value", "name", "shortName", "description"} objects.
// Nothing here keeps state or throws: text in neither notation gives an empty list.
namespace EnumParser {

QList<EnumEntry> parse(const QString &text);
QMap<int, QString> parseToMap(const QString &text);

QString normaliseSpaces(const QString &text);
bool isJsonArray(const QString &text);
bool isKeyValueList(const QString &text);

QList<EnumEntry> parseJson(const QString &text);
QList<EnumEntry> parseKeyValueList(const QString &text);

QString toJson(const QList<EnumEntry> &entries);
QString toKeyValueList(const QList<EnumEntry> &entries);

} // namespace EnumParser
