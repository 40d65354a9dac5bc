#pragma once

#include "configtablemodel.h"

#include <QtQml/qqmlregistration.h>

// One axis of a table (its column or its row headers) as a single-row model, for the axis editors.
class ConfigTableAxisModel : public ConfigTableModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int axis READ axis WRITE set_axis NOTIFY axisChanged)
    Q_PROPERTY(int axisChannelId READ axisChannelId NOTIFY axisChannelIdChanged)

public:
    enum TableAxis {
        AxisX = 0, // the column headers
        AxisY = 1, // the row headers
    };
    Q_ENUM(TableAxis)

    explicit ConfigTableAxisModel(QObject *parent = nullptr);
    ~ConfigTableAxisModel() override;

    int axis() const { return m_axis; }
    // Declared for the views' bindings; nothing fills it.
    int axisChannelId() const { return m_axisChannelId; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

public slots:
    // The views set the axis once at creation; a later change neither reloads nor resets.
    bool set_axis(int axis);
    QVariant headerValue(int index) const;

signals:
    void axisChanged(int axis);
    void axisChannelIdChanged(int axisChannelId);

private:
    const google::protobuf::RepeatedField<double> *headers() const;

    int m_axis = AxisX;
    int m_axisChannelId = 0;
};
