/*
 * Turns the repeated message field that the path names under the root into a list of plain maps. A
 * new path, a new root and the root's change signals all lead to update(), which rebuilds the
 * whole list from the live message. When the root, path or field can't be used, makeInvalid()
 * clears the valid flag instead. The list itself keeps its previous contents then, so a reader has
 * to check valid before relying on it.
 */
#include "configvariantlistmodel.h"

#include "configlog.h"
#include "configroot.h"
#include "protobufreflection.h"

#include <QVariantMap>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

ConfigVariantListModel::ConfigVariantListModel(QObject *parent)
    : QObject(parent)
{
    // Connected here, before an outside listener can connect, so the rebuild has already run when
    // other pathChanged handlers are called.
    connect(this, &ConfigVariantListModel::pathChanged, this, [this] { update(); });
}

ConfigVariantListModel::~ConfigVariantListModel() = default;

bool ConfigVariantListModel::set_path(const QString &path)
{
    if (m_path == path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

bool ConfigVariantListModel::set_root(ConfigRoot *root)
{
    if (m_root == root)
        return false;
    // Without this the old root would go on triggering rebuilds, and returning to it later would
    // double its connections.
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (root) {
        connect(root, &ConfigRoot::messageChanged, this, [this] { update(); });
        connect(root, &ConfigRoot::dataChanged, this, &ConfigVariantListModel::rootDataChanged);
        connect(root, &ConfigRoot::endInsertRows, this, &ConfigVariantListModel::rootEndInsertRows);
        connect(root, &ConfigRoot::endRemoveRows, this, &ConfigVariantListModel::rootEndRemoveRows);
    }
    emit rootChanged(root);
    update();
    return true;
}

void ConfigVariantListModel::rootEndInsertRows(const QString &path)
{
    // The prefix test accepts the field itself as well as paths below its elements, since an edit
    // inside one element changes its map too.
    if (path.startsWith(m_path))
        update();
}

void ConfigVariantListModel::rootEndRemoveRows(const QString &path)
{
    if (path.startsWith(m_path))
        update();
}

void ConfigVariantListModel::rootDataChanged(const QString &path)
{
    if (path.startsWith(m_path))
        update();
}

void ConfigVariantListModel::makeInvalid()
{
    if (!m_valid)
        return;
    m_valid = false;
    emit validChanged(false);
}

void ConfigVariantListModel::update()
{
    if (m_path.isEmpty() || !m_root || !m_root->hasMessage()) {
        makeInvalid();
        return;
    }
    const auto [parentPath, last] = splitLastPiece(m_path);
    Message *parent = messageAtPath(m_root->message(), parentPath);
    if (!parent) {
        makeInvalid();
        return;
    }
    // The last piece names the field and the rest leads to the message that owns it, because
    // reflection reads a repeated field through its owner.
    const FieldDescriptor *field = parent->GetDescriptor()->FindFieldByName(last.toStdString());
    if (!field || !field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
        qCInfo(lcConfig) << "ConfigVariantListModel must point at a repeated field which is a "
                            "message type";
        makeInvalid();
        return;
    }

    const google::protobuf::Reflection *reflection = parent->GetReflection();
    const int size = reflection->FieldSize(*parent, field);
    const Descriptor *type = field->message_type();
    QVariantList list;
    list.reserve(size);
    for (int i = 0; i < size; ++i) {
        const Message &element = reflection->GetRepeatedMessage(*parent, field, i);
        QVariantMap entry;
        for (int f = 0; f < type->field_count(); ++f) {
            const FieldDescriptor *member = type->field(f);
            // Nested messages and lists have no entry in the map, so a view can't find their names
            // there.
            if (member->is_repeated() || member->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                continue;
            entry.insert(QString::fromStdString(member->name()), fieldValue(&element, member));
        }
        list.append(entry);
    }
    // Signals can arrive for edits that leave these scalars as they were; comparing first spares
    // the views a needless reset.
    if (list != m_list) {
        m_list = list;
        emit listChanged(m_list);
    }
    // Set after the list, so a handler of validChanged(true) already reads the new contents.
    if (!m_valid) {
        m_valid = true;
        emit validChanged(true);
    }
}
