/*
 * Keeps name and password pairs as list rows and mirrors them to the protected settings as one
 * JSON array. The list is read once, in the constructor or by load(). Each later change alters the
 * rows, tells the views through the matching model signals and then writes the whole list back, so
 * the rows in memory must be complete before the first save.
 */
#include "savedcredentialsmodel.h"

#include "protectedsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The text as a JSON string literal, quotes included.
QByteArray jsonString(const QString &text)
{
    // The text goes through a one-element array so that Qt does the escaping. For the two letters
    // ab the array is ["ab"], six bytes; taking four bytes from position 1 leaves "ab" with its
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

SavedCredentialsModel::SavedCredentialsModel(QObject *parent)
    : SavedCredentialsModel(ProtectedSettings::shared(), parent)
{
}

SavedCredentialsModel::SavedCredentialsModel(std::shared_ptr<ProtectedSettings> protectedSettings,
                                             QObject *parent)
    : SavedCredentialsModel(std::move(protectedSettings), Reading::Now, parent)
{
}

SavedCredentialsModel::SavedCredentialsModel(std::shared_ptr<ProtectedSettings> protectedSettings,
                                             Reading reading, QObject *parent)
    : QAbstractListModel(parent)
    , m_protected(std::move(protectedSettings))
{
    // No insert signals are needed here, as no view can be attached yet.
    if (reading == Reading::Now) {
        m_loaded = true;
        m_entries = loadCredentials();
    }
}

void SavedCredentialsModel::load()
{
    if (m_loaded)
        return;
    // Set before the read, so that a call arriving during it returns at once, and an empty or
    // failed read is not repeated.
    m_loaded = true;
    const QList<Entry> stored = loadCredentials();
    // An empty list must stop here: the last row would lie before the first, which beginInsertRows
    // does not accept.
    if (stored.isEmpty())
        return;
    const int first = int(m_entries.size());
    // The last row is inclusive: three stored entries added to an empty list are announced as rows
    // 0 to 2.
    beginInsertRows(QModelIndex(), first, first + int(stored.size()) - 1);
    m_entries.append(stored);
    endInsertRows();
}

SavedCredentialsModel::~SavedCredentialsModel() = default;

int SavedCredentialsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SavedCredentialsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case PasswordRole:
        return entry.password;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> SavedCredentialsModel::roleNames() const
{
    return { { NameRole, QByteArrayLiteral("name") },
             { PasswordRole, QByteArrayLiteral("password") } };
}

void SavedCredentialsModel::add(QString name, QString password)
{
    // The stored list first: the save below writes the whole list.
    load();
    // The name acts as the key, compared exactly and with case. A known name gets its password
    // replaced in its row, so only PasswordRole is signalled; a new name goes to the end.
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).name == name) {
            m_entries[row].password = password;
            const QModelIndex changed = this->index(row);
            Q_EMIT dataChanged(changed, changed, { PasswordRole });
            saveCredentials();
            return;
        }
    }
    const int row = int(m_entries.size());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append({ name, password });
    endInsertRows();
    saveCredentials();
}

void SavedCredentialsModel::update(int index, QString name, QString password)
{
    // No load() is needed here: until the list is read there are no rows, so any index is refused
    // and nothing is written over the stored list.
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index] = { name, password };
    const QModelIndex changed = this->index(index);
    // An empty role list tells views that every role may have changed.
    Q_EMIT dataChanged(changed, changed, {});
    saveCredentials();
}

void SavedCredentialsModel::remove(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_entries.removeAt(index);
    endRemoveRows();
    saveCredentials();
}

QString SavedCredentialsModel::nameAt(int index) const
{
    // An index out of range and an entry with an empty name give the same answer.
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).name : QString();
}

QString SavedCredentialsModel::passwordAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).password : QString();
}

QList<SavedCredentialsModel::Entry> SavedCredentialsModel::loadCredentials()
{
    // When the store could not be read the list stays empty, and the store refuses to write the
    // key for the rest of the run, so the vault's list survives whatever is changed here.
    QList<Entry> entries;
    const QByteArray stored = m_protected->read(StorageKey).value_or(QString()).toUtf8();
    if (stored.isEmpty())
        return entries;
    // Text that is not a JSON array gives no entries. An element without one of the keys, or with
    // a value that is not a string, still becomes a row, with empty text in that place.
    const QJsonArray array = QJsonDocument::fromJson(stored).array();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        entries.append({ object.value(QLatin1String("name")).toString(),
                         object.value(QLatin1String("password")).toString() });
    }
    return entries;
}

void SavedCredentialsModel::saveCredentials()
{
    // Written by hand because the stored form keeps "name" before "password", which a
    // QJsonObject (sorted keys) would not.
    QByteArray json = "[";
    // One entry a with password b becomes [{"name":"a","password":"b"}]. An empty list is written
    // as [], which reads back as no entries.
    for (int row = 0; row < m_entries.size(); ++row) {
        const Entry &entry = m_entries.at(row);
        if (row > 0)
            json += ',';
        json += "{\"name\":" + jsonString(entry.name)
            + ",\"password\":" + jsonString(entry.password) + '}';
    }
    json += ']';
    m_protected->write(StorageKey, QString::fromUtf8(json));
}
