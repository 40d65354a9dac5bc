#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One value of an enumeration as read from an enumeration text.
struct EnumEntry
{
    int32_t value = 0;
    QString name;
    QString description;
    QString shortName;

    friend bool operator==(const EnumEntry &a, const EnumEntry &b)
    {
        return a.value == b.value && a.name == b.name && a.description == b.description
            && a.shortName == b.shortName;
    }
};

using EnumEntryList = QList<EnumEntry>;
