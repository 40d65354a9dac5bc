#include "yamlvariant.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace {

void reset(YamlError *error)
{
    if (error)
        *error = YamlError();
}

void fail(YamlError *error, const QString &message, qint32 line = 0)
{
    if (error) {
        error->line = line;
        error->message = message;
    }
}

void failFromException(YamlError *error, const YAML::Exception &e)
{
    fail(error, QString::fromUtf8(e.what()), e.mark.line + 1);
}

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QVariant scalarToVariant(const YAML::Node &node)
{
    bool b = false;
    if (YAML::convert<bool>::decode(node, b))
        return b;
    long long i = 0;
    if (YAML::convert<long long>::decode(node, i))
        return qlonglong(i);
    double d = 0;
    if (YAML::convert<double>::decode(node, d))
        return d;
    return fromStd(node.Scalar());
}

// Aliases make the parsed document a graph: an anchor may hold an alias to itself, and a few
// hundred bytes of nested aliases name billions of nodes. The walk below refuses both, so a file
// from a user costs at most a bounded amount of time and memory.
constexpr int maxNestingDepth = 512;
constexpr qsizetype maxConvertedNodes = 1'000'000;

struct Conversion
{
    std::vector<YAML::Node> path; // the maps and sequences above the node being converted
    qsizetype converted = 0;
    QString error;
};

// Throws the YAML library's exceptions (a key that is not a scalar); the public entry points
// catch them.
std::optional<QVariant> convertNode(const YAML::Node &node, Conversion &state)
{
    if (++state.converted > maxConvertedNodes) {
        state.error
            = QStringLiteral("YAML document expands to more than %1 nodes").arg(maxConvertedNodes);
        return std::nullopt;
    }
    if (!node.IsDefined() || node.IsNull())
        return QVariant();
    if (!node.IsMap() && !node.IsSequence())
        return scalarToVariant(node);

    for (const YAML::Node &above : state.path) {
        if (above.is(node)) {
            state.error = QStringLiteral("YAML alias refers to a node that contains it");
            return std::nullopt;
        }
    }
    if (state.path.size() >= size_t(maxNestingDepth)) {
        state.error
            = QStringLiteral("YAML document nested deeper than %1 levels").arg(maxNestingDepth);
        return std::nullopt;
    }
    state.path.push_back(node);
    std::optional<QVariant> result;
    if (node.IsMap()) {
        QVariantMap map;
        for (const auto &pair : node) {
            std::optional<QVariant> value = convertNode(pair.second, state);
            if (!value)
                return std::nullopt;
            map.insert(fromStd(pair.first.as<std::string>()), *value);
        }
        result = map;
    } else {
        QVariantList list;
        list.reserve(qsizetype(node.size()));
        for (const auto &element : node) {
            std::optional<QVariant> value = convertNode(element, state);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        result = list;
    }
    state.path.pop_back();
    return result;
}

} // namespace

std::optional<QVariant> parseYamlText(const QString &text, YamlError *error)
{
    reset(error);
    try {
        const YAML::Node root = YAML::Load(text.toStdString());
        Conversion state;
        std::optional<QVariant> value = convertNode(root, state);
        if (!value)
            fail(error,
                 state.error.isEmpty() ? QStringLiteral("Failed to convert YAML document")
                                       : state.error);
        return value;
    } catch (const YAML::Exception &e) {
        failFromException(error, e);
    }
    return std::nullopt;
}

std::optional<QVariant> loadYamlFile(const QString &path, YamlError *error)
{
    reset(error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(error, QStringLiteral("Failed to open file: %1").arg(path));
        return std::nullopt;
    }
    return parseYamlText(QString::fromUtf8(file.readAll()), error);
}

std::optional<QVariant> yamlToVariant(const YAML::Node &node)
{
    try {
        Conversion state;
        return convertNode(node, state);
    } catch (const YAML::Exception &) {
        return std::nullopt;
    }
}

bool variantToYaml(const QVariant &value, YAML::Node &node, YamlError *error)
{
    if (!value.isValid() || value.isNull()) {
        node = YAML::Node(YAML::NodeType::Null);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        node = value.toString().toStdString();
        return true;
    case QMetaType::QStringList: {
        node = YAML::Node(YAML::NodeType::Sequence);
        const QStringList list = value.toStringList();
        for (const QString &text : list)
            node.push_back(text.toStdString());
        return true;
    }
    case QMetaType::Bool:
        node = value.toBool();
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        node = static_cast<long long>(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        node = static_cast<unsigned long long>(value.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        node = value.toDouble();
        return true;
    case QMetaType::QVariantMap: {
        node = YAML::Node(YAML::NodeType::Map);
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            YAML::Node child;
            if (!variantToYaml(it.value(), child, error))
                return false;
            node[it.key().toStdString()] = child;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        node = YAML::Node(YAML::NodeType::Sequence);
        const QVariantList list = value.toList();
        for (const QVariant &element : list) {
            YAML::Node child;
            if (!variantToYaml(element, child, error))
                return false;
            node.push_back(child);
        }
        return true;
    }
    default:
        break;
    }
    if (value.canConvert<QString>()) {
        node = value.toString().toStdString();
        return true;
    }
    fail(error,
         QStringLiteral("Unsupported QVariant type for YAML emit: %1")
             .arg(QString::fromLatin1(value.typeName())));
    return false;
}

std::optional<QString> emitYaml(const QVariant &tree, YamlError *error)
{
    reset(error);
    try {
        YAML::Node node;
        if (!variantToYaml(tree, node, error))
            return std::nullopt;
        return fromStd(YAML::Dump(node));
    } catch (const YAML::Exception &e) {
        failFromException(error, e);
    }
    return std::nullopt;
}

QString emitYamlString(const QVariant &tree, YamlError *error)
{
    return emitYaml(tree, error).value_or(QString());
}

bool saveYamlFile(const QString &path, const QVariant &tree, YamlError *error)
{
    const std::optional<QString> text = emitYaml(tree, error);
    if (!text)
        return false;
    // Written beside the old file and renamed over it, so a failed write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        fail(error, QStringLiteral("Failed to write file: %1 (%2)").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = text->toUtf8();
    if (file.write(bytes) != bytes.size()) {
        fail(error, QStringLiteral("Short write to file: %1 (%2)").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        fail(error, QStringLiteral("Failed to write file: %1 (%2)").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool saveYamlFile(const QVariant &tree, const QString &path, YamlError *error)
{
    return saveYamlFile(path, tree, error);
}

namespace YamlVariant {

bool isNullOrInvalid(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool asBool(const QVariant &value, bool defaultValue)
{
    return isNullOrInvalid(value) ? defaultValue : value.toBool();
}

QString asString(const QVariant &value, const QString &defaultValue)
{
    return isNullOrInvalid(value) ? defaultValue : value.toString();
}

QVariantList asList(const QVariant &value)
{
    return isNullOrInvalid(value) ? QVariantList() : value.toList();
}

QVariantMap asMap(const QVariant &value)
{
    return isNullOrInvalid(value) ? QVariantMap() : value.toMap();
}

// Qt converts a text to a list of its characters; a YAML text scalar is still a scalar.
bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap
        || (!isText(value) && value.canConvert<QVariantMap>());
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList
        || (!isText(value) && value.canConvert<QVariantList>());
}

bool isScalar(const QVariant &value)
{
    return !isMap(value) && !isList(value);
}

QVariantMap toMap(const QVariant &value)
{
    return value.toMap();
}

QVariantList toList(const QVariant &value)
{
    return value.toList();
}

} // namespace YamlVariant
