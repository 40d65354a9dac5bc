#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace YAML {
class Node;
}

// What went wrong in a YAML read or write: the 1-based line for errors of the YAML parser,
// 0 for every other error; an empty message after success.
struct YamlError
{
    qint32 line = 0;
    QString message;
};

// YAML documents as QVariant trees: maps become QVariantMap, sequences QVariantList, scalars
// bool, qlonglong, double or QString (the first reading that fits), null an invalid QVariant.
// No function throws; failures fill the error record and give an empty result.
std::optional<QVariant> parseYamlText(const QString &text, YamlError *error = nullptr);
std::optional<QVariant> loadYamlFile(const QString &path, YamlError *error = nullptr);
std::optional<QString> emitYaml(const QVariant &tree, YamlError *error = nullptr);
QString emitYamlString(const QVariant &tree, YamlError *error = nullptr);
bool saveYamlFile(const QString &path, const QVariant &tree, YamlError *error = nullptr);
bool saveYamlFile(const QVariant &tree, const QString &path, YamlError *error = nullptr);
std::optional<QVariant> yamlToVariant(const YAML::Node &node);
bool variantToYaml(const QVariant &value, YAML::Node &node, YamlError *error = nullptr);

// Defensive readers for trees from the functions above.
namespace YamlVariant {
bool isNullOrInvalid(const QVariant &value);
bool asBool(const QVariant &value, bool defaultValue);
QString asString(const QVariant &value, const QString &defaultValue = QString());
QVariantList asList(const QVariant &value);
QVariantMap asMap(const QVariant &value);
bool isMap(const QVariant &value);
bool isList(const QVariant &value);
bool isScalar(const QVariant &value);
QVariantMap toMap(const QVariant &value);
QVariantList toList(const QVariant &value);
} // namespace YamlVariant
