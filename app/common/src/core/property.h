#pragma once

#include <QObject>

// A QObject property with a change signal and a setter that emits only on change:
//
//   ZK_PROPERTY(QString, host)
//
// declares `QString host() const`, the public slot `bool set_host(const QString &)` (returns
// whether the value changed), the signal `hostChanged(QString)` and the member `m_host`. Put it in
// the class body; it leaves the access level at `private`. Initialise `m_<name>` in the constructor
// when the default of the type is not the property's default.
#define ZK_PROPERTY(Type, name)                                                                    \
    Q_PROPERTY(Type name READ name WRITE set_##name NOTIFY name##Changed)                          \
public:                                                                                            \
    Type name() const                                                                              \
    {                                                                                              \
        return m_##name;                                                                           \
    }                                                                                              \
    Q_SLOT bool set_##name(const Type &value)                                                      \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return false;                                                                          \
        m_##name = value;                                                                          \
        Q_EMIT name##Changed(m_##name);                                                            \
        return true;                                                                               \
    }                                                                                              \
    Q_SIGNAL void name##Changed(Type name);                                                        \
                                                                                                   \
private:                                                                                           \
    Type m_##name {};

// The same for a property QML may read but not write; C++ still sets it through set_<name>.
#define ZK_READONLY_PROPERTY(Type, name)                                                           \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                           \
public:                                                                                            \
    Type name() const                                                                              \
    {                                                                                              \
        return m_##name;                                                                           \
    }                                                                                              \
    bool set_##name(const Type &value)                                                             \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return false;                                                                          \
        m_##name = value;                                                                          \
        Q_EMIT name##Changed(m_##name);                                                            \
        return true;                                                                               \
    }                                                                                              \
    Q_SIGNAL void name##Changed(Type name);                                                        \
                                                                                                   \
private:                                                                                           \
    Type m_##name {};
