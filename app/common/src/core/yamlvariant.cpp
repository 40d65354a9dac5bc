#include "yamlvariant.h"

#include "safefilewrite.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <sstream>
#include <vector>
#include <yaml-cpp/eventhandler.h>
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

// The YAML library tags a quoted scalar "!", a plain one "?"; quotes are how a file says "this is
// text", so a quoted Off or 007 stays the text it was written as.
constexpr char quotedTag[] = "!";

QVariant scalarToVariant(const YAML::Node &node)
{
    if (node.Tag() == quotedTag)
        return fromStd(node.Scalar());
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

// True when the text, written as a plain scalar, would read back as null, a bool or a number.
bool readsAsOtherType(const std::string &text)
{
    if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL")
        return true;
    const YAML::Node plain(text);
    bool b = false;
    long long i = 0;
    double d = 0;
    return YAML::convert<bool>::decode(plain, b) || YAML::convert<long long>::decode(plain, i)
        || YAML::convert<double>::decode(plain, d);
}

YAML::Node textNode(const QString &text)
{
    YAML::Node node(text.toStdString());
    if (readsAsOtherType(node.Scalar()))
        node.SetTag(quotedTag); // emitted in quotes, see emitNode
    return node;
}

// YAML::Dump writes every text plain, so "Off" would come back as false; this writes the same
// block layout but quotes the texts that textNode marked.
void emitNode(YAML::Emitter &out, const YAML::Node &node)
{
    switch (node.Type()) {
    case YAML::NodeType::Scalar:
        if (node.Tag() == quotedTag)
            out << YAML::DoubleQuoted << node.Scalar();
        else
            out << node.Scalar();
        break;
    case YAML::NodeType::Sequence:
        out << YAML::BeginSeq;
        for (const YAML::Node &element : node)
            emitNode(out, element);
        out << YAML::EndSeq;
        break;
    case YAML::NodeType::Map:
        out << YAML::BeginMap;
        for (const auto &pair : node) {
            out << YAML::Key << pair.first.Scalar() << YAML::Value;
            emitNode(out, pair.second);
        }
        out << YAML::EndMap;
        break;
    case YAML::NodeType::Null:
    case YAML::NodeType::Undefined:
        out << YAML::Null;
        break;
    }
}

// Constants files, exports and packs are a few megabytes at most. A larger text is refused
// before the YAML library sees it: the library builds its whole node tree first, and a 100 MB
// file would cost gigabytes and minutes before any limit below could apply.
constexpr qsizetype maxDocumentBytes = 16 * 1024 * 1024;

// Aliases make the parsed document a graph: an anchor may hold an alias to itself, and a few
// hundred bytes of nested aliases name billions of nodes. The walk below refuses both, so a file
// from a user costs at most a bounded amount of time and memory.
constexpr int maxNestingDepth = 512;
constexpr qsizetype maxConvertedNodes = 1'000'000;

QString tooManyNodes()
{
    return QStringLiteral("YAML document expands to more than %1 nodes").arg(maxConvertedNodes);
}
QString nestedTooDeep()
{
    return QStringLiteral("YAML document nested deeper than %1 levels").arg(maxNestingDepth);
}

// A first pass over the parser's events, which builds nothing: it refuses a document with more
// nodes than the conversion accepts before YAML::Load builds a tree for it. (The library itself
// refuses nesting deeper than 500 levels.) Aliases cost no node in the library's tree (they share
// the anchored one); the conversion below bounds what they expand to.
class NodeCounter : public YAML::EventHandler
{
public:
    struct Refused
    {
    };

    void OnDocumentStart(const YAML::Mark &) override { }
    void OnDocumentEnd() override { }
    void OnNull(const YAML::Mark &, YAML::anchor_t) override { count(); }
    void OnAlias(const YAML::Mark &, YAML::anchor_t) override { }
    void OnScalar(const YAML::Mark &, const std::string &, YAML::anchor_t,
                  const std::string &) override
    {
        count();
    }
    void OnSequenceStart(const YAML::Mark &, const std::string &, YAML::anchor_t,
                         YAML::EmitterStyle::value) override
    {
        count();
    }
    void OnSequenceEnd() override { }
    void OnMapStart(const YAML::Mark &, const std::string &, YAML::anchor_t,
                    YAML::EmitterStyle::value) override
    {
        count();
    }
    void OnMapEnd() override { }

private:
    void count()
    {
        if (++m_nodes > maxConvertedNodes)
            throw Refused {};
    }

    qsizetype m_nodes = 0;
};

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
        state.error = tooManyNodes();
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
        state.error = nestedTooDeep();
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
    const std::string utf8 = text.toStdString();
    if (qsizetype(utf8.size()) > maxDocumentBytes) {
        fail(error, QStringLiteral("YAML document is larger than %1 bytes").arg(maxDocumentBytes));
        return std::nullopt;
    }
    try {
        {
            std::istringstream stream(utf8);
            YAML::Parser parser(stream);
            NodeCounter counter;
            parser.HandleNextDocument(counter);
        }
        const YAML::Node root = YAML::Load(utf8);
        Conversion state;
        std::optional<QVariant> value = convertNode(root, state);
        if (!value)
            fail(error,
                 state.error.isEmpty() ? QStringLiteral("Failed to convert YAML document")
                                       : state.error);
        return value;
    } catch (const NodeCounter::Refused &) {
        fail(error, tooManyNodes());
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
    if (file.size() > maxDocumentBytes) {
        fail(error,
             QStringLiteral("File %1 is larger than %2 bytes").arg(path).arg(maxDocumentBytes));
        return std::nullopt;
    }
    return parseYamlText(QString::fromUtf8(file.read(maxDocumentBytes + 1)), error);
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
        node = textNode(value.toString());
        return true;
    case QMetaType::QStringList: {
        node = YAML::Node(YAML::NodeType::Sequence);
        const QStringList list = value.toStringList();
        for (const QString &text : list)
            node.push_back(textNode(text));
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
        node = textNode(value.toString());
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
        YAML::Emitter out;
        emitNode(out, node);
        if (!out.good()) {
            fail(error, fromStd(out.GetLastError()));
            return std::nullopt;
        }
        return QString::fromUtf8(out.c_str(), qsizetype(out.size()));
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
    if (!writeFully(file, bytes.constData(), bytes.size())) {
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
