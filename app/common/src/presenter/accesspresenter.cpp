/*
 * Holds one numeric level and a set of flags derived from it. The constructor and
 * changeAccessLevel both end in forceAccessLevel, which sets the number and the flags together,
 * while hasAccess looks at the number alone. The beta flag is separate and is switched by
 * setBetaMode.
 */
#include "accesspresenter.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcAccess, "zelkor.access")

namespace {

struct Role
{
    QLatin1String key;
    const char *defaultKeyword;
    AccessLevel::Level level;
    const char *message;
};

// Checked in this order; the last keyword found decides.
const Role roles[] = {
    { AccessPresenter::OemKeywordKey, "wqz", AccessLevel::Level::OEM, "Access granted OEM" },
    { AccessPresenter::DeveloperKeywordKey, "zjk", AccessLevel::Level::Developer,
      "Access granted Development" },
    { AccessPresenter::DealerKeywordKey, "quorbi", AccessLevel::Level::Dealer,
      "Access granted Dealer" },
};

} // namespace

AccessPresenter::AccessPresenter(QObject *parent)
    : QObject(parent)
{
    const QString variable = QCoreApplication::applicationName() + QLatin1String(" Access Level");
    const QString text = qEnvironmentVariableIsSet(variable.toLocal8Bit().constData())
        ? qEnvironmentVariable(variable.toLocal8Bit().constData())
        : QStringLiteral("0");
    // Text that is not a decimal number leaves the level untouched; an unset variable reads as 0
    // and still goes through forceAccessLevel.
    bool ok = false;
    const int level = text.toInt(&ok, 10);
    if (ok)
        forceAccessLevel(static_cast<AccessLevel::Level>(level));
}

QString AccessPresenter::dayCode(QDate date)
{
    // A fixed mix of the day number: the same everywhere on a given date, not guessable from the
    // date at a glance.
    quint64 x = quint64(date.toJulianDay()) * 0x9E3779B97F4A7C15ull;
    // The shifts fold high bits into the low ones, which decide the remainder below. A remainder
    // of 42 is padded to 0042, so the code has four characters on any date.
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return QStringLiteral("%1").arg(uint(x % 10000u), 4, 10, QLatin1Char('0'));
}

bool AccessPresenter::isKeywordKey(const QString &settingsKey)
{
    for (const Role &role : roles) {
        if (settingsKey == role.key)
            return true;
    }
    return false;
}

// Levels are cumulative: at level 2, requests for 0, 1 and 2 are granted and 3 is refused.
bool AccessPresenter::hasAccess(AccessLevel::Level level) const
{
    return m_level >= static_cast<int>(level);
}

void AccessPresenter::setBetaMode(bool enabled)
{
    set_beta(enabled);
}

void AccessPresenter::forceAccessLevel(AccessLevel::Level level)
{
    qCInfo(lcAccess) << "Forcing access level to" << level;
    const int value = static_cast<int>(level);
    // Each flag has its own threshold, so a value of 2 sets dealer and oem but neither developer
    // nor internal.
    set_level(value);
    set_dealer(value > 0);
    set_oem(value > 1);
    set_developer(value > 2);
    set_internal(value > 3);
}

void AccessPresenter::changeAccessLevel(QString code)
{
    // Neither the code nor the day code is ever logged.
    const QString today = dayCode(QDate::currentDate());
    // Four characters of day code and at least one more are needed; with day code 0042, the input
    // 0042abc leaves abc to search for keywords.
    if (code.size() < 5)
        return;
    if (code.left(4) != today) {
        qCInfo(lcAccess) << "Access code incorrect";
        return;
    }
    const QString rest = code.mid(4);
    QSettings settings;
    for (const Role &role : roles) {
        const QString keyword
            = settings.value(role.key, QString::fromLatin1(role.defaultKeyword)).toString();
        // An emptied keyword would match every code.
        if (keyword.isEmpty() || !rest.contains(keyword, Qt::CaseSensitive))
            continue;
        qCInfo(lcAccess) << role.message;
        forceAccessLevel(role.level);
    }
}

void AccessPresenter::clearAccessLevel()
{
    set_beta(false);
    set_oem(false);
    set_developer(false);
    set_internal(false);
}
