/*
 * Keeps the latest frame for each device and address in a sorted vector that serves as the table.
 * addMessage either updates a row in place, marking the bytes that differ, or inserts a new one at
 * its sorted position. A per-device row count, kept in step with the vector, enforces the row
 * limit and supplies the device list.
 */
#include "canmessagelistmodel.h"

#include <algorithm>

CanMessageListModel::CanMessageListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// A table: cells have no children. Counting rows under a cell would make every cell look like a
// parent of the whole table to views and proxies that walk the tree.
int CanMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CanMessageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant CanMessageListModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= int(m_rows.size()))
        return {};
    const int column = index.column();
    // Answered from the column alone, so it holds even where the payload has no byte.
    if (role == isNumber)
        return column > 0;
    if (role != value && role != changed)
        return {};
    const Row &r = m_rows[std::size_t(row)];
    if (column == 0)
        return role == value ? QVariant(r.key.device) : QVariant(false);
    if (column == 1)
        return role == value ? QVariant(r.key.address) : QVariant(false);
    // Column 2 is byte 0. A three-byte payload fills columns 2 to 4, and the later ones return an
    // empty value.
    const qsizetype byte = column - 2;
    if (column < 2 || byte >= r.bytes.size())
        return {};
    const CanMessageByte &b = r.bytes[byte];
    return role == value ? QVariant(b.value) : QVariant(b.changed);
}

QHash<int, QByteArray> CanMessageListModel::roleNames() const
{
    return { { value, QByteArrayLiteral("value") },
             { changed, QByteArrayLiteral("changed") },
             { isNumber, QByteArrayLiteral("isNumber") } };
}

bool CanMessageListModel::setPaused(bool paused)
{
    if (m_paused == paused)
        return false;
    m_paused = paused;
    Q_EMIT pausedChanged();
    return true;
}

void CanMessageListModel::addMessage(QString device, int address, QList<uint> data)
{
    if (m_paused)
        return;
    QList<CanMessageByte> bytes;
    bytes.reserve(data.size());
    for (uint v : data)
        bytes.append(CanMessageByte { v, false });

    CanMessageKey key { std::move(device), address };
    const auto it
        = std::lower_bound(m_rows.begin(), m_rows.end(), key,
                           [](const Row &r, const CanMessageKey &k) { return r.key < k; });
    const int row = int(it - m_rows.begin());
    if (it != m_rows.end() && it->key == key) {
        // Bytes are compared only between frames of equal length: 01 02 followed by 01 03 marks
        // the second byte. After a change of length no byte is marked.
        if (it->bytes.size() == bytes.size()) {
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i].changed = bytes[i].value != it->bytes[i].value;
        }
        it->bytes = std::move(bytes);
        // Covers all the payload columns, because a shorter frame also empties cells that were
        // filled before.
        Q_EMIT dataChanged(createIndex(row, 2), createIndex(row, columns - 1), { value, changed });
        return;
    }

    // Looked up before key is moved into the row below. A new device gets an entry of 0 here,
    // which the insertion then raises to 1.
    int &deviceRows = m_deviceRows[key.device];
    if (deviceRows >= maxRowsPerDevice)
        return;
    const int before = deviceRows;
    beginInsertRows({}, row, row);
    m_rows.insert(it, Row { std::move(key), std::move(bytes) });
    ++deviceRows;
    endInsertRows();
    Q_EMIT countChanged();
    if (before == 0)
        Q_EMIT devicesChanged();
}

void CanMessageListModel::clearMessages()
{
    if (m_rows.empty())
        return;
    // The range is inclusive, so three rows are removed as 0 to 2; an empty table has no valid
    // range and returns above.
    beginRemoveRows({}, 0, int(m_rows.size()) - 1);
    m_rows.clear();
    m_deviceRows.clear();
    endRemoveRows();
    Q_EMIT countChanged();
    Q_EMIT devicesChanged();
}
