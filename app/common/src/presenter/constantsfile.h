#pragma once

#include "messages.pb.h"
#include "zelkorid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class ChannelManagerCommon;

// One setup constant: the channel that receives it and its value, either as a number or as text.
// name and units are informative only and travel only through YAML files.
struct ConstantsEntry
{
    ZelkorId::Raw channelId = 0; // 0: no channel; dropped by every conversion and the writer
    double value = 0.0;
    QString valueStr;
    QString name;
    QString units;
};

struct ConstantsSection
{
    QString name; // shown to the user; may repeat between sections
    QList<ConstantsEntry> entries;
};

// The setup-constants document in memory.
struct ConstantsFile
{
    int version = 1;
    QList<ConstantsSection> sections;
};

struct ConstantsMergeStats
{
    int newSections = 0;
    int added = 0;
    int updated = 0;
};

// The document kind that constants files carry under "kind".
inline constexpr char constantsKind[] = "setup-constants";

// Reads a constants file, in the section form or the flat "constants" form. On failure doc holds
// no sections and error (when given) says why.
bool readConstantsYaml(const QString &path, ConstantsFile *doc, QString *error = nullptr);
// Writes doc in the section form, replacing the file; empty names and units are filled from
// channels when it is given. A failed write keeps the old file.
bool writeConstantsYaml(const QString &path, const ConstantsFile &doc, QString *error = nullptr,
                        const ChannelManagerCommon *channels = nullptr);

ConstantsMergeStats mergeConstants(ConstantsFile *target, const ConstantsFile &incoming);

ConstantsFile setupConstantsFromProto(const api::SetupConstants &message);
void setupConstantsToProto(const ConstantsFile &doc, api::SetupConstants *message);
// The map the maths presenter publishes: effective values by channel, a later entry winning.
QHash<ZelkorId::Raw, double> setupConstantsToHash(const ConstantsFile &doc);

ConstantsEntry constantEntryFromMap(const QVariantMap &map, ZelkorId::Raw defaultChannelId);
QVariantMap constantEntryToMap(const ConstantsEntry &entry,
                               const ChannelManagerCommon *channels = nullptr);
bool constantsFromFlatMap(const QVariantMap &map, ConstantsSection *section,
                          QString *error = nullptr);
bool parseConstantKey(const QString &key, ZelkorId::Raw *id);
// The value an entry publishes: its number, or its text read as a number when the number is
// exactly 0 and the text is set; none when that text is not a number.
std::optional<double> constantEffectiveValue(const ConstantsEntry &entry);

ConstantsFile constantsFromValues(const QHash<ZelkorId::Raw, double> &values,
                                  const QHash<ZelkorId::Raw, QString> &names,
                                  const QHash<ZelkorId::Raw, QString> &units,
                                  const QString &sectionName);
