#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>

class QJSEngine;
class QQmlEngine;

// The colours picked recently, newest first, kept in the settings store across runs. One instance
// serves the whole process.
class ColorHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(
        int historySize READ historySize WRITE setHistorySize NOTIFY historySizeChanged FINAL)

public:
    enum Roles { ColorRole = Qt::UserRole + 1 };

    // Loads the stored history.
    explicit ColorHistoryModel(QObject *parent = nullptr);

    // The process's instance, created on first use and never deleted.
    static ColorHistoryModel *instance();
    static QObject *create(QQmlEngine *, QJSEngine *);

    int historySize() const { return m_historySize; }
    void setHistorySize(int size);

    Q_INVOKABLE void append(const QColor &color);
    Q_INVOKABLE void clear();
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<QColor> colors() const { return m_colors; }

signals:
    void historySizeChanged();

private:
    void load();
    void store() const;

    QList<QColor> m_colors;
    int m_historySize = 20;
};
