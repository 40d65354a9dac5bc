#pragma once

#include "channelfilter.h"
#include "livevaluebuffers.h"
#include "lowpassconstants.h"
#include "zelkorid.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <utility>

class ChannelLookup;

// Smooths every numeric live value with its channel's low-pass time constant before the maths
// channels are computed from it. Events and text channels pass untouched.
class LiveDataFilter : public QObject
{
    Q_OBJECT
public:
    LiveDataFilter(ChannelLookup *channelManager, QObject *parent = nullptr);

public slots:
    void inputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> data);

signals:
    void outputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> data);

private:
    ChannelFilter m_filter;
    LowpassConstants m_lowpass;
    LiveValueBuffers m_buffers;
};
