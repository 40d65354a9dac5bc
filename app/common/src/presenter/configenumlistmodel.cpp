/*
 * Looks up an enum by name in the protobuf schema of a root object and serves its values as list
 * rows. A change of name or root emits its signal, which runs reload, and that swaps m_enum inside
 * a model reset. The rows and both conversions between number and text read m_enum directly, so
 * they give no rows, empty text or -1 while no enum is resolved.
 */
#include "configenumlistmodel.h"

#include <google/protobuf/descriptor.h>

using google::protobuf::EnumValueDescriptor;

ConfigEnumListModel::ConfigEnumListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Connected in the constructor, so reload has already run when directly connected handlers
    // attached later receive the signal.
    connect(this, &ConfigEnumListModel::nameChanged, this, [this] { reload(); });
    connect(this, &ConfigEnumListModel::rootChanged, this, [this] { reload(); });
}

ConfigEnumListModel::~ConfigEnumListModel() = default;

bool ConfigEnumListModel::set_name(const QString &name)
{
    if (m_name == name)
        return false;
    m_name = name;
    emit nameChanged(m_name);
    return true;
}

bool ConfigEnumListModel::set_root(ConfigRoot *root)
{
    if (m_root == root)
        return false;
    m_root = root;
    emit rootChanged(root);
    return true;
}

void ConfigEnumListModel::reload()
{
    // Stays null when a part of the lookup is missing or the pool has no such enum, which leaves
    // the list empty. Package "a.b" with name "Mode" is searched as "a.b.Mode".
    const google::protobuf::EnumDescriptor *found = nullptr;
    if (!m_name.isEmpty() && m_root && m_root->schemaDescriptor()
        && !m_root->packageName().isEmpty()) {
        const std::string fullName
            = (m_root->packageName() + QLatin1Char('.') + m_name).toStdString();
        found = m_root->schemaDescriptor()->pool()->FindEnumTypeByName(fullName);
    }
    beginResetModel();
    m_enum = found;
    endResetModel();
}

int ConfigEnumListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_enum)
        return 0;
    return m_enum->value_count();
}

QVariant ConfigEnumListModel::data(const QModelIndex &index, int role) const
{
    if (!m_enum || index.model() != this || index.row() < 0 || index.column() < 0
        || index.row() >= m_enum->value_count())
        return QVariant();
    const EnumValueDescriptor *value = m_enum->value(index.row());
    switch (role) {
    case NumberRole:
        return value->number();
    case TextRole:
        return displayText(QString::fromStdString(value->name()));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ConfigEnumListModel::roleNames() const
{
    return { { NumberRole, "number" }, { TextRole, "text" } };
}

QString ConfigEnumListModel::displayText(const QString &valueName)
{
    QString text;
    // At most one space goes in front of a character, so twice the length is enough.
    text.reserve(valueName.size() * 2);
    for (qsizetype i = 0; i < valueName.size(); ++i) {
        const QChar c = valueName.at(i);
        if (i > 0) {
            // Tested against the name's own previous character, never against an inserted space.
            const QChar previous = valueName.at(i - 1);
            // In "Log10Hz" the "1" starts a number, the "0" continues it, and the "H" meets two
            // conditions but still gets one space.
            const bool upperStart = c.isUpper() && !previous.isUpper();
            const bool numberStart = c.isNumber() && !previous.isNumber();
            const bool letterAfterNumber = c.isLetter() && previous.isNumber();
            if (upperStart || numberStart || letterAfterNumber)
                text.append(QLatin1Char(' '));
        }
        text.append(c);
    }
    return text;
}

QString ConfigEnumListModel::numberToText(int number) const
{
    if (!m_enum)
        return QString();
    // The first value declared with the number, also for aliases.
    const EnumValueDescriptor *value = m_enum->FindValueByNumber(number);
    return value ? displayText(QString::fromStdString(value->name())) : QString();
}

int ConfigEnumListModel::textToNumber(const QString &text) const
{
    if (!m_enum)
        return -1;
    // Value names are identifiers without spaces, so removing the spaces undoes displayText. The
    // text of an alias gives the shared number, which numberToText turns back into the name
    // declared first.
    QString name = text;
    name.remove(QLatin1Char(' '));
    const EnumValueDescriptor *value = m_enum->FindValueByName(name.toStdString());
    return value ? value->number() : -1;
}
