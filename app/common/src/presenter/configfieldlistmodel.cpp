/*
 * Maps a path in a root's document to one repeated field and presents its elements as rows. reload
 * resolves the path to a holder message, field and reflection, and the rows are then read live
 * through these pointers. The root's signals keep both sides in step: row changes of the list
 * itself are passed on as row signals, while changes above it make the model resolve its path
 * again. The pointers lead into the document, so they must be dropped before a change can free the
 * holder.
 */
#include "configfieldlistmodel.h"

#include "configlog.h"
#include "protobufreflection.h"

#include <QRegularExpression>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

ConfigFieldListModel::ConfigFieldListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    connect(this, &ConfigFieldListModel::pathChanged, this, &ConfigFieldListModel::reload);
}

ConfigFieldListModel::~ConfigFieldListModel() = default;

void ConfigFieldListModel::setRoot(ConfigRoot *root)
{
    if (root == m_root)
        return;
    // Without this the old root would keep driving reloads and row signals for a list that is no
    // longer its own.
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (m_root) {
        connect(m_root, &ConfigRoot::messageChanged, this, &ConfigFieldListModel::reload);
        connect(m_root, &ConfigRoot::dataChanged, this, &ConfigFieldListModel::rootDataChanged);
        connect(m_root, &ConfigRoot::beginInsertRows, this,
                &ConfigFieldListModel::rootBeginInsertRows);
        connect(m_root, &ConfigRoot::endInsertRows, this, &ConfigFieldListModel::rootEndInsertRows);
        connect(m_root, &ConfigRoot::beginRemoveRows, this,
                &ConfigFieldListModel::rootBeginRemoveRows);
        connect(m_root, &ConfigRoot::endRemoveRows, this, &ConfigFieldListModel::rootEndRemoveRows);
    }
    emit rootChanged(m_root);
    reload();
}

bool ConfigFieldListModel::set_path(const QString &path)
{
    if (path == m_path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

int ConfigFieldListModel::rowCount(const QModelIndex &) const
{
    if (!hasTarget())
        return 0;
    // The count comes from the live message and is not cached, so a begin signal has to arrive
    // before the document changes and its end signal afterwards.
    return m_reflection->FieldSize(*m_holder, m_field);
}

QVariant ConfigFieldListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.column() < 0 || index.model() != this || !hasTarget()
        || role != Qt::DisplayRole)
        return QVariant();
    return repeatedFieldValue(m_holder, m_field, index.row());
}

void ConfigFieldListModel::invalidate()
{
    m_holder = nullptr;
    m_field = nullptr;
    m_reflection = nullptr;
    // Only a change from valid to invalid is signalled, so repeated failures to resolve the path
    // stay silent.
    if (m_valid) {
        m_valid = false;
        emit validChanged(false);
    }
}

void ConfigFieldListModel::reload()
{
    // beginAncestorRowChange has already begun this reset; beginning another would leave the begin
    // and end calls unpaired.
    if (m_resetPending)
        m_resetPending = false;
    else
        beginResetModel();
    if (!m_path.isEmpty() && m_root && m_root->hasMessage()) {
        const auto [parentPath, last] = splitLastPiece(m_path);
        Message *holder = messageAtPath(m_root->message(), parentPath);
        const FieldDescriptor *field
            = holder ? holder->GetDescriptor()->FindFieldByName(last.toStdString()) : nullptr;
        // A path that ends in an unknown or singular field counts as invalid, as does one whose
        // parent message is not found.
        if (!field || !field->is_repeated()) {
            invalidate();
        } else {
            m_holder = holder;
            m_field = field;
            m_reflection = holder->GetReflection();
        }
    } else {
        invalidate();
    }
    endResetModel();
    // Reached with a difference only when the list has just become valid, since invalidate has
    // already brought m_valid down. The signal follows the end of the reset, so its receivers find
    // the new rows.
    if (hasTarget() != m_valid) {
        m_valid = hasTarget();
        emit validChanged(m_valid);
    }
}

bool ConfigFieldListModel::isAboveModel(const QString &signalledPath) const
{
    if (!m_root || !m_root->hasMessage() || m_path.isEmpty())
        return false;
    const PathRelation relation
        = comparePaths(normalizePath(m_root->message(), signalledPath), m_path);
    // A change of the list itself does not count as above, because it has its own row signals.
    return relation == PathRelation::Parent || relation == PathRelation::GrandParent
        || relation == PathRelation::Ancestor;
}

// Removing an element above the path clears it, and clearing deletes its singular sub-messages,
// one of which may be the holder. The reset therefore begins before the document changes and the
// path is resolved again once the change is over.
void ConfigFieldListModel::beginAncestorRowChange(const QString &path)
{
    // After the first begin the target is gone, so a further begin during the same change stops
    // here.
    if (!hasTarget() || !isAboveModel(path))
        return;
    if (!m_resetPending) {
        beginResetModel();
        m_resetPending = true;
    }
    m_holder = nullptr;
    m_field = nullptr;
    m_reflection = nullptr;
}

bool ConfigFieldListModel::endAncestorRowChange(const QString &path)
{
    // A pending reset is finished whatever path the end signal carries. Without one, a change
    // above still triggers a reload, because an inserted element may be what makes a so far
    // unresolved path valid.
    if (!m_resetPending && !isAboveModel(path))
        return false;
    reload();
    return true;
}

void ConfigFieldListModel::rootBeginInsertRows(const QString &path, int first, int last)
{
    if (path == m_path) {
        qCInfo(lcConfig) << "ConfigFieldListModel::rootBeginInsertRows" << first << last;
        beginInsertRows(QModelIndex(), first, last);
    } else {
        beginAncestorRowChange(path);
    }
}

void ConfigFieldListModel::rootBeginRemoveRows(const QString &path, int first, int last)
{
    if (path == m_path)
        beginRemoveRows(QModelIndex(), first, last);
    else
        beginAncestorRowChange(path);
}

void ConfigFieldListModel::rootEndInsertRows(const QString &path)
{
    if (path == m_path)
        endInsertRows();
    else
        endAncestorRowChange(path);
}

void ConfigFieldListModel::rootEndRemoveRows(const QString &path)
{
    if (path == m_path)
        endRemoveRows();
    else
        endAncestorRowChange(path);
}

void ConfigFieldListModel::rootDataChanged(const QString &path)
{
    // A change of a message above the list (overwritten, resized, reordered) may have replaced the
    // message the holder points at; find it again.
    if (isAboveModel(path)) {
        reload();
        return;
    }
    const int rows = rowCount();
    if (!path.startsWith(m_path) || rows < 1)
        return;
    qCInfo(lcConfig).noquote() << "ConfigFieldListModel::rootDataChanged" << path;
    QString rest = path;
    rest.remove(m_path);
    const QRegularExpressionMatch match = elementFieldPattern().match(rest);
    bool isNumber = false;
    int row = match.hasMatch() ? match.captured(1).toInt(&isNumber) : 0;
    // With no row number to be read from the rest of the path, all rows are signalled as changed.
    if (!isNumber) {
        emit dataChanged(index(0), index(rows - 1));
        return;
    }
    // Negative rows count from the end: with 4 rows, -1 becomes 3, while -5 becomes -1 and is
    // ignored.
    if (row < 0)
        row += rows;
    if (row < 0)
        return;
    // A row past the end has no index to signal; the whole list is the safe answer.
    if (row >= rows)
        emit dataChanged(index(0), index(rows - 1));
    else
        emit dataChanged(index(row), index(row));
}
