#pragma once

#include <QObject>

// ZK_PROPERTY for a pointer to a QObject class that the object does not own:
//
//   ZK_OBJECT_PROPERTY(PlotConfig, plotConfig)
//
// declares `PlotConfig *plotConfig() const`, the slot `bool set_plotConfig(PlotConfig *)`, the
// signal `plotConfigChanged(PlotConfig *)` and the member `m_plotConfig` (null at first).
#define ZK_OBJECT_PROPERTY(Class, name)                                                            \
    Q_PROPERTY(Class *name READ name WRITE set_##name NOTIFY name##Changed)                        \
public:                                                                                            \
    Class *name() const                                                                            \
    {                                                                                              \
        return m_##name;                                                                           \
    }                                                                                              \
    Q_SLOT bool set_##name(Class *value)                                                           \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return false;                                                                          \
        m_##name = value;                                                                          \
        Q_EMIT name##Changed(m_##name);                                                            \
        return true;                                                                               \
    }                                                                                              \
    Q_SIGNAL void name##Changed(Class *name);                                                      \
                                                                                                   \
private:                                                                                           \
    Class *m_##name = nullptr;
