// The walk of a configuration document along writer paths, and the location texts of the writers
// it finds.

#include "outputchannelconflictvalidator.h"
#include "outputchannelentryplan.h"
#include "protobufreflection.h"

#include <algorithm>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <limits>
#include <memory>
#include <vector>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

using EntryPlan = OutputChannelConflictValidator::EntryPlan;

// An empty name means the step leaves that field unconfigured. It gives null just as an unknown
// name does, and the readers below turn null into an empty string or 0.
const FieldDescriptor *fieldOf(const Descriptor *type, const std::string &name)
{
    return type && !name.empty() ? type->FindFieldByName(name) : nullptr;
}

// The readers take singular fields only: reading a repeated one as a single value would make
// protobuf abort.
QString stringValue(const Reflection *reflection, const Message &message,
                    const FieldDescriptor *field)
{
    // The test is on the declared type, so a bytes field also reads as empty.
    if (!field || field->is_repeated() || field->type() != FieldDescriptor::TYPE_STRING)
        return QString();
    // GetStringReference may return a reference to this local instead of to stored data, so it has
    // to live until the text is converted.
    std::string scratch;
    return QString::fromStdString(reflection->GetStringReference(message, field, &scratch));
}

// An int32 comes back as its bit pattern: -5 becomes 4294967291. A caller that wants the sign has
// to cast the result back to qint32.
quint32 intValue(const Reflection *reflection, const Message &message, const FieldDescriptor *field)
{
    if (!field || field->is_repeated())
        return 0;
    // Only these two declared types are read. Other integer encodings, 64-bit fields and bools
    // fall to the default and give 0.
    switch (field->type()) {
    case FieldDescriptor::TYPE_INT32:
        return static_cast<quint32>(reflection->GetInt32(message, field));
    case FieldDescriptor::TYPE_UINT32:
        return reflection->GetUInt32(message, field);
    default:
        return 0;
    }
}

QString enumValueName(const Reflection *reflection, const Message &message,
                      const FieldDescriptor *field)
{
    if (!field || field->is_repeated() || field->type() != FieldDescriptor::TYPE_ENUM)
        return QString();
    // For a number the enum does not define, reflection supplies a placeholder descriptor rather
    // than null, so name() can be called directly.
    return QString::fromStdString(reflection->GetEnum(message, field)->name());
}

// The fields a location step reads, looked up once per message type.
struct StepFields
{
    const Descriptor *type = nullptr;
    const FieldDescriptor *field = nullptr;
    const FieldDescriptor *enumField = nullptr;
    const FieldDescriptor *lookupField = nullptr;
    const FieldDescriptor *appendField = nullptr;
    const FieldDescriptor *appendHexField = nullptr;
    const FieldDescriptor *appendIntField = nullptr;
};

// The result fits messages of exactly this type, because protobuf reflection requires a field
// descriptor that belongs to the message. A name the type lacks stays null and later reads as
// empty.
StepFields resolveFields(const Descriptor *type, const EntryPlan::Step &step)
{
    StepFields fields;
    fields.type = type;
    fields.field = fieldOf(type, step.field);
    fields.enumField = fieldOf(type, step.enumField);
    fields.lookupField = fieldOf(type, step.lookupField);
    fields.appendField = fieldOf(type, step.appendField);
    fields.appendHexField = fieldOf(type, step.appendHexField);
    fields.appendIntField = fieldOf(type, step.appendIntField);
    return fields;
}

// Takes non-negative values only, since the remainder of a negative one is not a digit. The digits
// are stored lowest first and then read backwards: 305 is stored as 5, 0, 3. An int has at most
// ten digits, so the array suffices.
void appendDecimal(QString &text, int value)
{
    char digits[12];
    int count = 0;
    // The body runs once before the test so that 0 gives "0" and not an empty text.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

void appendSigned(QString &text, qint32 value)
{
    if (value < 0) {
        text += QLatin1Char('-');
        // The magnitude of INT_MIN does not fit an int.
        const quint32 magnitude = quint32(0) - quint32(value);
        // Only INT_MIN gets here: its magnitude 2147483648 is one above the int maximum, so it is
        // formatted as unsigned instead of going through appendDecimal.
        if (magnitude > quint32(std::numeric_limits<int>::max())) {
            text += QString::number(magnitude);
            return;
        }
        appendDecimal(text, int(magnitude));
        return;
    }
    appendDecimal(text, value);
}

// Writes lower-case digits without padding or prefix: 418 gives "1a2" and 0 gives "0". Four bits
// per digit make eight digits enough for any quint32.
void appendHex(QString &text, quint32 value)
{
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count > 0)
        text += QLatin1Char(digits[--count]);
}

// Replaces every marker in one pass without building a temporary string: "Slot %index%" with index
// 3 appends "Slot 3". The index is written as given, so callers pass the 1-based number and never
// a negative one.
void appendTitle(QString &text, const QString &title, int index)
{
    static const QLatin1String marker("%index%");
    qsizetype from = 0;
    for (qsizetype at = title.indexOf(marker, 0); at >= 0; at = title.indexOf(marker, from)) {
        text += QStringView(title).mid(from, at - from);
        appendDecimal(text, index);
        from = at + marker.size();
    }
    // Appends what follows the last marker, or the whole title when it has no marker, since `from`
    // is then still 0.
    text += QStringView(title).mid(from);
}

// Replaces `text` with the step's text; the buffer's capacity is kept for the next step.
void stepText(const OutputChannelLocationStep &step, const StepFields &fields,
              const Message &message, int index, QString &text)
{
    text.resize(0);
    const Reflection *reflection = message.GetReflection();
    // The first configured source wins, in the order lookup, field, enum. A configured source that
    // reads as empty does not fall through to the next one; only the title below can replace it.
    if (!step.lookupField.isEmpty()) {
        const QString raw = stringValue(reflection, message, fields.lookupField);
        const auto it = step.lookupValues.constFind(raw);
        // A value without a table entry is shown as it stands, so an incomplete table still gives
        // a usable text.
        text += it != step.lookupValues.cend() ? it.value() : raw;
        if (!step.appendField.isEmpty()) {
            const QString appended = stringValue(reflection, message, fields.appendField);
            // Without an appended value the separator is left out too, so the text does not end in
            // a dangling " - ".
            if (!appended.isEmpty()) {
                text += step.appendSeparator;
                text += appended;
            }
        }
    } else if (!step.field.isEmpty()) {
        text += stringValue(reflection, message, fields.field);
    } else if (!step.enumField.isEmpty()) {
        text += enumValueName(reflection, message, fields.enumField);
    }
    // The title is only a fallback. It has to be settled before the hex and integer parts are
    // added, because those would make the text non-empty and hide the missing name.
    if (text.isEmpty() && !step.title.isEmpty())
        appendTitle(text, step.title, index);
    if (!step.appendHexField.isEmpty()) {
        const quint32 hex = intValue(reflection, message, fields.appendHexField);
        // Zero is treated as no value, which also covers a field the message type lacks. A value
        // of 418 adds " (0x1a2)".
        if (hex != 0) {
            text += QLatin1String(" (0x");
            appendHex(text, hex);
            text += QLatin1Char(')');
        }
    }
    if (!step.appendIntField.isEmpty()) {
        const quint32 value = intValue(reflection, message, fields.appendIntField);
        // Unlike the hex part, a zero is shown unless the step asks to skip it.
        if (!(step.appendIntSkipZero && value == 0)) {
            text += step.appendIntPrefix;
            // The cast undoes the one in intValue, so an int32 of -5 is printed as "-5" and not as
            // 4294967291.
            appendSigned(text, static_cast<qint32>(value));
            text += step.appendIntSuffix;
        }
    }
}

// Finds the first match anywhere in the path. `prefix` and `index` are written only on a match, so
// callers must not read them after false.
bool matchCompiled(const QRegularExpression &expression, const QString &fieldPath, QString *prefix,
                   int *index)
{
    const QRegularExpressionMatch match = expression.match(fieldPath);
    if (!match.hasMatch())
        return false;
    *prefix = match.captured(0);
    *index = 1;
    // Runs from the last group backwards because the innermost repeated part gives the number. For
    // a\.b\[(\d+)\]\.c and "a.b[2].c" the group holds 2 and the index becomes 3.
    for (int group = expression.captureCount(); group >= 1; --group) {
        const QStringView digits = match.capturedView(group);
        if (!digits.isEmpty()) {
            // Digits too long for a qlonglong convert to 0 and so give index 1. Smaller oversized
            // values are clamped one below the int maximum, so that adding 1 cannot overflow.
            const qlonglong value = digits.toLongLong();
            *index = int(std::clamp<qlonglong>(value, 0, std::numeric_limits<int>::max() - 1)) + 1;
            break;
        }
    }
    return true;
}

// The location text from the profile's steps, built in `buffer`. `resolve(i, scratch)` gives
// the text of step i (possibly empty), or null when its segment does not match or names no
// message.
template<typename Resolve>
QString composeLocation(const EntryPlan &plan, const QString &label, QString &buffer,
                        Resolve &&resolve)
{
    if (!plan.hasProfile)
        return label;
    static const QString arrow = QStringLiteral(" \u2192 ");
    // The buffer belongs to the caller and is emptied without giving up its capacity, so a walk
    // over many writers does not allocate for each text.
    buffer.resize(0);
    if (plan.profile.labelPrefix) {
        buffer += label;
        buffer += QLatin1String(": ");
    }
    // Tells whether a step has contributed yet. Testing the buffer for emptiness would not do,
    // because a label prefix would then be followed by an arrow: the result should read "Label: A
    // → B".
    bool any = false;
    QString scratch;
    const QList<OutputChannelLocationStep> &steps = plan.profile.steps;
    for (int i = 0; i < steps.size(); ++i) {
        const OutputChannelLocationStep &step = steps.at(i);
        const QString *text = nullptr;
        // A step that shows the label never reaches `resolve`. With an empty label it is skipped
        // even when it is not marked optional.
        if (step.writerLabel) {
            if (label.isEmpty())
                continue;
            text = &label;
        } else {
            text = resolve(i, scratch);
            // A required step without text discards everything built so far and gives the plain
            // label, so a location never appears with a gap in its middle. An optional step is
            // just left out.
            if (!text || text->isEmpty()) {
                if (step.optional)
                    continue;
                return label;
            }
        }
        if (any)
            buffer += arrow;
        buffer += *text;
        any = true;
    }
    // When every step was skipped, the buffer may still hold the prefix "Label: ", so the label is
    // returned without the colon.
    if (!any)
        return label;
    // Makes a copy of its own with the exact length. Returning `buffer` would share its storage,
    // and the next write to it would have to detach and allocate again.
    return QString(buffer.constData(), buffer.size());
}

// The general form of one step: the segment searched in the field path, the message at the
// matched prefix resolved from the root.
const QString *resolveBySearch(const Message &document, const QString &fieldPath,
                               const EntryPlan &plan, int step, QString &scratch)
{
    QString prefix;
    int index = 1;
    const EntryPlan::Step &compiled = plan.locationSteps[size_t(step)];
    if (!matchCompiled(compiled.segment, fieldPath, &prefix, &index))
        return nullptr;
    // An empty prefix stands for the document itself, so a segment that matches nothing but the
    // start reads the root message.
    const Message *message = messageAtPrefix(&document, prefix);
    if (!message)
        return nullptr;
    // The fields are looked up on each call because the message type is known only after the
    // match. Steps with a known depth avoid this cost in WriterWalk.
    stepText(plan.profile.steps.at(step), resolveFields(message->GetDescriptor(), compiled),
             *message, index, scratch);
    // The text stays valid only until the next step reuses `scratch`, so composeLocation copies it
    // before going on. It may be empty, which is not the same as the null for no match.
    return &scratch;
}

// Appends step `depth` of a field path as the walk writes it: a full stop after the first, the
// name and, for a repeated step, the element index.
void appendPathStep(QString &path, const EntryPlan &plan, int depth, int index)
{
    // The format has to agree with the one WriterWalk::walk writes, or a path rebuilt from a site
    // would differ from the one collectWriters gives. Names a, b[] with indices 0, 2 give
    // "a.b[2]".
    if (depth > 0)
        path += QLatin1Char('.');
    const WriterPathStep &step = plan.steps.at(depth);
    path += step.name;
    if (step.repeated) {
        path += QLatin1Char('[');
        appendDecimal(path, index);
        path += QLatin1Char(']');
    }
}

// One collection run: the fields of the path resolved once (every element of a step has the same
// type), the sub-messages of the current branch kept so that location steps whose segment is a
// leading part of the path read them directly, and each such step's text kept while the walk
// stays below the same sub-message.
//
// A walk either appends complete writers to a list or records sites (the element index of every
// step) and leaves the texts to `locate`, which rebuilds a site's branch from its indices.
class WriterWalk
{
public:
    using WriterSites = OutputChannelConflictValidator::WriterSites;

    // Keeps references to the document, plan and entry, so all three must outlive the walk. With
    // `sites` set it records indices, with `out` set it appends full writers, and with neither it
    // serves only `locate`.
    WriterWalk(const Message &document, const EntryPlan &plan,
               const OutputChannelConflictValidator::WriterEntry &entry,
               QList<OutputChannelWriter> *out, WriterSites *sites = nullptr, qint32 source = 0)
        : m_document(document)
        , m_plan(plan)
        , m_entry(entry)
        , m_out(out)
        , m_sites(sites)
        , m_source(source)
        , m_frames(size_t(plan.steps.size()))
        , m_indices(size_t(plan.steps.size()))
        , m_memo(plan.locationSteps.size())
        , m_stepFields(plan.locationSteps.size())
    {
    }

    // The reason the path does not fit the document's schema; empty when it fits or when a field
    // is simply absent (tables may describe newer schemas), which yields nothing silently.
    QString resolve()
    {
        // Call this once, before anything else on the object: it appends to m_fields, and `run`
        // and `locate` rely on a complete list.
        const Descriptor *type = m_document.GetDescriptor();
        const int count = int(m_plan.steps.size());
        for (int d = 0; d < count; ++d) {
            const WriterPathStep &step = m_plan.steps.at(d);
            const FieldDescriptor *field = type->FindFieldByName(m_plan.names[size_t(d)]);
            // Returns no reason but leaves m_fits false, so callers have to ask `fits` as well and
            // cannot take an empty reason for success.
            if (!field)
                return QString();
            // The accessors for repeated and singular fields are not interchangeable in protobuf,
            // so a wrong "[]" mark has to stop the walk here.
            if (field->is_repeated() != step.repeated)
                return QStringLiteral("\"%1\" is %2")
                    .arg(step.name,
                         field->is_repeated() ? QLatin1String("repeated")
                                              : QLatin1String("not repeated"));
            if (d == count - 1) {
                // The leaf is later read with the uint32 accessors, which abort on a field of
                // another C++ type.
                if (field->type() != FieldDescriptor::TYPE_UINT32)
                    return QStringLiteral("\"%1\" is not a uint32 field").arg(step.name);
            } else {
                if (!isMessageField(field))
                    return QStringLiteral("\"%1\" is not a message field").arg(step.name);
                type = field->message_type();
            }
            m_fields.push_back(field);
        }
        // The message type a leading-part step reads is known from the path alone.
        for (size_t i = 0; i < m_plan.locationSteps.size(); ++i) {
            const EntryPlan::Step &compiled = m_plan.locationSteps[i];
            // A depth of k reads the message reached through k leading fields. For a[].b[].c a
            // depth of 2 means the type of field 1, b, and 0 means the document. Steps with depth
            // -1 stay unresolved and go through resolveBySearch.
            if (compiled.depth >= 0)
                m_stepFields[i] = resolveFields(
                    compiled.depth == 0 ? m_document.GetDescriptor()
                                        : m_fields[size_t(compiled.depth - 1)]->message_type(),
                    compiled);
        }
        m_reflections.assign(m_fields.size(), nullptr);
        // Set only after every step has passed; each early return above leaves it false.
        m_fits = true;
        return QString();
    }

    bool fits() const { return m_fits; }

    // Needs a resolved walk that fits and a path of at least one step, since `walk` reads
    // m_fields[0] straight away.
    void run() { walk(m_document, 0); }

    // The location text of the site at `indices` (one per step), with its field path in `path`
    // when given. A document that no longer has the site's elements gives the entry's label.
    QString locate(const int *indices, QString *path)
    {
        // The whole path is built before any message is visited, so that `fallback` can still
        // report it when an element is gone.
        m_path.resize(0);
        const int count = int(m_fields.size());
        for (int d = 0; d < count; ++d)
            appendPathStep(m_path, m_plan, d, indices[d]);
        const Message *message = &m_document;
        // Stops before the leaf: the texts come from the enclosing messages, and the channel id is
        // already in the site.
        for (int d = 0; d + 1 < count; ++d) {
            const FieldDescriptor *field = m_fields[size_t(d)];
            const Reflection *reflection = message->GetReflection();
            if (field->is_repeated()) {
                // Reflection does not tolerate an index outside the repeated field, and the
                // document may have shrunk since the sites were recorded.
                if (indices[d] < 0 || indices[d] >= reflection->FieldSize(*message, field))
                    return fallback(path);
                message = &reflection->GetRepeatedMessage(*message, field, indices[d]);
            } else {
                // An unset sub-message gives the shared default instance here, whereas `walk` does
                // not descend into it.
                message = &reflection->GetMessage(*message, field);
            }
            m_frames[size_t(d)] = { message, field->is_repeated() ? indices[d] : 0 };
        }
        if (path)
            *path = QString(m_path.constData(), m_path.size());
        return composeLocation(m_plan, m_entry.label, m_buffer, [&](int step, QString &scratch) {
            return stepAtLeaf(step, m_path, scratch);
        });
    }

private:
    // The sub-message entered at one path step and its 0-based element index, which is 0 for a
    // singular field. The pointer reaches into the document, so the document must not change while
    // the walk is in use.
    struct Frame
    {
        const Message *message = nullptr;
        int index = 0;
    };

    // The last text of one location step and what it was made from. Its index is 1-based, so the
    // initial -1 cannot equal a computed one and a fresh memo always misses.
    struct Memo
    {
        const Message *message = nullptr;
        int index = -1;
        QString text;
    };

    void walk(const Message &message, int depth)
    {
        const FieldDescriptor *field = m_fields[size_t(depth)];
        // Every message at one depth has the same type, hence the same reflection.
        const Reflection *&reflection = m_reflections[size_t(depth)];
        if (!reflection)
            reflection = message.GetReflection();
        const bool last = depth == int(m_fields.size()) - 1;
        // Sites carry indices, not paths.
        const bool paths = m_out != nullptr;
        // Remembers the parent's path length. The cut at the end restores it, so one string serves
        // the whole recursion.
        const qsizetype mark = m_path.size();
        if (paths) {
            if (depth > 0)
                m_path += QLatin1Char('.');
            m_path += m_plan.steps.at(depth).name;
        }
        if (field->is_repeated()) {
            const int size = reflection->FieldSize(message, field);
            // Each element cuts back to here before writing its own index: "a.b[0]" becomes "a.b"
            // and then "a.b[1]".
            const qsizetype nameEnd = m_path.size();
            for (int i = 0; i < size; ++i) {
                // Has to be set before the writer is emitted or the walk goes deeper, because a
                // site copies the indices of the whole branch.
                m_indices[size_t(depth)] = i;
                if (paths) {
                    m_path.truncate(nameEnd);
                    m_path += QLatin1Char('[');
                    appendDecimal(m_path, i);
                    m_path += QLatin1Char(']');
                }
                if (last) {
                    emitWriter(reflection->GetRepeatedUInt32(message, field, i));
                } else {
                    const Message &element = reflection->GetRepeatedMessage(message, field, i);
                    // The frame is filled before the recursion because location steps at the leaf
                    // read the frames of all levels above it.
                    m_frames[size_t(depth)] = { &element, i };
                    walk(element, depth + 1);
                }
            }
        } else if (last) {
            m_indices[size_t(depth)] = 0;
            // Read without a presence test: an unset field gives its default value, and emitWriter
            // decides whether that counts.
            emitWriter(reflection->GetUInt32(message, field));
        } else if (reflection->HasField(message, field)) {
            // An unset sub-message is its empty default, which holds no assignable ids.
            const Message &child = reflection->GetMessage(message, field);
            m_indices[size_t(depth)] = 0;
            m_frames[size_t(depth)] = { &child, 0 };
            walk(child, depth + 1);
        }
        m_path.truncate(mark);
    }

    void emitWriter(quint32 channelId)
    {
        if (!OutputChannelConflictValidator::isAssignableChannelId(channelId))
            return;
        if (m_sites) {
            // The start is taken from the size before this site's indices are added. With
            // three-step paths the first site starts at 0 and the second at 3, so the two
            // statements must keep this order.
            m_sites->sites.push_back({ channelId, m_source, quint32(m_sites->indices.size()) });
            m_sites->indices.insert(m_sites->indices.end(), m_indices.cbegin(), m_indices.cend());
            return;
        }
        OutputChannelWriter writer;
        writer.channelId = channelId;
        // A copy, since m_path goes on changing as the walk moves to the next element.
        writer.fieldPath = QString(m_path.constData(), m_path.size());
        writer.location
            = composeLocation(m_plan, m_entry.label, m_buffer, [&](int step, QString &scratch) {
                  return stepAtLeaf(step, writer.fieldPath, scratch);
              });
        m_out->append(std::move(writer));
    }

    QString fallback(QString *path)
    {
        if (path)
            *path = QString(m_path.constData(), m_path.size());
        return m_entry.label;
    }

    const QString *stepAtLeaf(int step, const QString &fieldPath, QString &scratch)
    {
        const EntryPlan::Step &compiled = m_plan.locationSteps[size_t(step)];
        // Such a segment is not an exact leading part of the path, so neither the frames nor the
        // memo can serve it.
        if (compiled.depth < 0)
            return resolveBySearch(m_document, fieldPath, m_plan, step, scratch);
        const Message *message
            = compiled.depth == 0 ? &m_document : m_frames[size_t(compiled.depth - 1)].message;
        // Turns the stored 0-based element index into the 1-based number shown to the user; a
        // segment without a repeated part counts as 1.
        const int index
            = compiled.lastRepeated < 0 ? 1 : m_frames[size_t(compiled.lastRepeated)].index + 1;
        Memo &memo = m_memo[size_t(step)];
        // The pointer alone is not enough. In `locate`, unset sub-messages below different
        // elements all resolve to the same default instance, and only the index tells them apart.
        if (memo.message == message && memo.index == index)
            return &memo.text;
        const StepFields &fields = m_stepFields[size_t(step)];
        memo.message = message;
        memo.index = index;
        stepText(m_plan.profile.steps.at(step), fields, *message, index, memo.text);
        // Points into the memo and leaves `scratch` untouched. The text holds until the same step
        // is computed for another message or index.
        return &memo.text;
    }

    const Message &m_document;
    const EntryPlan &m_plan;
    const OutputChannelConflictValidator::WriterEntry &m_entry;
    // Null when the walk records sites or only locates; `walk` then leaves m_path empty.
    QList<OutputChannelWriter> *m_out;
    WriterSites *m_sites;
    qint32 m_source;
    // One descriptor per path step after a successful `resolve`; after a failed one it may hold
    // just the leading steps.
    std::vector<const FieldDescriptor *> m_fields;
    // Indexed by path step. The leaf's slot stays unused because the leaf is a number, not a
    // message.
    std::vector<Frame> m_frames;
    std::vector<int> m_indices;
    std::vector<Memo> m_memo;
    std::vector<StepFields> m_stepFields;
    std::vector<const Reflection *> m_reflections;
    QString m_path;
    QString m_buffer;
    bool m_fits = false;
};

} // namespace

// The form used in field paths, with a 0-based index: "configs" and 2 give "configs[2]".
QString indexedFieldName(const QString &name, int index)
{
    return name + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

bool matchLocationSegment(const QString &fieldPath, const QString &segment, QString *prefix,
                          int *index)
{
    if (!prefix || !index)
        return false;
    // Compiles the expression on every call. The walk uses the ones already held in the plan.
    return matchCompiled(QRegularExpression(writerPathPattern(segment)), fieldPath, prefix, index);
}

const Message *messageAtPrefix(const Message *document, const QString &prefix)
{
    if (!document || prefix.isEmpty())
        return document;
    return constMessageAtPath(document, prefix);
}

QString readStringField(const Message *message, const QString &name)
{
    return message ? stringValue(message->GetReflection(), *message,
                                 fieldOf(message->GetDescriptor(), name.toStdString()))
                   : QString();
}

// A negative int32 arrives as its unsigned bit pattern, so -1 reads as 4294967295.
quint32 readIntField(const Message *message, const QString &name)
{
    return message ? intValue(message->GetReflection(), *message,
                              fieldOf(message->GetDescriptor(), name.toStdString()))
                   : 0;
}

QString readEnumValueName(const Message *message, const QString &name)
{
    return message ? enumValueName(message->GetReflection(), *message,
                                   fieldOf(message->GetDescriptor(), name.toStdString()))
                   : QString();
}

QString expandTitle(const QString &title, int index)
{
    QString text;
    appendTitle(text, title, index);
    return text;
}

QString messageTypeName(const Message &message)
{
    return QString::fromStdString(message.GetDescriptor()->name());
}

// The entry's message name is not compared with the document here, so the caller picks the entries
// that apply. A document lacking one of the path's fields adds nothing.
void OutputChannelConflictValidator::collectWriters(const Message &document,
                                                    const WriterEntry &entry,
                                                    QList<OutputChannelWriter> &writers) const
{
    // The walk holds only a reference to the plan, so this pointer has to stay in scope until the
    // run is over.
    const std::shared_ptr<const EntryPlan> plan = planFor(entry);
    if (plan->steps.isEmpty())
        return;
    WriterWalk walk(document, *plan, entry, &writers);
    const QString mismatch = walk.resolve();
    if (!mismatch.isEmpty())
        warnOnce(entry.path, mismatch);
    if (walk.fits())
        walk.run();
}

// Works from any field path text, without a walk. Every step is therefore searched and resolved
// from the root, and nothing is kept between calls.
QString OutputChannelConflictValidator::buildLocationText(const Message &document,
                                                          const QString &fieldPath,
                                                          const WriterEntry &entry) const
{
    const std::shared_ptr<const EntryPlan> plan = planFor(entry);
    QString buffer;
    return composeLocation(*plan, entry.label, buffer, [&](int step, QString &scratch) {
        return resolveBySearch(document, fieldPath, *plan, step, scratch);
    });
}

OutputChannelConflictValidator::WriterSites
OutputChannelConflictValidator::collectWriterSites(const Message &config) const
{
    WriterSites sites;
    // A site's source is a position in this copy, so the sites remain readable after the validator
    // loads other tables.
    sites.entries = m_writerEntries;
    sites.systemWriters = m_systemWriters;
    sites.plans.reserve(size_t(m_writerEntries.size()));
    const QString typeName = messageTypeName(config);
    for (qsizetype i = 0; i < m_writerEntries.size(); ++i) {
        const WriterEntry &entry = m_writerEntries.at(i);
        // Stored for skipped entries too, before the test below, so that plans[i] always belongs
        // to entries[i].
        sites.plans.push_back(planFor(entry));
        const EntryPlan &plan = *sites.plans.back();
        if (entry.messageName != typeName || plan.steps.isEmpty())
            continue;
        WriterWalk walk(config, plan, entry, nullptr, &sites, qint32(i));
        const QString mismatch = walk.resolve();
        if (!mismatch.isEmpty())
            warnOnce(entry.path, mismatch);
        if (walk.fits())
            walk.run();
    }
    sites.sites.reserve(sites.sites.size() + size_t(m_systemWriters.size()));
    // System writers use negative sources so that 0 can mean the first entry: writer 0 becomes -1
    // and writer 1 becomes -2. The readers invert this with -1 - source. They have no path
    // indices, so the 0 is never read.
    for (qsizetype i = 0; i < m_systemWriters.size(); ++i)
        sites.sites.push_back({ m_systemWriters.at(i).channelId, qint32(-1 - i), 0 });
    return sites;
}

// Needs no document, because names come from the plan and numbers from the recorded indices.
QString OutputChannelConflictValidator::fieldPathAt(const WriterSites &sites, qsizetype i)
{
    const WriterSites::Site &site = sites.sites[size_t(i)];
    if (site.source < 0)
        return sites.systemWriters.at(-1 - site.source).fieldPath;
    const EntryPlan &plan = *sites.plans[size_t(site.source)];
    QString path;
    for (int d = 0; d < int(plan.steps.size()); ++d)
        appendPathStep(path, plan, d, sites.indices[site.firstIndex + size_t(d)]);
    return path;
}

QString OutputChannelConflictValidator::locationAt(const Message &document,
                                                   const WriterSites &sites, qsizetype i)
{
    const WriterSites::Site &site = sites.sites[size_t(i)];
    if (site.source < 0)
        return sites.systemWriters.at(-1 - site.source).location;
    const EntryPlan &plan = *sites.plans[size_t(site.source)];
    // Built anew for each call, with neither output set. For many sites, conflictsAmong shares one
    // walk per entry instead.
    WriterWalk walk(document, plan, sites.entries.at(site.source), nullptr);
    walk.resolve();
    if (!walk.fits())
        return sites.entries.at(site.source).label;
    return walk.locate(&sites.indices[site.firstIndex], nullptr);
}

// `order` must come from channelOrder for these same sites: the loop relies on equal ids standing
// together and uses the positions without a range check.
QList<OutputChannelConflict>
OutputChannelConflictValidator::conflictsAmong(const Message &document, const WriterSites &sites,
                                               const std::vector<quint64> &order)
{
    // One walk per entry for all its conflicting writers: the path's fields are resolved once
    // and step texts of a shared sub-message are kept between writers.
    std::vector<std::unique_ptr<WriterWalk>> walks(sites.plans.size());
    const auto writerAtPosition = [&](qsizetype position) {
        const WriterSites::Site &site = sites.sites[size_t(position)];
        if (site.source < 0)
            return writerAt(document, sites, position);
        std::unique_ptr<WriterWalk> &walk = walks[size_t(site.source)];
        // Created on first use, so entries without a conflicting writer cost nothing.
        if (!walk) {
            walk = std::make_unique<WriterWalk>(document, *sites.plans[size_t(site.source)],
                                                sites.entries.at(site.source), nullptr);
            walk->resolve();
        }
        // writerAt builds the same record from the recorded indices, with the label as location,
        // when the path does not fit this document.
        if (!walk->fits())
            return writerAt(document, sites, position);
        OutputChannelWriter writer;
        writer.channelId = site.channelId;
        writer.location = walk->locate(&sites.indices[site.firstIndex], &writer.fieldPath);
        return writer;
    };
    QList<OutputChannelConflict> conflicts;
    const auto idOf = [](quint64 key) { return quint32(key >> 32); };
    // Takes one run of equal ids per turn. For ids 5, 5, 7 the first run spans 0 to 2 and gives a
    // conflict; the second holds a single writer and is passed over.
    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && idOf(order[end]) == idOf(order[begin]))
            ++end;
        if (end - begin >= 2) {
            OutputChannelConflict conflict;
            conflict.channelId = idOf(order[begin]);
            conflict.writers.reserve(qsizetype(end - begin));
            // The low half of the key is the writer's position: id 0x21000010 at position 3 has
            // the key 0x2100001000000003.
            for (size_t i = begin; i < end; ++i)
                conflict.writers.append(writerAtPosition(qsizetype(order[i] & 0xFFFFFFFFu)));
            conflicts.append(std::move(conflict));
        }
        begin = end;
    }
    return conflicts;
}

OutputChannelWriter OutputChannelConflictValidator::writerAt(const Message &document,
                                                             const WriterSites &sites, qsizetype i)
{
    const WriterSites::Site &site = sites.sites[size_t(i)];
    if (site.source < 0)
        return sites.systemWriters.at(-1 - site.source);
    OutputChannelWriter writer;
    writer.channelId = site.channelId;
    const EntryPlan &plan = *sites.plans[size_t(site.source)];
    WriterWalk walk(document, plan, sites.entries.at(site.source), nullptr);
    walk.resolve();
    // Without a resolved path no message can be reached, but the recorded indices still give the
    // field path.
    if (!walk.fits()) {
        writer.fieldPath = fieldPathAt(sites, i);
        writer.location = sites.entries.at(site.source).label;
        return writer;
    }
    writer.location = walk.locate(&sites.indices[site.firstIndex], &writer.fieldPath);
    return writer;
}
