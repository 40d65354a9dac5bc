/*
 * Turns a device's JSON log listing into rows for the download list. Only a body that is not JSON
 * is refused; inside it, readInteger() and readText() replace a missing or wrongly typed field
 * with a default, so one odd field does not cost the other rows.
 */
#include "logdownloadlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace {

qint64 readInteger(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Integral numbers keep all 64 bits; others are cut towards zero when they fit.
        constexpr qint64 notIntegral = std::numeric_limits<qint64>::min();
        // The smallest qint64 marks "not integral". A listed number of exactly that value also
        // falls through, and the range test below turns it into 0.
        const qint64 exact = value.toInteger(notIntegral);
        if (exact != notIntegral)
            return exact;
        const double number = value.toDouble();
        // Casting a double outside the qint64 range is undefined, and the range ends near 9.22e18.
        // Within the bounds 12.7 gives 12 and -12.7 gives -12.
        if (!std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18)
            return 0;
        return qint64(number);
    }
    if (value.isString()) {
        bool ok = false;
        // Whole decimal numbers only: " 42 " gives 42, while "1.5" gives 0.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString readText(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

std::optional<LogDownloadList> parseLogDownloadList(const QByteArray &body, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }

    LogDownloadList list;
    // Valid JSON such as [] is not an error: the caller gets a value with isObject still false.
    if (!document.isObject())
        return list;
    const QJsonObject object = document.object();
    list.isObject = true;
    list.bytesUsed = readInteger(object.value(QLatin1String("bytesUsed")));
    list.bytesTotal = readInteger(object.value(QLatin1String("bytesTotal")));

    // A missing or wrongly typed "fileInfo" yields an empty array, hence no rows.
    const QJsonArray entries = object.value(QLatin1String("fileInfo")).toArray();
    list.logs.reserve(entries.size());
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            continue;
        const QJsonObject info = entry.toObject();
        LogDownloadItem item;
        item.name = readText(info.value(QLatin1String("name")));
        item.size = readInteger(info.value(QLatin1String("size")));
        item.xxhash = readText(info.value(QLatin1String("xxhash")));
        item.syncStatus = QStringLiteral("NotDownloaded");
        list.logs.append(item);
    }
    return list;
}
