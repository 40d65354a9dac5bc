/*
 * Holds the render-side state of one XY plot beside the calls that fill and draw it. Qt Quick
 * calls synchronize() ahead of render() for an updated item, so the members are filled first and
 * drawing then works from them. Two indexes run through the data: a data index below IndexCount
 * and a Y position below MaxYSeries. Prepared texts and text widths sit in two hashes keyed by the
 * string.
 */
#pragma once

#include "plotdatasource.h"
#include "plottracedata.h"
#include "zelkorid.h"

#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QOpenGLFunctions>
#include <QPoint>
#include <QPointF>
#include <QQuickFramebufferObject>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

class QOpenGLFramebufferObject;
class QPainter;

// Renderer of PlotXYView: copies what it draws from the item, its configuration and its data
// sources in synchronize() (render thread, GUI thread blocked), then paints the whole plot with
// QPainter into a multisampled framebuffer object using only that copy.
class XYRenderer : public QQuickFramebufferObject::Renderer, protected QOpenGLFunctions
{
public:
    // The channel that marks "no channel" in the plots and the views.
    static constexpr ZelkorId::Raw NoChannelId = 0x21000002u;
    // Fixes the length of ySeries and of each row of traces, so ySeriesCount must stay within 0 to
    // 16 and a Y position within 0 to 15.
    static constexpr int MaxYSeries = 16;
    static constexpr int IndexCount = PlotDataSource::INDEX_COUNT;

    struct AxisSettings
    {
        int majorDivisions = 5;
        int minorDivisions = 10;
        bool isVisible = true;
    };

    struct SeriesSettings
    {
        // The default 0 differs from NoChannelId, so a fresh entry does not compare equal to the
        // "no channel" marker.
        ZelkorId::Raw seriesId = 0;
        // Both limits start at 0, so a default entry has an empty range and dividing by rangeMax -
        // rangeMin would divide by zero until real limits are copied in.
        double rangeMin = 0;
        double rangeMax = 0;
        int decPlaces = 3;
        QStaticText label;
        QColor colourOnDark;
        QColor colourOnLight;
        bool referenceLineMinVisible = false;
        bool referenceLineMaxVisible = false;
        double referenceLineMin = 0;
        double referenceLineMax = 0;
        bool additionalScaleVisible = false;
        double additionalScaleMultiplier = 10.0;
        QStaticText additionalScaleLabel;
    };

    struct TraceRecord
    {
        PlotTraceData samples; // xValues and values, one entry per sample
        float cursorX = 0;
        float cursorY = 0;
    };

    struct TickLayout
    {
        std::vector<double> majorTickPixelPositions;
        std::vector<double> minorTickPixelPositions;
        std::vector<double> majorTickValues;
    };

    XYRenderer();
    ~XYRenderer() override;

    void render() override;
    // Qt Quick takes ownership of the returned object and, by default, asks for a new one when the
    // item's size changes.
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;

    // The painting pass into a bound framebuffer object of `size` pixels.
    void paint(const QSize &size);

    static TickLayout computeTickLayout(double start, double length, double min, double max,
                                        int majorDivisions, int minorDivisions, bool vertical);
    // The order in which the available data indexes are drawn: increasing, the selected one last.
    static std::vector<int> drawingOrder(const std::array<bool, IndexCount> &available,
                                         int selectedDataIndex);
    // The result is in whole pixels, so converting it back with pixelToValue() need not return the
    // exact x and y.
    QPoint valueToPixel(double x, double y, int yPosition) const;
    std::pair<double, double> pixelToValue(QPoint point, int yPosition) const;
    QStaticText &cachedStaticText(const QString &text);
    int cachedTextWidth(const QString &text, const QFontMetrics &metrics);

    // QHash may move its values when it grows, so do not hold a reference to an entry across a
    // later insertion.
    QHash<QString, QStaticText> staticTextCache;
    // The key is the text alone, so a width holds only for the font whose metrics measured it.
    QHash<QString, int> textWidthCache;
    QRect plotRect;
    QRect xAxisRect;
    QRect yAxisRect;
    bool hasFocus = false;
    QColor focusColor = Qt::blue;
    bool realTimeTracesVisible = true;
    bool referenceBestTracesVisible = true;
    bool showXAxisLabel = true;
    bool showYAxisLabel = true;
    bool showLegend = true;
    int dataLineWidth = 1;
    int fontPixelSize = 16;
    bool darkBackground = true;
    QColor backgroundColor = Qt::black;
    QColor foregroundColor = Qt::white;
    QColor gridMajorColor = QColor::fromRgbF(1, 1, 1, 0.5);
    QColor gridMinorColor = QColor::fromRgbF(1, 1, 1, 0.25);
    QColor cursorColor = Qt::yellow;
    AxisSettings xAxis;
    AxisSettings yAxis;
    bool crosshairVisible = false;
    QPointF hoverPoint;
    QString hoverXText;
    QString hoverYText;
    QPoint pressPosition;
    bool scaleAllYSeriesOffFirstChannel = false;
    int legendDataIndex = 0;
    int cursorDataIndex = 0;
    int selectedDataIndex = 0;
    double devicePixelRatio = 1.0;
    SeriesSettings xSeries;
    int ySeriesCount = 0;
    std::array<SeriesSettings, MaxYSeries> ySeries;
    // Addressed as traces[dataIndex][yPosition]; swapping the two can run past the end of an
    // array.
    std::array<std::array<TraceRecord, MaxYSeries>, IndexCount> traces;
    std::array<PlotDataSource::ColorOverride, IndexCount> colourOverrides;
    // Only this flag is atomic. The plain members around it rely on the GUI thread being blocked
    // during synchronize().
    std::atomic<bool> synchronised { false };
    // The empty braces make every index start as unavailable; without them the values would be
    // indeterminate.
    std::array<bool, IndexCount> availableIndexes {};

private:
    void paintCursor(QPainter &painter, int index, const QFontMetrics &metrics);
    void paintLegend(QPainter &painter, const QFontMetrics &metrics);
    void paintCrosshair(QPainter &painter, const QSize &size);
    QColor seriesColour(int index, int yPosition) const;
    const SeriesSettings &scaleRecord(int yPosition) const;
};
