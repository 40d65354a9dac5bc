#pragma once

#include "channelslots.h"
#include "halvoranmathsevaluator.h"
#include "livevaluebuffers.h"
#include "property.h"
#include "zelkorid.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class ChannelPropertiesSink;
class ConfigurationPresenter;

// Puts the maths evaluator into the live-data chain: every filtered batch gains the constants,
// table and maths values, goes on whole to the mux and the second live value store, and what the
// maths work added or changed goes to the data logger. While anything is configured, a keepalive
// batch is published once a second so that constants and maths values stay fresh without
// telemetry. QML reads it as `mathsPresenter`.
class MathsPresenter : public QObject
{
    Q_OBJECT
    ZK_READONLY_PROPERTY(QVariantMap, mathCompileMessages)

public:
    explicit MathsPresenter(ChannelPropertiesSink *channels, QObject *parent = nullptr);
    ~MathsPresenter() override;

    HalvoranMathsEvaluator &evaluator() { return m_evaluator; }
    const HalvoranMathsEvaluator &evaluator() const { return m_evaluator; }
    bool publishTimerActive() const { return m_publishTimer.isActive(); }

    // The catalogue forgets the channels it was given when it reloads; this names the maths and
    // table outputs to it again without touching any maths state. The catalogue adds only
    // identifiers it does not know, so nothing is announced while it knows them all.
    void announceOutputChannels() const;

signals:
    void outputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> values);
    void mathValuesLogged(qulonglong monotonicTimestampMs,
                          QList<std::pair<ZelkorId, QVariant>> mathValues);

public slots:
    void setMathConfig(QByteArray serializedMath);
    void setTableConfig(QByteArray serializedTables);
    void setConstants(QHash<ZelkorId::Raw, double> constants);
    void inputValues(qulonglong monotonicTimestampMs, QList<std::pair<ZelkorId, QVariant>> values);

private slots:
    void publishConstants();

private:
    void updatePublishTimer();

    ChannelPropertiesSink *m_channels = nullptr;
    HalvoranMathsEvaluator m_evaluator;
    QTimer m_publishTimer;
    // Where the (last) value of each incoming identifier sits in the incoming batch, by shared
    // slot, kept between batches, so that a batch costs neither an allocation nor a clearing
    // pass (a new generation empties it) nor a hash probe: the slots are found by position.
    class IncomingIndex
    {
    public:
        void reset();
        void insert(ChannelSlots &table, ZelkorId id, qsizetype position);
        // -1 when the identifier did not come in; `position` is where it sits in the batch
        // looked at, which finds its slot quickest.
        qsizetype find(ChannelSlots &table, qsizetype position, ZelkorId id) const;

    private:
        struct Position
        {
            quint32 generation = 0;
            qsizetype position = 0;
        };

        std::vector<Position> m_positions;
        quint32 m_generation = 0;
    };
    LiveValueBuffers m_buffers;
    IncomingIndex m_incoming;
};

// Carries the maths, tables and constants of the client document to the maths presenter: at once
// through pushToWorker, or once after a quiet spell of debounceMs through schedulePushToWorker.
class MathConfigWorkerSync : public QObject
{
    Q_OBJECT

public:
    MathConfigWorkerSync(std::function<void()> push, int debounceMs, QObject *parent = nullptr);

    bool pushPending() const { return m_debounceTimer.isActive(); }

public slots:
    // Cancels a scheduled push.
    void pushToWorker();
    // Restarts the quiet spell when one is running.
    void schedulePushToWorker();

private:
    std::function<void()> m_push;
    QTimer m_debounceTimer;
};

// The push that main hands to MathConfigWorkerSync. It passes on only the sections that changed
// since its previous call (the first call passes all three), since every maths rebuild restarts
// running times, stateful builtins and derivatives; and it names the output channels to the
// catalogue again on every call, which a catalogue reload needs.
std::function<void()> makeMathsPushFunction(ConfigurationPresenter *configuration,
                                            MathsPresenter *maths);
