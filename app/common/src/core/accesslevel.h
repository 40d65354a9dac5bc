#pragma once

#include <QObject>

// Rights of the user, ordered: each level includes the rights of the levels below it.
namespace AccessLevel {
Q_NAMESPACE

enum class Level : int { All = 0, Dealer = 1, OEM = 2, Developer = 3, Internal = 4 };
Q_ENUM_NS(Level)

} // namespace AccessLevel
