/*
 * Moves setup constants between YAML files, protobuf messages, plain hashes and the in-memory
 * document, and merges one document into another. Reading accepts a list of sections or a flat map
 * from channel to value; both end up as sections of entries built through constantEntryFromMap.
 * Writing goes back through constantEntryToMap and produces the section form. Channel 0 means that
 * an entry has no channel, and both the YAML writer and the protobuf writer leave such entries
 * out. An entry can hold a number, a text or both, and constantEffectiveValue decides which of
 * them counts.
 */
#include "constantsfile.h"

#include "channelmanagercommon.h"
#include "yamlvariant.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lets the functions below report a reason without checking whether the caller asked for one.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString kindText()
{
    return QString::fromLatin1(constantsKind);
}

// Reading YAML and merging share this default, so an unnamed incoming section is merged into the
// one called "Section".
QString sectionName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Section") : name;
}

api::ConstantEntry toProto(const ConstantsEntry &entry)
{
    api::ConstantEntry out;
    out.set_channelid(entry.channelId);
    out.set_value(entry.value);
    if (!entry.valueStr.isEmpty())
        out.set_valuestr(entry.valueStr.toStdString());
    return out;
}

} // namespace

// An absent channelId takes the default, but one that is present and not a number leaves 0. The
// callers treat that 0 differently: the section reader drops the entry, while the flat reader
// falls back to its key.
ConstantsEntry constantEntryFromMap(const QVariantMap &map, ZelkorId::Raw defaultChannelId)
{
    ConstantsEntry entry;
    const auto id = map.constFind(QStringLiteral("channelId"));
    if (id == map.constEnd()) {
        entry.channelId = defaultChannelId;
    } else {
        bool ok = false;
        const qulonglong raw = id->toULongLong(&ok);
        if (ok)
            entry.channelId = ZelkorId::Raw(raw & 0xFFFFFFFFull);
    }
    // A value that isn't a number leaves 0.0 without an error, so a valueStr in the same map can
    // still supply the effective value.
    const auto value = map.constFind(QStringLiteral("value"));
    if (value != map.constEnd()) {
        bool ok = false;
        const double v = value->toDouble(&ok);
        if (ok)
            entry.value = v;
    }
    // A missing key leaves the field empty, which later code takes as not given.
    const auto text = [&map](const char *key, QString *out) {
        const auto it = map.constFind(QLatin1String(key));
        if (it != map.constEnd())
            *out = YamlVariant::asString(*it);
    };
    text("valueStr", &entry.valueStr);
    text("name", &entry.name);
    text("units", &entry.units);
    return entry;
}

QVariantMap constantEntryToMap(const ConstantsEntry &entry, const ChannelManagerCommon *channels)
{
    QVariantMap map;
    map.insert(QStringLiteral("channelId"), QVariant::fromValue(quint32(entry.channelId)));
    QString name = entry.name;
    QString units = entry.units;
    // The entry's own name and units win; the channel list only fills blanks.
    if (channels && entry.channelId != 0) {
        if (name.isEmpty())
            name = channels->name(entry.channelId);
        if (units.isEmpty())
            units = channels->units(entry.channelId);
    }
    if (!name.isEmpty())
        map.insert(QStringLiteral("name"), name);
    if (!units.isEmpty())
        map.insert(QStringLiteral("units"), units);
    if (!entry.valueStr.isEmpty())
        map.insert(QStringLiteral("valueStr"), entry.valueStr);
    // The number is left out just when a text is set and the number is 0. With valueStr "1.5" and
    // value 0 only the text is written, and reading it back gives 0 and "1.5" again. With no text,
    // the 0 is a real value and has to be written.
    if (entry.valueStr.isEmpty() || entry.value != 0.0 || std::isnan(entry.value))
        map.insert(QStringLiteral("value"), entry.value);
    return map;
}

// Accepts decimal channel ids from 1 to 4294967295, with spaces around them allowed: " 42 " gives
// 42, while "0", "0x10" and "4294967296" are refused. A null id makes this a pure check.
bool parseConstantKey(const QString &key, ZelkorId::Raw *id)
{
    bool ok = false;
    const qulonglong raw = key.trimmed().toULongLong(&ok, 10);
    if (!ok || raw == 0 || raw > 0xFFFFFFFFull)
        return false;
    if (id)
        *id = ZelkorId::Raw(raw);
    return true;
}

// Stops at the first bad key or value, with the entries before it already appended, so a caller
// that needs all or nothing should pass a fresh section, as readConstantsYaml does. Entries follow
// the text order of the keys, which puts "10" before "9".
bool constantsFromFlatMap(const QVariantMap &map, ConstantsSection *section, QString *error)
{
    if (!section)
        return false;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        ZelkorId::Raw id = 0;
        if (!parseConstantKey(it.key(), &id)) {
            setError(error, QStringLiteral("Invalid constants key '%1'").arg(it.key()));
            return false;
        }
        ConstantsEntry entry;
        if (YamlVariant::isMap(it.value())) {
            // A channelId inside the map takes precedence over the key; the key steps in when that
            // id is absent, unreadable or 0.
            entry = constantEntryFromMap(YamlVariant::toMap(it.value()), id);
            if (entry.channelId == 0)
                entry.channelId = id;
        } else {
            bool ok = false;
            const double value = it.value().toDouble(&ok);
            // The extra null test makes a key without a value an error rather than a constant of
            // 0.
            if (!ok || YamlVariant::isNullOrInvalid(it.value())) {
                setError(error,
                         QStringLiteral("Invalid value for constants key '%1'").arg(it.key()));
                return false;
            }
            entry.channelId = id;
            entry.value = value;
        }
        section->entries.append(std::move(entry));
    }
    return true;
}

bool readConstantsYaml(const QString &path, ConstantsFile *doc, QString *error)
{
    if (!doc) {
        setError(error, QStringLiteral("No document"));
        return false;
    }
    // Reset before the first check that can fail, and sections are appended only on paths that
    // return true, so a failed read can't leave old or partial contents behind.
    doc->sections.clear();
    doc->version = 1;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        setError(error, QStringLiteral("File not found"));
        return false;
    }
    YamlError yamlError;
    const std::optional<QVariant> loaded = loadYamlFile(path, &yamlError);
    if (!loaded) {
        setError(error,
                 yamlError.message.isEmpty() ? QStringLiteral("Failed to parse %1").arg(path)
                                             : yamlError.message);
        return false;
    }
    if (!YamlVariant::isMap(*loaded)) {
        setError(error, QStringLiteral("Root must be a map"));
        return false;
    }
    const QVariantMap root = YamlVariant::toMap(*loaded);

    const auto version = root.constFind(QStringLiteral("version"));
    // A version that isn't an integer is ignored and leaves the default of 1.
    if (version != root.constEnd()) {
        bool ok = false;
        const int v = version->toInt(&ok);
        if (ok)
            doc->version = v;
    }
    const QString kind = YamlVariant::asString(root.value(QStringLiteral("kind")), QString());
    // A file without a kind is accepted, which lets plain hand-written maps load; only a different
    // kind is refused.
    if (!kind.isEmpty() && kind != kindText()) {
        setError(error, QStringLiteral("Unexpected kind '%1' (expected %2)").arg(kind, kindText()));
        return false;
    }

    const QVariantList sections = YamlVariant::asList(root.value(QStringLiteral("sections")));
    // A non-empty section list takes precedence, and a "constants" map beside it is not read. An
    // empty or absent list falls through to the flat form.
    if (!sections.isEmpty()) {
        for (const QVariant &element : sections) {
            const QVariantMap map = YamlVariant::asMap(element);
            ConstantsSection section;
            section.name = sectionName(YamlVariant::asString(map.value(QStringLiteral("name"))));
            const QVariantList entries = YamlVariant::asList(map.value(QStringLiteral("entries")));
            for (const QVariant &e : entries) {
                ConstantsEntry entry = constantEntryFromMap(YamlVariant::asMap(e), 0);
                // An entry without a usable channel is skipped silently here, whereas a bad key in
                // the flat form fails the whole file.
                if (entry.channelId != 0)
                    section.entries.append(std::move(entry));
            }
            doc->sections.append(std::move(section));
        }
        return true;
    }

    const auto flat = root.constFind(QStringLiteral("constants"));
    if (flat != root.constEnd()) {
        ConstantsSection section;
        section.name = QStringLiteral("Imported");
        // The section is local until the conversion succeeds, so entries read before an error are
        // discarded with it.
        if (!constantsFromFlatMap(YamlVariant::asMap(*flat), &section, error))
            return false;
        doc->sections.append(std::move(section));
        return true;
    }
    setError(error, QStringLiteral("No sections or constants in file"));
    return false;
}

bool writeConstantsYaml(const QString &path, const ConstantsFile &doc, QString *error,
                        const ChannelManagerCommon *channels)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("No path"));
        return false;
    }
    QVariantList sections;
    sections.reserve(doc.sections.size());
    for (const ConstantsSection &section : doc.sections) {
        QVariantList entries;
        entries.reserve(section.entries.size());
        for (const ConstantsEntry &entry : section.entries) {
            // Sections are written even when this leaves them without entries, so their names
            // survive a round trip.
            if (entry.channelId != 0)
                entries.append(constantEntryToMap(entry, channels));
        }
        QVariantMap map;
        map.insert(QStringLiteral("name"), section.name);
        map.insert(QStringLiteral("entries"), entries);
        sections.append(map);
    }
    QVariantMap root;
    // A version of 0 or below is written as 1.
    root.insert(QStringLiteral("version"), doc.version > 0 ? doc.version : 1);
    root.insert(QStringLiteral("kind"), kindText());
    root.insert(QStringLiteral("sections"), sections);

    YamlError yamlError;
    if (!saveYamlFile(path, QVariant(root), &yamlError)) {
        setError(error,
                 yamlError.message.isEmpty() ? QStringLiteral("Failed to write %1").arg(path)
                                             : yamlError.message);
        return false;
    }
    return true;
}

// Matches sections by name and, inside a matched section, entries by channel. Unmatched ones are
// appended, so the existing order of the target stays. The same channel in two differently named
// sections is not a match and is kept in both.
ConstantsMergeStats mergeConstants(ConstantsFile *target, const ConstantsFile &incoming)
{
    ConstantsMergeStats stats;
    if (!target)
        return stats;
    // A file may hold tens of thousands of sections or entries: every name and channel is found
    // through a hash of first occurrences, kept up to date as sections and entries are appended,
    // so a merge costs one pass over both documents.
    QHash<QString, qsizetype> sectionAt;
    sectionAt.reserve(target->sections.size());
    // Walking backwards lets the lowest index be stored last and win. For the names A, B, A the
    // writes are A=2, B=1, A=0, so incoming entries for A go to the first section of that name.
    for (qsizetype i = target->sections.size() - 1; i >= 0; --i)
        sectionAt[target->sections[i].name] = i;
    // Built for a section when something is first merged into it.
    QHash<qsizetype, QHash<ZelkorId::Raw, qsizetype>> entryAt;
    for (const ConstantsSection &in : incoming.sections) {
        const QString name = sectionName(in.name);
        const auto found = sectionAt.constFind(name);
        if (found == sectionAt.constEnd()) {
            ConstantsSection section;
            section.name = name;
            // Copied without looking for repeated channels, so duplicates inside a new section
            // remain and each counts as added.
            for (const ConstantsEntry &entry : in.entries) {
                if (entry.channelId != 0)
                    section.entries.append(entry);
            }
            stats.added += int(section.entries.size());
            ++stats.newSections;
            // The size before the append is the index the new section is about to get, so this has
            // to come before the append. A later incoming section of the same name then finds it
            // and merges into it.
            sectionAt.insert(name, target->sections.size());
            target->sections.append(std::move(section));
            continue;
        }
        const qsizetype at = found.value();
        // This reference stays usable through the loop below because sections are appended only in
        // the branch above, which continues before reaching here.
        QList<ConstantsEntry> &entries = target->sections[at].entries;
        auto indexed = entryAt.find(at);
        if (indexed == entryAt.end()) {
            QHash<ZelkorId::Raw, qsizetype> index;
            index.reserve(entries.size());
            // Backwards again, so a channel that occurs twice is updated at its first entry.
            for (qsizetype i = entries.size() - 1; i >= 0; --i)
                index[entries[i].channelId] = i;
            indexed = entryAt.insert(at, std::move(index));
        }
        QHash<ZelkorId::Raw, qsizetype> &index = indexed.value();
        for (const ConstantsEntry &entry : in.entries) {
            if (entry.channelId == 0)
                continue;
            const auto match = index.constFind(entry.channelId);
            if (match == index.constEnd()) {
                // Recorded before the append, while the size still equals the new entry's index.
                // If the channel comes again in the incoming section, it updates this entry and
                // counts as updated.
                index.insert(entry.channelId, entries.size());
                entries.append(entry);
                ++stats.added;
                continue;
            }
            ConstantsEntry &updated = entries[match.value()];
            // Number and text are replaced as a pair because constantEffectiveValue prefers a
            // non-zero number. If an old 5 stayed beside an incoming text "2.5", 5 would still be
            // published.
            updated.value = entry.value;
            updated.valueStr = entry.valueStr;
            // A blank name or unit carries no information, so the target keeps what it has.
            if (!entry.name.isEmpty())
                updated.name = entry.name;
            if (!entry.units.isEmpty())
                updated.units = entry.units;
            ++stats.updated;
        }
    }
    return stats;
}

// Section names are taken as they are, without the default that the YAML reader applies, and
// sections with equal names stay separate.
ConstantsFile setupConstantsFromProto(const api::SetupConstants &message)
{
    ConstantsFile doc;
    doc.sections.reserve(message.sections_size());
    for (const api::ConstantSection &in : message.sections()) {
        ConstantsSection section;
        section.name = QString::fromStdString(in.name());
        section.entries.reserve(in.entries_size());
        for (const api::ConstantEntry &e : in.entries()) {
            ConstantsEntry entry;
            entry.channelId = e.channelid();
            entry.value = e.value();
            entry.valueStr = QString::fromStdString(e.valuestr());
            section.entries.append(std::move(entry));
        }
        doc.sections.append(std::move(section));
    }
    return doc;
}

void setupConstantsToProto(const ConstantsFile &doc, api::SetupConstants *message)
{
    if (!message)
        return;
    // Clearing first makes the message mirror the document instead of adding to whatever it held.
    message->Clear();
    for (const ConstantsSection &section : doc.sections) {
        api::ConstantSection *out = message->add_sections();
        out->set_name(section.name.toStdString());
        for (const ConstantsEntry &entry : section.entries) {
            if (entry.channelId != 0)
                *out->add_entries() = toProto(entry);
        }
    }
}

// Value 3 with text "7" gives 3, value 0 with " 7 " gives 7, value 0 with no text gives 0, and
// value 0 with "abc" gives none. NaN counts as a number that was set, so the text is not
// consulted.
std::optional<double> constantEffectiveValue(const ConstantsEntry &entry)
{
    if (entry.value != 0.0 || std::isnan(entry.value) || entry.valueStr.isEmpty())
        return entry.value;
    bool ok = false;
    // QString::toDouble reads the C locale whatever the user's locale is.
    const double parsed = entry.valueStr.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return parsed;
}

QHash<ZelkorId::Raw, double> setupConstantsToHash(const ConstantsFile &doc)
{
    QHash<ZelkorId::Raw, double> out;
    for (const ConstantsSection &section : doc.sections) {
        for (const ConstantsEntry &entry : section.entries) {
            if (entry.channelId == 0)
                continue;
            // An entry whose text can't be read inserts nothing, so it doesn't displace an earlier
            // one: channel 5 with 1.0 and later with "abc" still publishes 1.0.
            if (const std::optional<double> value = constantEffectiveValue(entry))
                out.insert(entry.channelId, *value);
        }
    }
    return out;
}

ConstantsFile constantsFromValues(const QHash<ZelkorId::Raw, double> &values,
                                  const QHash<ZelkorId::Raw, QString> &names,
                                  const QHash<ZelkorId::Raw, QString> &units,
                                  const QString &sectionName)
{
    QList<ZelkorId::Raw> ids = values.keys();
    // The order of a QHash is unspecified; sorting gives the same document for the same values
    // each time.
    std::sort(ids.begin(), ids.end());
    ConstantsSection section;
    section.name = sectionName.isEmpty() ? QStringLiteral("Session") : sectionName;
    section.entries.reserve(ids.size());
    for (const ZelkorId::Raw id : ids) {
        ConstantsEntry entry;
        entry.channelId = id;
        entry.value = values.value(id);
        // A channel missing from names or units gets an empty string, which constantEntryToMap can
        // later fill from the channel list.
        entry.name = names.value(id);
        entry.units = units.value(id);
        section.entries.append(std::move(entry));
    }
    ConstantsFile doc;
    // The section is appended even when there are no values, so the result has exactly one
    // section.
    doc.sections.append(std::move(section));
    return doc;
}
