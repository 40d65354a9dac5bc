/*
 * Stands in for the channel catalogue in tests: names come from a table the test fills, and the
 * other answers are fixed. Filling the table tells nobody, so a test changes it first and then
 * announces the change.
 */
#pragma once

#include "channelmanagercommon.h"

#include <QHash>
#include <QString>

namespace zktest {

// A catalogue that knows exactly the names the test gives it.
class FakeChannels : public ChannelManagerCommon
{
public:
    QHash<ZelkorId::Raw, QString> names;

    void announce() { Q_EMIT channelPropertiesChanged(); }

    QString name(ZelkorId::Raw id) const override
    {
        // Splits an id missing from the table into its low 16 bits and the 8 bits above them:
        // 0x00020005 gives "Unknown - 5 2".
        return names.value(
            id, QStringLiteral("Unknown - %1 %2").arg(id & 0xFFFF).arg((id >> 16) & 0xFF));
    }
    QString variableName(ZelkorId::Raw) const override { return {}; }
    QString displayValue(ZelkorId::Raw, const QVariant &, bool) const override { return {}; }
    QString units(ZelkorId::Raw) const override { return {}; }
    int decPlaces(ZelkorId::Raw) const override { return 0; }
    double value(ZelkorId::Raw, double raw) const override { return raw; }
    double rawValue(ZelkorId::Raw, double value) const override { return value; }
    AccessLevel::Level accessLevel(ZelkorId::Raw) const override { return AccessLevel::Level::All; }
    QByteArray getPreferencesDatabaseAsBytes() const override { return {}; }
    bool setPreferencesDatabaseFromBytes(const QByteArray &) override { return true; }
    bool exportEnabled(ZelkorId::Raw) const override { return false; }
};

} // namespace zktest
