#pragma once

#include "accesslevel.h"
#include "property.h"

#include <QDate>
#include <QString>

// The access level of the running application. It starts from the environment variable
// "<application name> Access Level" and may be raised by an access code: the day code of the
// current local date followed by text that holds a role keyword. The keywords are settings
// (keys below) so that a deployment can change them; unset, they take their historical values.
class AccessPresenter : public QObject
{
    Q_OBJECT

    ZK_READONLY_PROPERTY(bool, beta)
    ZK_READONLY_PROPERTY(bool, dealer)
    ZK_READONLY_PROPERTY(bool, oem)
    ZK_READONLY_PROPERTY(bool, developer)
    ZK_READONLY_PROPERTY(bool, internal)
    ZK_READONLY_PROPERTY(int, level)

public:
    static constexpr QLatin1String OemKeywordKey { "access/oemKeyword" };
    static constexpr QLatin1String DeveloperKeywordKey { "access/developerKeyword" };
    static constexpr QLatin1String DealerKeywordKey { "access/dealerKeyword" };

    explicit AccessPresenter(QObject *parent = nullptr);

    // Four decimal digits that depend only on the date.
    static QString dayCode(QDate date);
    static bool isKeywordKey(const QString &settingsKey);

public Q_SLOTS:
    bool hasAccess(AccessLevel::Level level) const;
    void setBetaMode(bool enabled);
    void forceAccessLevel(AccessLevel::Level level);
    void changeAccessLevel(QString code);
    void clearAccessLevel();
};
