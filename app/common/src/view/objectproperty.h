#pragma once

#include <QObject>
#include <QPointer>

// ZK_PROPERTY for a pointer to a QObject class that the object does not own:
//
//   ZK_OBJECT_PROPERTY(PlotConfig, plotConfig)
//
// declares `PlotConfig *plotConfig() const`, the slot `bool set_plotConfig(PlotConfig *)`, the
// signal `plotConfigChanged(PlotConfig *)` and the member `m_plotConfig` (null at first). The
// object is held by a guarded pointer: once it is destroyed the property reads null and the
// change signal says so, since whoever set it need not tell anyone before deleting it.
#define ZK_OBJECT_PROPERTY(Class, name)                                                            \
    Q_PROPERTY(Class *name READ name WRITE set_##name NOTIFY name##Changed)                        \
public:                                                                                            \
    Class *name() const                                                                            \
    {                                                                                              \
        return m_##name.data();                                                                    \
    }                                                                                              \
    Q_SLOT bool set_##name(Class *value)                                                           \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return false;                                                                          \
        QObject::disconnect(m_##name##Destroyed);                                                  \
        m_##name = value;                                                                          \
        if (value)                                                                                 \
            m_##name##Destroyed = QObject::connect(value, &QObject::destroyed, this,               \
                                                   [this] { Q_EMIT name##Changed(nullptr); });     \
        Q_EMIT name##Changed(value);                                                               \
        return true;                                                                               \
    }                                                                                              \
    Q_SIGNAL void name##Changed(Class *name);                                                      \
                                                                                                   \
private:                                                                                           \
    QPointer<Class> m_##name;                                                                      \
    QMetaObject::Connection m_##name##Destroyed;
