/*
 * Loads the YAML tables of writer paths, system writers and location profiles, and groups the
 * writers of a document by channel id to find ids written more than once. load parses into locals,
 * takes them over only when every table is good, and then prepares the path expressions and the
 * plans, so it has to succeed before collecting can find anything. Writers are collected in table
 * order with the system writers last. channelOrder turns them into sorted 64-bit keys, and
 * conflictsAmong picks out the runs that share an id.
 */
#include "outputchannelconflictvalidator.h"

#include "outputchannelconflictlog.h"
#include "outputchannelentryplan.h"
#include "yamlvariant.h"

#include <algorithm>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcOutputConflicts, "zelkor.outputconflicts")

// The shipped tables live in this library's resources; a static library only keeps them when
// something names their initialiser.
static void initOutputChannelTableResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, so this function stays at file scope,
    // outside the anonymous namespace below.
    Q_INIT_RESOURCE(outputchanneltables);
}

namespace {

void ensureTableResources()
{
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // each load can call this.
    static const bool initialised = [] {
        initOutputChannelTableResources();
        return true;
    }();
    Q_UNUSED(initialised);
}

QStringList pathParts(const QString &path)
{
    // Empty parts are dropped, so "a..b" and "a.b" give the same two parts.
    return path.split(QLatin1Char('.'), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

bool isRepeatedPart(const QString &part)
{
    return part.endsWith(QLatin1String("[]"));
}

QString key(const QVariantMap &map, const char *name)
{
    return YamlVariant::asString(map.value(QLatin1String(name)));
}

bool flag(const QVariantMap &map, const char *name)
{
    return YamlVariant::asBool(map.value(QLatin1String(name)), false);
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Splits a table path into names and turns a trailing "[]" into the repeated flag:
// "groups[].channel" gives groups with true and channel with false.
QList<WriterPathStep> parseWriterPath(const QString &path)
{
    QList<WriterPathStep> steps;
    for (const QString &part : pathParts(path)) {
        if (isRepeatedPart(part))
            steps.append({ part.left(part.size() - 2), true });
        else
            steps.append({ part, false });
    }
    return steps;
}

// Builds the expression that matches concrete field paths of a table path: "groups[].channel"
// becomes groups\[(\d+)\]\.channel, which matches "groups[3].channel" and captures 3. The result
// has no anchors, so a caller that wants the whole path to match has to add them. Names are
// escaped, so a special character in one matches only itself.
QString writerPathPattern(const QString &path)
{
    QString pattern;
    bool first = true;
    for (const QString &part : pathParts(path)) {
        if (!first)
            pattern += QLatin1String("\\.");
        first = false;
        if (isRepeatedPart(part)) {
            pattern += QRegularExpression::escape(part.left(part.size() - 2));
            pattern += QLatin1String("\\[(\\d+)\\]");
        } else {
            pattern += QRegularExpression::escape(part);
        }
    }
    return pattern;
}

quint32 readChannelId(const QVariant &value, bool *ok)
{
    bool dummy = false;
    // Binding to a dummy lets the code below set the result without asking each time whether the
    // caller passed a pointer.
    bool &result = ok ? *ok : dummy;
    result = false;
    if (YamlVariant::isNullOrInvalid(value))
        return 0;
    bool converted = false;
    qulonglong id = value.toULongLong(&converted);
    // A value that does not convert directly gets a second try as decimal text.
    if (!converted)
        id = YamlVariant::asString(value).toULongLong(&converted, 10);
    if (!converted)
        return 0;
    result = true;
    return static_cast<quint32>(id & 0xFFFFFFFFu);
}

bool OutputChannelConflictValidator::isAssignableChannelId(quint32 channelId)
{
    return channelId != 0 && channelId != NoChannelId;
}

bool OutputChannelConflictValidator::load(const QString &profilesYaml, const QString &writersYaml,
                                          const QString &messageName)
{
    // Clearing comes before the first check, so a failed load leaves empty tables and not those of
    // an earlier load. Forgetting the warned paths lets the new tables warn afresh.
    m_writerEntries.clear();
    m_systemWriters.clear();
    m_profiles.clear();
    m_writerPathExpressions.clear();
    m_segmentExpressions.clear();
    m_plans.clear();
    m_warnedPaths.clear();
    if (profilesYaml.isEmpty() || writersYaml.isEmpty() || messageName.isEmpty())
        return false;

    // The table paths may point into the resources, so these have to be registered before the
    // files are opened.
    ensureTableResources();
    const std::optional<QVariant> profilesDocument = loadYamlFile(profilesYaml);
    if (!profilesDocument)
        return false;
    const std::optional<QVariant> writersDocument = loadYamlFile(writersYaml);
    if (!writersDocument)
        return false;

    QHash<QString, OutputChannelLocationProfile> profiles;
    QList<WriterEntry> entries;
    QList<SystemWriterEntry> systemEntries;
    if (!parseProfiles(*profilesDocument, &profiles)
        || !parseWriters(*writersDocument, messageName, &entries)
        || !parseSystemWriters(*writersDocument, &systemEntries))
        return false;

    m_profiles = std::move(profiles);
    m_writerEntries = std::move(entries);
    m_systemWriters.reserve(systemEntries.size());
    for (const SystemWriterEntry &system : std::as_const(systemEntries)) {
        // A system writer has no field in the document, so it gets a path made from its location
        // and id: location Pump with channel 7 gives "#system/Pump/7". The id keeps the channels
        // of one location apart.
        m_systemWriters.append(
            { system.channelId,
              QStringLiteral("#system/%1/%2").arg(system.location).arg(system.channelId),
              system.location });
    }

    // Expressions are kept by segment text, so profiles that use the same segment share one. Label
    // steps are left out, as they do not match a segment.
    for (const OutputChannelLocationProfile &profile : std::as_const(m_profiles)) {
        for (const OutputChannelLocationStep &step : profile.steps) {
            if (!step.writerLabel && !m_segmentExpressions.contains(step.segment))
                m_segmentExpressions.insert(step.segment,
                                            QRegularExpression(writerPathPattern(step.segment)));
        }
    }
    m_writerPathExpressions.reserve(m_writerEntries.size());
    for (const WriterEntry &entry : std::as_const(m_writerEntries)) {
        // The anchors make the whole path match; without them the entry "a.b" would also accept
        // "a.b.c".
        m_writerPathExpressions.append(QRegularExpression(
            QLatin1Char('^') + writerPathPattern(entry.path) + QLatin1Char('$')));
        // The zero character keeps path and location apart: "ab" with "c" and "a" with "bc" would
        // otherwise share a key. planFor has to build its key in the same way, or it misses these
        // plans.
        const QString planKey = entry.path + QChar(0) + entry.location;
        if (!m_plans.contains(planKey))
            m_plans.insert(planKey, makePlan(entry));
    }
    return true;
}

bool OutputChannelConflictValidator::parseProfiles(
    const QVariant &document, QHash<QString, OutputChannelLocationProfile> *out)
{
    if (!out || !YamlVariant::isMap(document))
        return false;
    out->clear();
    const QVariantMap profiles
        = YamlVariant::asMap(YamlVariant::toMap(document).value(QStringLiteral("profiles")));
    for (auto it = profiles.cbegin(); it != profiles.cend(); ++it) {
        OutputChannelLocationProfile profile;
        // One profile that is neither a map nor a list fails the whole table, and with it the
        // load.
        if (!parseLocationProfile(it.value(), &profile))
            return false;
        out->insert(it.key(), profile);
    }
    // A table without profiles counts as a failure too.
    return !out->isEmpty();
}

bool OutputChannelConflictValidator::parseLocationProfile(const QVariant &value,
                                                          OutputChannelLocationProfile *out)
{
    if (!out)
        return false;
    QVariantList steps;
    bool labelPrefix = false;
    // A profile is either a plain list of steps or a map with "steps" and "labelPrefix". The list
    // form leaves the prefix off.
    if (YamlVariant::isMap(value)) {
        const QVariantMap map = YamlVariant::toMap(value);
        labelPrefix = flag(map, "labelPrefix");
        steps = YamlVariant::asList(map.value(QStringLiteral("steps")));
    } else if (YamlVariant::isList(value)) {
        steps = YamlVariant::toList(value);
    } else {
        return false;
    }
    out->labelPrefix = labelPrefix;
    out->steps.clear();
    out->steps.reserve(steps.size());
    for (const QVariant &step : std::as_const(steps))
        out->steps.append(parseLocationStep(YamlVariant::asMap(step)));
    return true;
}

OutputChannelLocationStep OutputChannelConflictValidator::parseLocationStep(const QVariantMap &map)
{
    OutputChannelLocationStep step;
    step.segment = key(map, "segment");
    step.title = key(map, "title");
    step.field = key(map, "field");
    step.enumField = key(map, "enumField");
    step.appendField = key(map, "appendField");
    step.appendHexField = key(map, "appendHexField");
    step.appendIntField = key(map, "appendIntField");
    step.appendIntPrefix = key(map, "appendIntPrefix");
    step.appendIntSuffix = key(map, "appendIntSuffix");
    // The default from the step's own type is handed in as the fallback, so it is set in one place
    // only.
    step.appendSeparator
        = YamlVariant::asString(map.value(QStringLiteral("appendSeparator")), step.appendSeparator);
    step.optional = flag(map, "optional");
    step.writerLabel = flag(map, "writerLabel");
    step.appendIntSkipZero = flag(map, "appendIntSkipZero");
    const QVariantMap lookup = YamlVariant::asMap(map.value(QStringLiteral("lookup")));
    step.lookupField = key(lookup, "field");
    const QVariantMap values = YamlVariant::asMap(lookup.value(QStringLiteral("values")));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        step.lookupValues.insert(it.key(), YamlVariant::asString(it.value()));
    return step;
}

bool OutputChannelConflictValidator::parseWriters(const QVariant &document,
                                                  const QString &messageName,
                                                  QList<WriterEntry> *out)
{
    if (!out || messageName.isEmpty() || !YamlVariant::isMap(document))
        return false;
    out->clear();
    const QVariantList writers
        = YamlVariant::asList(YamlVariant::toMap(document).value(QStringLiteral("writers")));
    out->reserve(writers.size());
    for (const QVariant &item : writers) {
        const QVariantMap map = YamlVariant::asMap(item);
        const QString path = key(map, "path");
        // A row without a path fails the whole table, while an empty label or location is
        // accepted.
        if (path.isEmpty())
            return false;
        // The message name comes from the caller and not from the row. collectAllWriters later
        // compares it with the type of the document.
        out->append({ messageName, path, key(map, "label"), key(map, "location") });
    }
    return !out->isEmpty();
}

bool OutputChannelConflictValidator::parseSystemWriters(const QVariant &document,
                                                        QList<SystemWriterEntry> *out)
{
    if (!out || !YamlVariant::isMap(document))
        return false;
    out->clear();
    const QVariantMap top = YamlVariant::toMap(document);
    // This section is optional: a table without it is valid and gives no system writers, whereas a
    // table without writers fails in parseWriters.
    if (!top.contains(QStringLiteral("system_writers")))
        return true;
    const QVariantList groups = YamlVariant::asList(top.value(QStringLiteral("system_writers")));
    for (const QVariant &item : groups) {
        const QVariantMap group = YamlVariant::asMap(item);
        const QString location = key(group, "location");
        if (location.isEmpty())
            return false;
        // A group names its ids in a "channels" list or in a single "channelId", and the list wins
        // when both are there. Each id becomes an entry of its own: channels 7 and 8 at one
        // location give two entries.
        if (group.contains(QStringLiteral("channels"))) {
            const QVariantList channels
                = YamlVariant::asList(group.value(QStringLiteral("channels")));
            // A list that is present but empty is a table error, not a group without channels.
            if (channels.isEmpty())
                return false;
            for (const QVariant &channel : channels) {
                bool ok = false;
                const quint32 id = readChannelId(channel, &ok);
                // One id that is unreadable or not assignable, such as 0, fails the whole load, so
                // every system writer that is kept has a usable channel.
                if (!ok || !isAssignableChannelId(id))
                    return false;
                out->append({ id, location });
            }
        } else {
            bool ok = false;
            const quint32 id = readChannelId(group.value(QStringLiteral("channelId")), &ok);
            if (!ok || !isAssignableChannelId(id))
                return false;
            out->append({ id, location });
        }
    }
    return true;
}

bool OutputChannelConflictValidator::isWriterPath(const QString &fieldPath) const
{
    if (fieldPath.isEmpty())
        return false;
    // The paths asked about carry concrete indices: "groups[3].channel" matches the entry
    // "groups[].channel", but the table form with its empty brackets does not match itself.
    for (const QRegularExpression &expression : m_writerPathExpressions) {
        if (expression.match(fieldPath).hasMatch())
            return true;
    }
    return false;
}

std::shared_ptr<const OutputChannelConflictValidator::EntryPlan>
OutputChannelConflictValidator::planFor(const WriterEntry &entry) const
{
    const QString planKey = entry.path + QChar(0) + entry.location;
    const auto it = m_plans.constFind(planKey);
    if (it != m_plans.cend())
        return it.value();
    // An entry without a prepared plan gets one built on the spot, so the result is never null. It
    // is not stored, so each such call pays for building it again.
    return makePlan(entry);
}

// Does the parsing and UTF-8 conversion of an entry once, so that walking a document need not
// repeat it. It reads m_profiles and m_segmentExpressions, so load calls it only after both are
// filled.
std::shared_ptr<const OutputChannelConflictValidator::EntryPlan>
OutputChannelConflictValidator::makePlan(const WriterEntry &entry) const
{
    auto plan = std::make_shared<EntryPlan>();
    plan->steps = parseWriterPath(entry.path);
    plan->names.reserve(size_t(plan->steps.size()));
    for (const WriterPathStep &step : std::as_const(plan->steps))
        plan->names.push_back(utf8(step.name));

    const auto profile = m_profiles.constFind(entry.location);
    plan->hasProfile = profile != m_profiles.cend();
    // An entry whose location names no profile still gets a usable plan, with its path steps but
    // no location steps.
    if (!plan->hasProfile)
        return plan;
    plan->profile = profile.value();
    for (const OutputChannelLocationStep &step : std::as_const(plan->profile.steps)) {
        EntryPlan::Step compiled;
        if (!step.writerLabel) {
            const QList<WriterPathStep> segment = parseWriterPath(step.segment);
            // Finds segments that are a true prefix of the writer path. For
            // "groups[].items[].channel" the segment "groups[].items[]" gives depth 2 and
            // lastRepeated 1, and "groups[]" gives depth 1 and lastRepeated 0. The size test has
            // to come first, because equal reads as many path steps as the segment has. Any other
            // segment keeps the default depth and has only its expression.
            if (segment.size() < plan->steps.size()
                && std::equal(segment.cbegin(), segment.cend(), plan->steps.cbegin())) {
                compiled.depth = int(segment.size());
                for (int i = 0; i < compiled.depth; ++i) {
                    if (segment.at(i).repeated)
                        compiled.lastRepeated = i;
                }
            }
            const auto expression = m_segmentExpressions.constFind(step.segment);
            compiled.segment = expression != m_segmentExpressions.cend()
                ? expression.value()
                : QRegularExpression(writerPathPattern(step.segment));
        }
        compiled.field = utf8(step.field);
        compiled.enumField = utf8(step.enumField);
        compiled.lookupField = utf8(step.lookupField);
        compiled.appendField = utf8(step.appendField);
        compiled.appendHexField = utf8(step.appendHexField);
        compiled.appendIntField = utf8(step.appendIntField);
        plan->locationSteps.push_back(std::move(compiled));
    }
    return plan;
}

void OutputChannelConflictValidator::warnOnce(const QString &writerPath,
                                              const QString &reason) const
{
    // The key is the path alone, so a second reason for the same path is not logged. This keeps a
    // repeated field with many elements from filling the log.
    if (m_warnedPaths.contains(writerPath))
        return;
    m_warnedPaths.insert(writerPath);
    qCWarning(lcOutputConflicts).noquote()
        << "Writer path" << QStringLiteral("\"%1\"").arg(writerPath)
        << "does not fit the document:" << reason;
}

QList<OutputChannelWriter>
OutputChannelConflictValidator::collectAllWriters(const google::protobuf::Message &config) const
{
    QList<OutputChannelWriter> writers;
    const QString typeName = messageTypeName(config);
    for (const WriterEntry &entry : m_writerEntries) {
        if (entry.messageName == typeName)
            collectWriters(config, entry, writers);
    }
    // System writers are added whatever the type of the document. A field that uses one of their
    // channels therefore shows up as a conflict even when no other field does.
    writers.append(m_systemWriters);
    return writers;
}

QList<OutputChannelConflict>
OutputChannelConflictValidator::findConflicts(const google::protobuf::Message &config) const
{
    return conflictsAmong(collectAllWriters(config));
}

namespace {

// A stable radix sort on the id of keys made in collection order groups each id's writers in
// that order and yields the ids ascending (unsigned), without a list per id. A byte that all ids
// share (the high bytes, mostly) costs one counting pass and no move.
template<typename IdAt> std::vector<quint64> radixChannelOrder(qsizetype count, IdAt &&idAt)
{
    std::vector<quint64> order;
    order.reserve(size_t(count));
    // The id goes into the high half and the position into the low half: id 5 at position 2
    // becomes 0x500000002. The cast comes first, since the id alone has no room for the shift.
    for (qsizetype i = 0; i < count; ++i)
        order.push_back(quint64(idAt(i)) << 32 | quint64(i));
    std::vector<quint64> scratch(order.size());
    // One pass for each byte of the id, lowest first. The low 32 bits need no pass, because the
    // keys start out in order of position and each pass keeps equal bytes in their order.
    for (int shift = 32; shift < 64; shift += 8) {
        size_t counts[256] = {};
        for (quint64 key : order)
            ++counts[(key >> shift) & 0xFF];
        // An empty order also ends here, as its size of 0 equals the zero counts.
        if (std::find(std::begin(counts), std::end(counts), order.size()) != std::end(counts))
            continue;
        size_t offset = 0;
        // Turns the counts into start offsets: 2, 0, 3 become 0, 2, 2. The exchange stores the
        // running offset and returns the old count, which is then added.
        for (size_t &count : counts)
            offset += std::exchange(count, offset);
        // Reading front to back and raising the offset after each write keeps keys with the same
        // byte in their order. Without that, the result of the earlier passes would be lost.
        for (quint64 key : order)
            scratch[counts[(key >> shift) & 0xFF]++] = key;
        order.swap(scratch);
    }
    return order;
}

// Calls `group(id, begin, end)` for every run of two or more keys of one id.
template<typename Group> void forEachConflict(const std::vector<quint64> &order, Group &&group)
{
    const auto idOf = [](quint64 key) { return quint32(key >> 32); };
    // Keys of one id must be adjacent, as radixChannelOrder leaves them. Ids 3, 5, 5, 7 give a
    // single call with id 5, begin 1 and end 3, where end is the first key after the run.
    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && idOf(order[end]) == idOf(order[begin]))
            ++end;
        if (end - begin >= 2)
            group(idOf(order[begin]), begin, end);
        begin = end;
    }
}

qsizetype positionOf(quint64 key)
{
    return qsizetype(key & 0xFFFFFFFFu);
}

} // namespace

std::vector<quint64>
OutputChannelConflictValidator::channelOrder(const QList<OutputChannelWriter> &writers)
{
    return radixChannelOrder(writers.size(), [&](qsizetype i) { return writers.at(i).channelId; });
}

std::vector<quint64> OutputChannelConflictValidator::channelOrder(const WriterSites &sites)
{
    return radixChannelOrder(sites.size(), [&](qsizetype i) { return sites.channelId(i); });
}

QList<OutputChannelConflict>
OutputChannelConflictValidator::conflictsAmong(const QList<OutputChannelWriter> &writers)
{
    return conflictsAmong(writers, channelOrder(writers));
}

// The order must come from channelOrder for this same list, because the low half of each key is
// used as an index into it. Conflicts come out by ascending id, each with its writers in
// collection order. The channel name stays unset here; the presenter fills it in.
QList<OutputChannelConflict>
OutputChannelConflictValidator::conflictsAmong(const QList<OutputChannelWriter> &writers,
                                               const std::vector<quint64> &order)
{
    QList<OutputChannelConflict> conflicts;
    forEachConflict(order, [&](quint32 id, size_t begin, size_t end) {
        OutputChannelConflict conflict;
        conflict.channelId = id;
        conflict.writers.reserve(qsizetype(end - begin));
        for (size_t i = begin; i < end; ++i)
            conflict.writers.append(writers.at(positionOf(order[i])));
        conflicts.append(std::move(conflict));
    });
    return conflicts;
}
