#pragma once

#include "property.h"

#include <QList>
#include <QQmlParserStatus>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Type-to-search proxy: shows the source rows whose filter text holds the pattern's words as
// consecutive word prefixes (case-insensitive), rows that start with the whole pattern first,
// shortest first. Pattern changes are debounced by a single-shot timer so that a burst of
// keystrokes costs one re-filter; role names are resolved to numbers when a name or the source
// model changes, never per row.
class ZizuDararUruvav : public QSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    ZK_PROPERTY(QString, idRoleName)
    ZK_PROPERTY(QString, filterTextRoleName)
    ZK_PROPERTY(QString, ignoreEmptyRoleName)
    ZK_PROPERTY(QList<int>, removedIds)
    ZK_PROPERTY(QString, pattern)
    ZK_PROPERTY(int, filterDelayMs)

public:
    static constexpr int DefaultFilterDelayMs = 400;

    explicit ZizuDararUruvav(QObject *parent = nullptr);
    ~ZizuDararUruvav() override;

    void classBegin() override { }
    void componentComplete() override;

    // Resolved role numbers, for tests and for views that read the same roles.
    int idRole() const { return m_idRole; }
    int filterTextRole() const { return m_filterTextRole; }
    int ignoreEmptyRole() const { return m_ignoreEmptyRole; }

    // The word-prefix rule on its own: whether `text` matches the pattern split into `words`.
    static bool matchesWords(QStringView text, const QList<QString> &words);

public slots:
    int roleNameToRole(const QByteArray &roleName) const;
    int filteredRowToSourceRow(int rowIndex) const;
    int sourceRowToFilteredRow(int rowIndex) const;
    int indexOfValue(const QVariant &value, int role) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void onPatternChanged();
    void refreshFilterTextRole();
    void resolveIdRole();
    void resolveIgnoreEmptyRole();
    int resolveOr(const QString &name, int fallback) const;

    QTimer m_timer;
    QList<QString> m_patternWords;
    int m_idRole = -1;
    int m_filterTextRole = Qt::DisplayRole;
    int m_ignoreEmptyRole = -1;
};
