/*
 * Holds a shared document and announces changes to it. The notify methods leave the document alone
 * and only turn a path into signals, so whoever edits the document has to call them.
 */
#include "configroot.h"

#include "protobufreflection.h"

#include <google/protobuf/message.h>

ConfigRoot::ConfigRoot(int type, const QString &packageName,
                       const google::protobuf::FileDescriptor *schemaDescriptor, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_packageName(packageName)
    , m_schema(schemaDescriptor)
{
}

ConfigRoot::~ConfigRoot() = default;

void ConfigRoot::setMessage(std::shared_ptr<google::protobuf::Message> message)
{
    if (message == m_message)
        return;
    std::shared_ptr<google::protobuf::Message> old = std::move(m_message);
    m_message = std::move(message);
    emit messageChanged();
}

// Emits messageChanged even when no document was held; the old one lives until the signal has been
// delivered.
void ConfigRoot::clear()
{
    std::shared_ptr<google::protobuf::Message> old = std::move(m_message);
    m_message.reset();
    emit messageChanged();
}

google::protobuf::Message *ConfigRoot::requireMessage() const
{
    // In builds without assertions a missing document yields null here.
    Q_ASSERT_X(m_message, "ConfigRoot::requireMessage", "m_message");
    return m_message.get();
}

void ConfigRoot::notifyElementInserted(const QString &elementPath)
{
    // Cuts at the last bracket, so outer indexes stay in the list's path: "a[1].b[2]" belongs to
    // the list "a[1].b".
    const QString list = elementPath.left(elementPath.lastIndexOf(QLatin1Char('[')));
    const int index = splitIndexedPiece(elementPath).second;
    emit beginInsertRows(list, index, index);
    emit endInsertRows(list);
}

void ConfigRoot::notifyElementRemoved(const QString &elementPath)
{
    const QString list = elementPath.left(elementPath.lastIndexOf(QLatin1Char('[')));
    const int index = splitIndexedPiece(elementPath).second;
    emit beginRemoveRows(list, index, index);
    emit endRemoveRows(list);
}

void ConfigRoot::notifyChanged(const QString &path)
{
    emit dataChanged(path);
}
