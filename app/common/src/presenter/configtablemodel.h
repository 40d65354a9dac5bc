#pragma once

#include "configroot.h"
#include "messages.pb.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One api::Table of a configuration document as a two-dimensional model. Every read is served
// from the model's own copy of the table; a change notification compares the copy with the live
// table to tell a value edit (cells repainted) from a change of shape (reset). Cells carry a
// background colour from a scale over the table's value range and a readable text colour on it.
class ConfigTableModel : public QAbstractTableModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConfigRoot *root READ root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(int columnChannelId READ columnChannelId NOTIFY columnChannelIdChanged)
    Q_PROPERTY(int rowChannelId READ rowChannelId NOTIFY rowChannelIdChanged)
    Q_PROPERTY(QColor textColorLight READ textColorLight WRITE set_textColorLight NOTIFY
                   textColorLightChanged)
    Q_PROPERTY(
        QColor textColorDark READ textColorDark WRITE set_textColorDark NOTIFY textColorDarkChanged)
    Q_PROPERTY(
        QList<QColor> tableColors READ tableColors WRITE set_tableColors NOTIFY tableColorsChanged)

public:
    enum Roles {
        CellColorsRole = Qt::UserRole + 1,
    };
    Q_ENUM(Roles)

    explicit ConfigTableModel(QObject *parent = nullptr);
    ~ConfigTableModel() override;

    ConfigRoot *root() const { return m_root; }
    QString path() const { return m_path; }
    bool valid() const { return m_valid; }
    int columnChannelId() const { return m_columnChannelId; }
    int rowChannelId() const { return m_rowChannelId; }
    QColor textColorLight() const { return m_textColorLight; }
    QColor textColorDark() const { return m_textColorDark; }
    QList<QColor> tableColors() const { return m_tableColors; }

    const api::Table &shownTable() const { return m_table; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    bool set_root(ConfigRoot *root);
    bool set_path(const QString &path);
    bool set_textColorLight(const QColor &color);
    bool set_textColorDark(const QColor &color);
    bool set_tableColors(const QList<QColor> &colors);
    // Neither signals the cells: views read the colours again at their next data change.
    void setOrAddTableColor(int index, const QColor &color);
    void clearTableColors();

signals:
    void rootChanged(ConfigRoot *root);
    void pathChanged(QString path);
    void validChanged(bool valid);
    void columnChannelIdChanged(int columnChannelId);
    void rowChannelIdChanged(int rowChannelId);
    void textColorLightChanged(QColor textColorLight);
    void textColorDarkChanged(QColor textColorDark);
    void tableColorsChanged(QList<QColor> tableColors);

protected slots:
    void rootDataChanged(const QString &path);

private:
    enum class Update { None, Values, Reset };

    void reload();
    void clearTable();
    void setValid(bool valid);
    const api::Table *liveTable() const;
    void refreshChannelIds(const api::Table &live);
    void updateRange();
    void cellChanged(double before, double after);
    bool updateOneElement(const api::Table &live, QStringView relative);
    void compareWhole(const api::Table &live);
    void signalValues(bool columnHeaders, bool rowHeaders);

    QPointer<ConfigRoot> m_root;
    QString m_path;
    bool m_valid = false;
    int m_columnChannelId = 0;
    int m_rowChannelId = 0;
    QColor m_textColorLight;
    QColor m_textColorDark;
    QList<QColor> m_tableColors;
    api::Table m_table;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
};
