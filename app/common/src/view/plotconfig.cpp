/*
 * Creates the axes and series lists of a plot layout, gathers their changes into the one signal
 * updated(), and converts the layout to and from JSON. The constructor fills and tags the rows
 * before it listens to the lists, so setting up raises no updated(). save() and load() share the
 * same keys, and load() writes into the existing objects instead of replacing them, so views
 * holding them stay valid.
 */
#include "plotconfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing axis is saved as an empty object, so its key is still present in the text.
QJsonObject axisToJson(const PlotAxisConfig *axis)
{
    return axis ? objectToJson(axis, PlotAxisConfig::staticMetaObject) : QJsonObject();
}

void axisFromJson(PlotAxisConfig *axis, const QJsonValue &json)
{
    if (axis)
        objectFromJson(axis, PlotAxisConfig::staticMetaObject, json.toObject());
}

QJsonArray rowsToJson(const PlotSeriesConfigs *list)
{
    return list ? list->rowsToJson() : QJsonArray();
}

// The tag is set on the row object and not through the model, so the model is made to announce the
// row here. The empty role list means that any role may have changed.
void tagRows(PlotSeriesConfigs *list, const QString &tag)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        list->at(row)->set_tag(tag);
        const QModelIndex index = list->index(row, 0);
        Q_EMIT list->dataChanged(index, index, {});
    }
}

} // namespace

PlotConfig::PlotConfig(QObject *parent)
    : QObject(parent)
{
    // Axes and lists are children of this object and are deleted with it. A setter that replaces
    // one does not delete the old one.
    m_xAxis = new PlotAxisConfig(this);
    m_yAxis = new PlotAxisConfig(this);
    m_zAxis = new PlotAxisConfig(this);
    m_xSeries = new PlotSeriesConfigs(this);
    m_ySeries = new PlotSeriesConfigs(this);
    m_zSeries = new PlotSeriesConfigs(this);

    for (PlotAxisConfig *axis : { m_xAxis, m_yAxis, m_zAxis })
        connect(axis, &PlotAxisConfig::updated, this, &PlotConfig::updated);
    // A replaced axis stays connected: views may still hold and edit it.
    const auto follow = [this](PlotAxisConfig *axis) {
        // Null arrives when the property is cleared and also when the axis held by it is
        // destroyed.
        if (axis)
            connect(axis, &PlotAxisConfig::updated, this, &PlotConfig::updated);
    };
    connect(this, &PlotConfig::xAxisChanged, this, follow);
    connect(this, &PlotConfig::yAxisChanged, this, follow);
    connect(this, &PlotConfig::zAxisChanged, this, follow);

    // The x and y lists have a fixed number of rows, one and eight; the z list is not sized here,
    // and load() accepts any length for it.
    m_xSeries->resizeRows(XSeriesRows, this);
    tagRows(m_xSeries, QStringLiteral("xSeries"));
    m_ySeries->resizeRows(YSeriesRows, this);
    tagRows(m_ySeries, QStringLiteral("ySeries"));

    for (PlotSeriesConfigs *list : { m_xSeries, m_ySeries, m_zSeries })
        connect(list, &QAbstractItemModel::dataChanged, this, &PlotConfig::updated);
    connect(this, &PlotConfig::scaleAllYSeriesOffFirstChannelChanged, this, &PlotConfig::updated);
}

QString PlotConfig::save() const
{
    QJsonObject json;
    // load() looks values up by these same keys, so a key must be renamed in both places.
    json.insert(QStringLiteral("xAxis"), axisToJson(m_xAxis));
    json.insert(QStringLiteral("yAxis"), axisToJson(m_yAxis));
    json.insert(QStringLiteral("zAxis"), axisToJson(m_zAxis));
    json.insert(QStringLiteral("xSeries"), rowsToJson(m_xSeries));
    json.insert(QStringLiteral("ySeries"), rowsToJson(m_ySeries));
    json.insert(QStringLiteral("zSeries"), rowsToJson(m_zSeries));
    json.insert(QStringLiteral("scaleAllYSeriesOffFirstChannel"), m_scaleAllYSeriesOffFirstChannel);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
}

bool PlotConfig::load(QString config)
{
    const QJsonDocument document = QJsonDocument::fromJson(config.toUtf8());
    if (!document.isObject())
        return false;
    const QJsonObject json = document.object();

    axisFromJson(m_xAxis, json.value(QStringLiteral("xAxis")));
    axisFromJson(m_yAxis, json.value(QStringLiteral("yAxis")));
    axisFromJson(m_zAxis, json.value(QStringLiteral("zAxis")));

    // The plot has one x and eight y slots; a list of another length is not this plot's.
    const QJsonArray xRows = json.value(QStringLiteral("xSeries")).toArray();
    // A missing key reads as an empty array, whose size 0 is not 1, so the present row is kept. In
    // the same way, seven y rows leave all eight as they are.
    if (m_xSeries && xRows.size() == XSeriesRows)
        m_xSeries->loadRowsFromJson(xRows, this);
    const QJsonArray yRows = json.value(QStringLiteral("ySeries")).toArray();
    if (m_ySeries && yRows.size() == YSeriesRows)
        m_ySeries->loadRowsFromJson(yRows, this);
    if (m_zSeries)
        m_zSeries->loadRowsFromJson(json.value(QStringLiteral("zSeries")).toArray(), this);

    // Unlike the x and y rows, a flag absent from the text is not kept: it falls back to false.
    set_scaleAllYSeriesOffFirstChannel(
        json.value(QStringLiteral("scaleAllYSeriesOffFirstChannel")).toBool(false));
    // Sent even if no value differed, so a successful load always ends with a redraw request.
    Q_EMIT updated();
    return true;
}

// For callers whose change does not raise updated() by itself, such as an axis's
// additionalScaleVisible.
void PlotConfig::notifyPlotsOfChange()
{
    Q_EMIT updated();
}

PlotSeriesConfig *PlotConfig::getXSeriesConfig(int index)
{
    return m_xSeries ? m_xSeries->at(index) : nullptr;
}

PlotSeriesConfig *PlotConfig::getYSeriesConfig(int index)
{
    return m_ySeries ? m_ySeries->at(index) : nullptr;
}
