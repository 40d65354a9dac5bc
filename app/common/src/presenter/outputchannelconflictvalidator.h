// Built and tested, not constructed by the application (README.md says why).
#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace google::protobuf {
class Message;
} // namespace google::protobuf

// One part of a writer path: "name" or "name[]" (every element of a repeated field).
struct WriterPathStep
{
    QString name;
    bool repeated = false;

    bool operator==(const WriterPathStep &other) const = default;
};

// One part of a location text: which sub-message of the writer's field path it describes (the
// segment) and which of that sub-message's fields give the text.
struct OutputChannelLocationStep
{
    QString segment;
    QString title;
    QString field;
    QString enumField;
    bool optional = false;
    bool writerLabel = false;
    QString lookupField;
    QHash<QString, QString> lookupValues;
    QString appendField;
    QString appendSeparator = QStringLiteral(" - ");
    QString appendHexField;
    QString appendIntField;
    QString appendIntPrefix;
    QString appendIntSuffix;
    bool appendIntSkipZero = false;

    bool operator==(const OutputChannelLocationStep &other) const = default;
};

struct OutputChannelLocationProfile
{
    bool labelPrefix = false;
    QList<OutputChannelLocationStep> steps;

    bool operator==(const OutputChannelLocationProfile &other) const = default;
};

// One field (or firmware module) that sets the value of an output channel.
struct OutputChannelWriter
{
    quint32 channelId = 0;
    QString fieldPath;
    QString location;

    bool operator==(const OutputChannelWriter &other) const = default;
};

// An output channel with two or more writers.
struct OutputChannelConflict
{
    quint32 channelId = 0;
    QString channelName;
    QList<OutputChannelWriter> writers;

    bool operator==(const OutputChannelConflict &other) const = default;
};

// Writer paths: "canBuses[].receiveGroups[].configs[].signalConfigs[].channelId". Empty parts
// (doubled, leading or trailing dots) are ignored.
QList<WriterPathStep> parseWriterPath(const QString &path);
// The path as an unanchored regular expression over field paths, one capture group (the element
// index) per repeated part: a.b[].c gives a\.b\[(\d+)\]\.c.
QString writerPathPattern(const QString &path);
// A raw channel id from a YAML scalar (integer, or decimal text); the low 32 bits.
quint32 readChannelId(const QVariant &value, bool *ok);

// Helpers of the writer walk and the location texts. Every reader accepts null messages, unknown
// names and fields of the wrong kind and then gives the empty answer.
QString indexedFieldName(const QString &name, int index);
// Searches the segment's pattern in the field path; on a match gives the matched text and the
// 1-based element index of the segment's last repeated part (1 when it has none).
bool matchLocationSegment(const QString &fieldPath, const QString &segment, QString *prefix,
                          int *index);
// Never creates sub-messages: an unset singular one resolves to its read-only default instance.
const google::protobuf::Message *messageAtPrefix(const google::protobuf::Message *document,
                                                 const QString &prefix);
QString readStringField(const google::protobuf::Message *message, const QString &name);
quint32 readIntField(const google::protobuf::Message *message, const QString &name);
QString readEnumValueName(const google::protobuf::Message *message, const QString &name);
QString expandTitle(const QString &title, int index);
// The message type's name without its package.
QString messageTypeName(const google::protobuf::Message &message);

// The writer tables of one kind of configuration document (YAML resources, see load) and the
// operations that find the output channels a document writes more than once. A value class; it
// is loaded and queried on one thread.
//
// The tables are trusted only as far as they parse: a writer path whose "[]" marks or field kinds
// disagree with the document's schema yields no writers, and one warning per path and load says
// which table path is wrong.
class OutputChannelConflictValidator
{
public:
    struct WriterEntry
    {
        QString messageName;
        QString path;
        QString label;
        QString location;

        bool operator==(const WriterEntry &other) const = default;
    };

    struct SystemWriterEntry
    {
        quint32 channelId = 0;
        QString location;
    };

    struct EntryPlan;

    // The writers of one document recorded without their texts: who found each (a writer entry
    // or a system writer) and the element index of every step of its path. Most writers never
    // conflict, so the presenter builds a writer's field path and location text only when
    // something asks for them. Self-contained: it keeps the entries and plans it refers to.
    struct WriterSites
    {
        struct Site
        {
            quint32 channelId = 0;
            // The index in `entries`, or -1 - the index in `systemWriters`.
            qint32 source = 0;
            // Where the site's element indices (one per path step) begin in `indices`.
            quint32 firstIndex = 0;
        };

        std::vector<Site> sites;
        std::vector<int> indices;
        QList<WriterEntry> entries;
        std::vector<std::shared_ptr<const EntryPlan>> plans;
        QList<OutputChannelWriter> systemWriters;

        qsizetype size() const { return qsizetype(sites.size()); }
        quint32 channelId(qsizetype i) const { return sites[size_t(i)].channelId; }
    };

    // The id the channel pickers use for "no channel".
    static constexpr quint32 NoChannelId = 0x21000002u;

    // Empties the tables, then fills them from the profiles table and the writers table (file or
    // resource paths) when both parse completely; otherwise they stay empty. Reports nothing else.
    bool load(const QString &profilesYaml, const QString &writersYaml, const QString &messageName);

    // The concrete field path (with element indices) is a writer field of the loaded table.
    bool isWriterPath(const QString &fieldPath) const;
    static bool isAssignableChannelId(quint32 channelId);

    // Appends the writers that `entry` finds in `document`, depth first, elements in ascending
    // order.
    void collectWriters(const google::protobuf::Message &document, const WriterEntry &entry,
                        QList<OutputChannelWriter> &writers) const;
    QString buildLocationText(const google::protobuf::Message &document, const QString &fieldPath,
                              const WriterEntry &entry) const;

    // The document's writers (the entries of its message type, in table order), then the system
    // writers.
    QList<OutputChannelWriter> collectAllWriters(const google::protobuf::Message &config) const;
    // The writers of collectAllWriters, in the same order, without their texts; writerAt gives
    // the same record as collectAllWriters while `document` is the one the sites came from.
    WriterSites collectWriterSites(const google::protobuf::Message &config) const;
    static QString fieldPathAt(const WriterSites &sites, qsizetype i);
    static QString locationAt(const google::protobuf::Message &document, const WriterSites &sites,
                              qsizetype i);
    static OutputChannelWriter writerAt(const google::protobuf::Message &document,
                                        const WriterSites &sites, qsizetype i);
    // Every channel id with two or more writers, ascending (unsigned); writers in collection order.
    QList<OutputChannelConflict> findConflicts(const google::protobuf::Message &config) const;
    // The grouping step of findConflicts over a writer list already collected, so that a caller
    // that needs both does not walk the document twice.
    static QList<OutputChannelConflict> conflictsAmong(const QList<OutputChannelWriter> &writers);
    // The writers' positions grouped by channel id: keys (id << 32 | position), ascending, so that
    // each id's writers stand together in collection order.
    static std::vector<quint64> channelOrder(const QList<OutputChannelWriter> &writers);
    static QList<OutputChannelConflict> conflictsAmong(const QList<OutputChannelWriter> &writers,
                                                       const std::vector<quint64> &order);
    static std::vector<quint64> channelOrder(const WriterSites &sites);
    // The conflicts among the sites, their writers built from `document`.
    static QList<OutputChannelConflict> conflictsAmong(const google::protobuf::Message &document,
                                                       const WriterSites &sites,
                                                       const std::vector<quint64> &order);

    const QList<WriterEntry> &writerEntries() const { return m_writerEntries; }
    const QList<OutputChannelWriter> &systemWriters() const { return m_systemWriters; }
    const QHash<QString, OutputChannelLocationProfile> &profiles() const { return m_profiles; }

private:
    static bool parseProfiles(const QVariant &document,
                              QHash<QString, OutputChannelLocationProfile> *out);
    static bool parseLocationProfile(const QVariant &value, OutputChannelLocationProfile *out);
    static OutputChannelLocationStep parseLocationStep(const QVariantMap &map);
    static bool parseWriters(const QVariant &document, const QString &messageName,
                             QList<WriterEntry> *out);
    static bool parseSystemWriters(const QVariant &document, QList<SystemWriterEntry> *out);

    std::shared_ptr<const EntryPlan> planFor(const WriterEntry &entry) const;
    std::shared_ptr<const EntryPlan> makePlan(const WriterEntry &entry) const;
    void warnOnce(const QString &writerPath, const QString &reason) const;

    QList<WriterEntry> m_writerEntries;
    QList<OutputChannelWriter> m_systemWriters;
    QHash<QString, OutputChannelLocationProfile> m_profiles;

    // Derived from the tables at load and only read afterwards: the anchored writer-path
    // expressions (in entry order), the compiled segment expressions and each entry's walk plan.
    QList<QRegularExpression> m_writerPathExpressions;
    QHash<QString, QRegularExpression> m_segmentExpressions;
    QHash<QString, std::shared_ptr<const EntryPlan>> m_plans;
    // Table paths already warned about since the last load.
    mutable QSet<QString> m_warnedPaths;
};
