#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// The key of one row of raw CAN traffic. Rows order by device (UTF-16 code units, case-sensitive),
// then by address.
struct CanMessageKey
{
    QString device;
    int address = 0;

    bool operator<(const CanMessageKey &other) const
    {
        const int c = QString::compare(device, other.device, Qt::CaseSensitive);
        return c != 0 ? c < 0 : address < other.address;
    }
    bool operator==(const CanMessageKey &) const = default;
};

struct CanMessageByte
{
    uint value = 0;
    // Differs from the byte at the same position of the previous frame of the row.
    bool changed = false;

    bool operator==(const CanMessageByte &) const = default;
};

// One row per device and CAN address with the latest payload. Columns: 0 device, 1 address,
// 2 to 9 payload bytes 0 to 7. At most 512 rows per device; frames past that, and every frame
// while paused, are dropped. Lives on its owner's thread: feed it from another thread through a
// queued connection.
class CanMessageListModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QStringList devices READ devices NOTIFY devicesChanged)

public:
    enum Roles { value = Qt::UserRole, changed, isNumber };
    Q_ENUM(Roles)

    static constexpr int columns = 10;
    static constexpr int maxRowsPerDevice = 512;

    explicit CanMessageListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool paused() const { return m_paused; }
    // Returns whether the value changed. Pausing keeps the rows.
    bool setPaused(bool paused);
    int count() const { return int(m_rows.size()); }
    QStringList devices() const { return m_deviceRows.keys(); }

Q_SIGNALS:
    void pausedChanged();
    void countChanged();
    void devicesChanged();

public Q_SLOTS:
    void addMessage(QString device, int address, QList<uint> data);
    void clearMessages();

private:
    struct Row
    {
        CanMessageKey key;
        QList<CanMessageByte> bytes;
    };

    // Sorted by key: the ordered map and the row index in one, so data() is one array lookup
    // and an address is found by binary search.
    std::vector<Row> m_rows;
    QMap<QString, int> m_deviceRows;
    bool m_paused = false;
};
