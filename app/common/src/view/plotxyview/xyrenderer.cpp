/*
 * Paints the XY plot with QPainter into the item's multisampled framebuffer object. synchronize
 * copies settings, samples and cursor values into members, and also writes back: it sets the
 * item's plotting rectangle and hands a new press to the primary source. render then paints from
 * those members alone. plotRect links one frame to the next: paint derives it from font and axes,
 * and the following synchronize uses it to turn mouse positions into values. Until a first
 * synchronize has set synchronised, render draws nothing.
 */
#include "xyrenderer.h"

#include "axisticks.h"
#include "plotconfig.h"
#include "plotlog.h"
#include "plotxyview.h"

#include <QFontInfo>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr int StaticTextCacheLimit = 256;
constexpr int MaxMinorDivisions = 100;
// Far outside any framebuffer, yet safe to convert to int and to hand to QPainter.
constexpr double PixelBound = 1e6;

// Converting NaN or a huge double to int is undefined, and std::clamp lets NaN through, so NaN is
// caught first and goes to -1000000. Other values are limited and cut toward zero: 1e9 gives
// 1000000 and 12.9 gives 12.
int toPixel(double value)
{
    if (std::isnan(value))
        return int(-PixelBound);
    return int(std::clamp(value, -PixelBound, PixelBound));
}

// Bounds the count because settings can carry negative or very large ones: 3.14159 with 2 decimals
// gives "3.14", and with -2 decimals gives "3".
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', std::clamp(decimals, 0, 17));
}

QPen linePen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine,
             Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::BevelJoin)
{
    return QPen(QBrush(colour), width, style, cap, join);
}

// Replaces the text only when it changed, so that an unchanged label keeps its laid-out glyphs.
void setLabel(QStaticText &label, const QString &text)
{
    if (label.text() == text)
        return;
    label.setText(text);
    label.setPerformanceHint(QStaticText::AggressiveCaching);
}

// A name override replaces the channel's name and units together. For a channel shown as "Speed
// (km/h)", the override "Car" gives "Car", and adding the units override "mph" gives "Car (mph)".
// A units override without a name override has no effect. With neither source nor override the
// label is empty.
QString seriesLabel(const PlotSeriesConfig &row, PlotDataSource *source)
{
    QString label;
    if (source)
        label = QStringLiteral("%1 (%2)").arg(source->channelName(row.seriesId()),
                                              source->channelUnits(row.seriesId()));
    if (!row.nameOverride().isEmpty()) {
        label = row.nameOverride();
        if (!row.unitsOverride().isEmpty())
            label += QStringLiteral(" (%1)").arg(row.unitsOverride());
    }
    return label;
}

void copyCommon(XYRenderer::SeriesSettings &settings, const PlotSeriesConfig &row,
                PlotDataSource *source)
{
    settings.seriesId = row.seriesId();
    // Limits entered in reverse are put in order: 100 and 0 become the range 0 to 100, so later
    // spans are not negative.
    settings.rangeMin = std::min(row.displayMin(), row.displayMax());
    settings.rangeMax = std::max(row.displayMin(), row.displayMax());
    setLabel(settings.label, seriesLabel(row, source));
    settings.colourOnDark = QColor(row.displayColor());
    // The configured colour serves both backgrounds; a difference between dark and light comes
    // only from a source's colour override, in seriesColour.
    settings.colourOnLight = settings.colourOnDark;
    settings.referenceLineMinVisible = row.referenceLineMinVisible();
    settings.referenceLineMaxVisible = row.referenceLineMaxVisible();
    settings.referenceLineMin = row.referenceLineMin();
    settings.referenceLineMax = row.referenceLineMax();
}

XYRenderer::AxisSettings axisSettings(const PlotAxisConfig &axis)
{
    // Values above the range of int would turn negative in the conversion, so they are cut to 2^30
    // first.
    const auto toInt = [](quint32 value) { return int(std::min<quint32>(value, 1u << 30)); };
    return { toInt(axis.majorDivisions()), toInt(axis.minorDivisions()), axis.isVisible() };
}

} // namespace

XYRenderer::XYRenderer() = default;

XYRenderer::~XYRenderer() = default;

// Called by Qt Quick on the render thread with the context current, as initializeOpenGLFunctions
// requires. The caller takes ownership of the returned object.
QOpenGLFramebufferObject *XYRenderer::createFramebufferObject(const QSize &size)
{
    initializeOpenGLFunctions();
    QOpenGLFramebufferObjectFormat format;
    // QPainter's OpenGL engine needs the stencil buffer to fill and clip paths.
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    // Drivers that offer fewer samples get fewer: the object clamps the count.
    format.setSamples(8);
    return new QOpenGLFramebufferObject(size, format);
}

// Qt Quick blocks the GUI thread during this call, which is why the item and its sources can be
// read and written here without locks. paint must not reach for them later and has to work from
// the copies.
void XYRenderer::synchronize(QQuickFramebufferObject *base)
{
    auto *item = qobject_cast<PlotXYView *>(base);
    if (item) {
        // Before the first paint there is no layout, so the item's own bounds stand in for the
        // plotting area.
        if (plotRect.height() == 0)
            plotRect = item->boundingRect().toRect();
        if (QQuickWindow *window = item->window()) {
            devicePixelRatio = window->devicePixelRatio();
            // The ratio divides the rectangle below and scales the font and mouse positions, so it
            // must not be zero.
            if (devicePixelRatio == 0)
                devicePixelRatio = 1.0;
            const double r = devicePixelRatio;
            // plotRect is in framebuffer pixels and the item works in logical ones: a width of 800
            // at a ratio of 2 is reported as 400.
            item->set_plottingSurfaceRect(QRect(int(plotRect.x() / r), int(plotRect.y() / r),
                                                int(plotRect.width() / r),
                                                int(plotRect.height() / r)));
        }

        const QFont font = item->font();
        // A font sized in points reports a pixel size of -1; QFontInfo then gives the resolved
        // size. Scaling follows, so 12 pixels at a ratio of 1.5 become 18.
        const int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        fontPixelSize = int(pixelSize * devicePixelRatio);
        backgroundColor = item->backgroundColor();
        // Chooses between the two colours that a series or an override carries.
        darkBackground = backgroundColor.lightnessF() < 0.5;
        foregroundColor = item->foregroundColor();
        focusColor = item->focusColor();
        hasFocus = item->hasActiveFocus();
        gridMajorColor = foregroundColor;
        gridMajorColor.setAlphaF(0.35f);
        gridMinorColor = foregroundColor;
        gridMinorColor.setAlphaF(0.1f);
        cursorColor = item->cursorColor();
        realTimeTracesVisible = item->realTimeTracesVisible();
        referenceBestTracesVisible = item->referenceBestTracesVisible();
        showXAxisLabel = item->showXAxisLabel();
        showYAxisLabel = item->showYAxisLabel();
        showLegend = item->showLegend();
        dataLineWidth = item->dataLineWidth();
        legendDataIndex = item->legendDataIndex();
        cursorDataIndex = item->cursorDataIndex();
        selectedDataIndex = item->selectedDataIndex();

        PlotDataSource *primary = item->plotData();
        if (PlotConfig *config = item->plotConfig()) {
            scaleAllYSeriesOffFirstChannel = config->scaleAllYSeriesOffFirstChannel();
            if (const PlotSeriesConfig *x = config->getXSeriesConfig(0)) {
                copyCommon(xSeries, *x, primary);
                // Limited while still unsigned, so the conversion to int cannot turn negative;
                // fixed narrows it further when formatting.
                xSeries.decPlaces = int(std::min<quint32>(x->decPlaces(), 1000));
                // Both the series and the x axis must ask for the second scale. This flag also
                // adds a text line to the axis height in paint.
                xSeries.additionalScaleVisible = x->additionalScaleVisible() && config->xAxis()
                    && config->xAxis()->additionalScaleVisible();
                xSeries.additionalScaleMultiplier = x->additionalScaleMultiplier();
                QString scaleLabel = x->additionalScaleName();
                if (!x->additionalScaleUnits().isEmpty())
                    scaleLabel += QStringLiteral(" (%1)").arg(x->additionalScaleUnits());
                setLabel(xSeries.additionalScaleLabel, scaleLabel);
            }
            ySeriesCount = 0;
            const PlotSeriesConfigs *rows = config->ySeries();
            // Rows beyond MaxYSeries are left out, since ySeries and the traces have fixed sizes.
            const int count = rows ? std::min(rows->rowCount(), MaxYSeries) : 0;
            for (int i = 0; i < count; ++i) {
                const PlotSeriesConfig *row = rows->at(i);
                SeriesSettings &settings = ySeries[std::size_t(i)];
                copyCommon(settings, *row, primary);
                // Without a source the row's own count stands.
                settings.decPlaces = primary ? primary->decPlaces(row->seriesId())
                                             : int(std::min<quint32>(row->decPlaces(), 1000));
                ++ySeriesCount;
            }
            if (config->xAxis())
                xAxis = axisSettings(*config->xAxis());
            if (config->yAxis())
                yAxis = axisSettings(*config->yAxis());
        }

        // Rebuilt on each synchronisation as the union of both sources: an index counts as
        // available when either offers it.
        availableIndexes.fill(false);
        const ZelkorId::Raw xId = xSeries.seriesId;
        // The secondary source comes second, so for an index that both offer, its colour override
        // and cursor values replace those of the primary.
        for (PlotDataSource *source : { primary, item->plotDataSecondary() }) {
            if (!source)
                continue;
            const PlotDataSource::DataIndexFlags present = source->availableDataIndexes();
            for (int i = 0; i < IndexCount; ++i)
                availableIndexes[std::size_t(i)] |= present[std::size_t(i)];

            bool cursorKnown = false;
            double cursorValue = 0;
            // The cursor index is a freely set property, so its range is tested before it is used
            // as a subscript. The x value is looked up once per source; the traces below are then
            // evaluated at that same x. If the cursor index stands at x = 50, every other index of
            // the source reports its y at 50 too, which makes the legend's columns comparable.
            if (cursorDataIndex >= 0 && cursorDataIndex < IndexCount
                && present[std::size_t(cursorDataIndex)] && xId != NoChannelId) {
                cursorValue
                    = source->getCursorValue(PlotDataSource::DataIndex(cursorDataIndex), xId);
                cursorKnown = true;
            }
            for (int i = 0; i < IndexCount; ++i) {
                if (!present[std::size_t(i)])
                    continue;
                const auto index = PlotDataSource::DataIndex(i);
                colourOverrides[std::size_t(i)] = source->dataIndexColorOverride(index);
                for (int j = 0; j < ySeriesCount; ++j) {
                    TraceRecord &trace = traces[std::size_t(i)][std::size_t(j)];
                    const ZelkorId::Raw yId = ySeries[std::size_t(j)].seriesId;
                    if (xId == NoChannelId || yId == NoChannelId) {
                        trace.cursorX = 0;
                        trace.cursorY = 0;
                        continue;
                    }
                    // An empty slot keeps whatever its record held; the trace and legend loops in
                    // paint skip it by the same id test.
                    if (yId == 0)
                        continue;
                    if (cursorKnown) {
                        trace.cursorX = float(cursorValue);
                        trace.cursorY
                            = float(source->getValueAtValue(index, yId, xId, cursorValue));
                    } else {
                        // Zero replaces the values of an earlier cursor that no longer applies.
                        trace.cursorX = 0;
                        trace.cursorY = 0;
                    }
                    source->getXYSeries(index, xId, yId, trace.samples);
                }
            }
        }

        crosshairVisible = item->crosshairVisible();
        if (crosshairVisible) {
            // Mouse positions are logical and are scaled to framebuffer pixels before comparing
            // and converting. The texts are made only when the point has moved, using the scale
            // and decimals of the first y series.
            const QPointF hover = QPointF(item->hoverPosition()) * devicePixelRatio;
            if (hover != hoverPoint) {
                hoverPoint = hover;
                const auto [x, y] = pixelToValue(hover.toPoint(), 0);
                hoverXText = fixed(x, 1);
                hoverYText = fixed(y, ySeries[0].decPlaces);
            }
        }

        // The item stores a position and no event, so a difference from the last one seen is what
        // signals a press or drag. It is remembered even without a primary source, so a press made
        // then is not applied to a source set later.
        if (item->pressPosition() != pressPosition) {
            pressPosition = item->pressPosition();
            if (primary) {
                // A press at (100, 50) with a ratio of 2 is pixel (200, 100); only its x value
                // sets the cursor.
                const QPoint pixel = (QPointF(pressPosition) * devicePixelRatio).toPoint();
                primary->setCursorFromValue(PlotDataSource::INDEX_ADDITIONAL_REFERENCE_FIRST, xId,
                                            pixelToValue(pixel, 0).first);
            }
        }
    }
    // Set last, after the members that render depends on have been filled.
    synchronised.store(true);
}

// Clamps the position so that the mapping functions get a valid record for any input: -1 gives the
// first series.
const XYRenderer::SeriesSettings &XYRenderer::scaleRecord(int yPosition) const
{
    return ySeries[std::size_t(std::clamp(yPosition, 0, MaxYSeries - 1))];
}

// Maps linearly, with y turned round because pixels count downward. With plotRect at left 50, top
// 0, 800 wide and 400 high, x = 2.5 in 0 to 10 gives 800 * 2.5 / 10 + 50 = 250, and y = 25 in 0 to
// 100 gives 400 - 100 = 300. Values outside the range land outside the rectangle; an empty range
// gives (0, 0) instead of a division by zero.
QPoint XYRenderer::valueToPixel(double x, double y, int yPosition) const
{
    const SeriesSettings &ys = scaleRecord(yPosition);
    const double xSpan = xSeries.rangeMax - xSeries.rangeMin;
    const double ySpan = ys.rangeMax - ys.rangeMin;
    if (xSpan == 0 || ySpan == 0)
        return QPoint(0, 0);
    const double px = plotRect.width() * (x - xSeries.rangeMin) / xSpan + plotRect.left();
    const double py
        = plotRect.top() + plotRect.height() - plotRect.height() * (y - ys.rangeMin) / ySpan;
    return QPoint(toPixel(px), toPixel(py));
}

// Goes the other way, measuring between the first and last pixel: QRect::right() is left + width -
// 1, so that last column maps to rangeMax itself. With left 0 and right 800, pixel 400 in a range
// of 0 to 10 gives 5. The test above the arithmetic avoids a division by zero for a rectangle one
// pixel wide or high.
std::pair<double, double> XYRenderer::pixelToValue(QPoint point, int yPosition) const
{
    if (plotRect.left() == plotRect.right() || plotRect.top() == plotRect.bottom())
        return { 0, 0 };
    const SeriesSettings &ys = scaleRecord(yPosition);
    const double x = double(point.x() - plotRect.left()) * (xSeries.rangeMax - xSeries.rangeMin)
            / (plotRect.right() - plotRect.left())
        + xSeries.rangeMin;
    const double y = double(plotRect.bottom() - point.y()) * (ys.rangeMax - ys.rangeMin)
            / (plotRect.bottom() - plotRect.top())
        + ys.rangeMin;
    return { x, y };
}

// Returns the major ticks as two parallel vectors, pixel position and value, and the minor marks
// as positions alone. The vectors stay empty when the range is empty or no usable step was found,
// and the caller then draws an axis without ticks.
XYRenderer::TickLayout XYRenderer::computeTickLayout(double start, double length, double min,
                                                     double max, int majorDivisions,
                                                     int minorDivisions, bool vertical)
{
    TickLayout layout;
    if (max - min == 0)
        return layout;
    const AxisTicks ticks = computeAxisTicks(min, max, length / (max - min), majorDivisions);
    // Written as a negation so that a NaN step is refused as well.
    if (!(ticks.step > 0))
        return layout;
    // A vertical axis grows upward: offset 100 on a length of 400 starting at 0 lies at pixel 300.
    const auto pixel
        = [&](double offset) { return vertical ? start + length - offset : start + offset; };
    // Beyond this the minor marks merge into a band, as the major ones would.
    const int minor
        = minorDivisions > 0 && minorDivisions <= MaxMinorDivisions ? minorDivisions : 0;
    double offset = ticks.firstTickOffset;
    const double stepPixels = ticks.pixelStep;
    for (int k = 0; k < minor; ++k) {
        // Fills the gap in front of the first major tick by stepping back one whole interval. With
        // that tick at offset 30, a step of 100 pixels and 5 minor divisions, the candidates are
        // -70, -50, -30, -10 and 10, and only 10 is on the axis.
        const double before = offset - stepPixels + stepPixels / minor * k;
        if (before > 0)
            layout.minorTickPixelPositions.push_back(pixel(before));
    }
    // A nice step gives at most majorDivisions + 1 ticks; a step below the spacing of doubles at
    // these values would never reach max.
    const std::size_t maxMajor = std::size_t(std::max(majorDivisions, 0)) + 1;
    double value = ticks.firstTick;
    // A tick that falls exactly on max is left out: 0 to 100 in steps of 20 gives 0, 20, 40, 60
    // and 80.
    while (value < max && layout.majorTickValues.size() < maxMajor) {
        layout.majorTickPixelPositions.push_back(pixel(offset));
        layout.majorTickValues.push_back(value);
        // The first mark of each group coincides with its major tick: at offset 100 with a step of
        // 100 and 5 divisions they are 100, 120, 140, 160 and 180.
        for (int k = 0; k < minor; ++k)
            layout.minorTickPixelPositions.push_back(pixel(offset + stepPixels / minor * k));
        offset += stepPixels;
        const double next = value + ticks.step;
        if (!(next > value))
            break;
        value = next;
    }
    return layout;
}

// Lists the available indexes in rising order, then swaps the selected one into last place so that
// it is painted on top. With 0, 2, 3 and 5 available and 2 selected, the result is 0, 5, 3, 2. A
// selected index that is not available changes nothing.
std::vector<int> XYRenderer::drawingOrder(const std::array<bool, IndexCount> &available,
                                          int selectedDataIndex)
{
    std::vector<int> order;
    for (int i = 0; i < IndexCount; ++i) {
        if (available[std::size_t(i)])
            order.push_back(i);
    }
    if (order.size() >= 2) {
        const auto selected = std::find(order.begin(), order.end(), selectedDataIndex);
        if (selected != order.end())
            std::iter_swap(selected, order.end() - 1);
    }
    return order;
}

// Keeps laid-out texts between frames, since tick labels mostly recur. The cache is emptied as a
// whole once it has passed its limit, which bounds what a moving range can pile up. Use the
// returned reference at once: a later call may clear the cache beneath it.
QStaticText &XYRenderer::cachedStaticText(const QString &text)
{
    if (staticTextCache.size() > StaticTextCacheLimit) {
        qCInfo(lcPlots) << "Static Text Cache Flush";
        staticTextCache.clear();
    } else {
        const auto found = staticTextCache.find(text);
        if (found != staticTextCache.end())
            return *found;
    }
    QStaticText &entry = staticTextCache.insert(text, QStaticText(text)).value();
    entry.setPerformanceHint(QStaticText::AggressiveCaching);
    return entry;
}

int XYRenderer::cachedTextWidth(const QString &text, const QFontMetrics &metrics)
{
    const auto found = textWidthCache.constFind(text);
    if (found != textWidthCache.constEnd())
        return *found;
    const int width = metrics.horizontalAdvance(text);
    textWidthCache.insert(text, width);
    return width;
}

// An override applies to a whole data index, so it gives all y series of that index one colour;
// otherwise the series' own colour is used. The index is clamped here but yPosition is not, so
// callers must keep it below MaxYSeries.
QColor XYRenderer::seriesColour(int index, int yPosition) const
{
    const PlotDataSource::ColorOverride &override
        = colourOverrides[std::size_t(std::clamp(index, 0, IndexCount - 1))];
    if (override)
        return darkBackground ? override->first : override->second;
    const SeriesSettings &series = ySeries[std::size_t(yPosition)];
    return darkBackground ? series.colourOnDark : series.colourOnLight;
}

void XYRenderer::render()
{
    if (!synchronised.load())
        return;
    paint(framebufferObject()->size());
    // QPainter leaves its own GL state behind; the scene graph expects its defaults.
    QQuickOpenGLUtils::resetOpenGLState();
}

// Paints from back to front: background, grid, reference lines, axes and labels, then traces with
// the cursor, the legend and the crosshair. The layout must come first, because the ticks and
// valueToPixel depend on plotRect.
void XYRenderer::paint(const QSize &size)
{
    QOpenGLPaintDevice device(size);
    QPainter painter(&device);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    QFont font = painter.font();
    // QFont refuses a pixel size of zero, which fontPixelSize can be before a font is known or at
    // a small ratio.
    font.setPixelSize(std::max(1, fontPixelSize));
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();

    // Layout.
    const double left = yAxis.isVisible ? metrics.height() * 2.5 : 0;
    // Room for two text lines under the plot, or three with the second scale. With a line height
    // of 20 and a size of 800 by 600, the left margin is 50 and the bottom 40, so plotRect is 750
    // by 560 at x = 50.
    const int bottom
        = xAxis.isVisible ? metrics.height() * (xSeries.additionalScaleVisible ? 3 : 2) : 0;
    plotRect = QRect(int(left), 0, int(size.width() - left), size.height() - bottom);
    xAxisRect = QRect(int(left), plotRect.height(), plotRect.width(), bottom);
    yAxisRect = QRect(0, 0, int(left), plotRect.height());

    painter.fillRect(QRect(QPoint(0, 0), size), backgroundColor);
    if (hasFocus) {
        painter.setPen(linePen(focusColor, 2));
        painter.drawRect(1, 1, size.width() - 2, size.height() - 2);
    }
    const QPen axisPen = linePen(foregroundColor, 2);

    const TickLayout xTicks
        = computeTickLayout(plotRect.left(), plotRect.width(), xSeries.rangeMin, xSeries.rangeMax,
                            xAxis.majorDivisions, xAxis.minorDivisions, false);
    // The y axis and the horizontal grid follow the first y series, whatever ranges the others
    // have.
    const SeriesSettings &y0 = ySeries[0];
    const TickLayout yTicks
        = computeTickLayout(plotRect.top(), plotRect.height(), y0.rangeMin, y0.rangeMax,
                            yAxis.majorDivisions, yAxis.minorDivisions, true);
    // The label loops run over the positions and read the values at the same subscript.
    Q_ASSERT_X(xTicks.majorTickPixelPositions.size() == xTicks.majorTickValues.size(),
               "app/common/src/view/plotxyview",
               "xTicks.majorTickPixelPositions.size() == xTicks.majorTickValues.size()");
    Q_ASSERT_X(yTicks.majorTickPixelPositions.size() == yTicks.majorTickValues.size(),
               "app/common/src/view/plotxyview",
               "yTicks.majorTickPixelPositions.size() == yTicks.majorTickValues.size()");

    // Grid.
    const double plotTop = plotRect.top();
    // Computed from the height because QRect::bottom() is one pixel less.
    const double plotBottom = plotRect.top() + plotRect.height();
    const double plotLeft = plotRect.left();
    const double plotRight = plotRect.left() + plotRect.width();
    // Collects the lines in one path so that a set is stroked in a single call.
    const auto verticals = [&](const std::vector<double> &positions) {
        QPainterPath path;
        for (const double d : positions) {
            path.moveTo(d, plotTop);
            path.lineTo(d, plotBottom);
        }
        return path;
    };
    const auto horizontals = [&](const std::vector<double> &positions) {
        QPainterPath path;
        for (const double d : positions) {
            path.moveTo(plotLeft, d);
            path.lineTo(plotRight, d);
        }
        return path;
    };
    const QPen majorPen = linePen(gridMajorColor, 1);
    const QPen minorPen = linePen(gridMinorColor, 1);
    painter.strokePath(verticals(xTicks.majorTickPixelPositions), majorPen);
    painter.strokePath(verticals(xTicks.minorTickPixelPositions), minorPen);
    painter.strokePath(horizontals(yTicks.majorTickPixelPositions), majorPen);
    painter.strokePath(horizontals(yTicks.minorTickPixelPositions), minorPen);

    // Reference lines.
    const QPen previousPen = painter.pen();
    QPen referencePen = linePen(foregroundColor, 3, Qt::DashLine);
    painter.setPen(referencePen);
    // An x reference line spans the full y range of the first series. The y reference lines below
    // span the x range instead, and are placed by the range of their own series.
    if (xSeries.referenceLineMinVisible)
        painter.drawLine(valueToPixel(xSeries.referenceLineMin, y0.rangeMin, 0),
                         valueToPixel(xSeries.referenceLineMin, y0.rangeMax, 0));
    if (xSeries.referenceLineMaxVisible)
        painter.drawLine(valueToPixel(xSeries.referenceLineMax, y0.rangeMin, 0),
                         valueToPixel(xSeries.referenceLineMax, y0.rangeMax, 0));
    for (int i = 0; i < ySeriesCount; ++i) {
        const SeriesSettings &series = ySeries[std::size_t(i)];
        referencePen.setColor(darkBackground ? series.colourOnDark : series.colourOnLight);
        painter.setPen(referencePen);
        if (series.referenceLineMinVisible)
            painter.drawLine(valueToPixel(xSeries.rangeMin, series.referenceLineMin, i),
                             valueToPixel(xSeries.rangeMax, series.referenceLineMin, i));
        if (series.referenceLineMaxVisible)
            painter.drawLine(valueToPixel(xSeries.rangeMin, series.referenceLineMax, i),
                             valueToPixel(xSeries.rangeMax, series.referenceLineMax, i));
    }
    painter.setPen(previousPen);

    // Axis lines.
    painter.setPen(axisPen);
    painter.drawLine(xAxisRect.topLeft(), xAxisRect.topRight());
    painter.drawLine(yAxisRect.topRight(), yAxisRect.bottomRight());

    // Ticks and tick labels.
    QPainterPath marks;
    const int minorMark = fontPixelSize / 2;
    if (xAxis.isVisible) {
        const double top = xAxisRect.top();
        const int labelY
            = fontPixelSize + xAxisRect.top() + metrics.overlinePos() - metrics.ascent() - 2;
        for (std::size_t k = 0; k < xTicks.majorTickPixelPositions.size(); ++k) {
            const double d = xTicks.majorTickPixelPositions[k];
            const double value = xTicks.majorTickValues[k];
            marks.moveTo(d, top);
            marks.lineTo(d, top + fontPixelSize);
            painter.drawStaticText(QPoint(int(d), labelY),
                                   cachedStaticText(QString::number(value, 'g', 6)));
            // The second scale repeats the tick one line lower with its value multiplied: at a
            // multiplier of 3.6, the tick 10 also reads 36.
            if (xSeries.additionalScaleVisible)
                painter.drawStaticText(QPoint(int(d), labelY + metrics.height()),
                                       cachedStaticText(QString::number(
                                           value * xSeries.additionalScaleMultiplier, 'g', 6)));
        }
        for (const double d : xTicks.minorTickPixelPositions) {
            marks.moveTo(d, top);
            marks.lineTo(d, top + minorMark);
        }
    }
    if (yAxis.isVisible) {
        const double right = yAxisRect.right();
        for (std::size_t k = 0; k < yTicks.majorTickPixelPositions.size(); ++k) {
            const double d = yTicks.majorTickPixelPositions[k];
            marks.moveTo(right, d);
            marks.lineTo(right - fontPixelSize, d);
            // Static text is placed by its top left corner, so taking off the ascent puts the
            // baseline at the tick.
            painter.drawStaticText(
                QPoint(yAxisRect.left(), int(d - metrics.ascent())),
                cachedStaticText(QString::number(yTicks.majorTickValues[k], 'g', 6)));
        }
        for (const double d : yTicks.minorTickPixelPositions) {
            marks.moveTo(right, d);
            marks.lineTo(right - minorMark, d);
        }
    }
    painter.strokePath(marks, axisPen);

    // Axis labels.
    painter.setPen(linePen(gridMajorColor, 1));
    if (xAxis.isVisible && showXAxisLabel) {
        // The x labels stand inside the plot, just above the axis. With a second scale its label
        // takes this lower line and the main label moves one line up.
        const int labelY = xAxisRect.top() - metrics.ascent() - 5;
        const auto rightAligned = [&](const QStaticText &text, int y) {
            const int width = cachedTextWidth(text.text(), metrics);
            painter.drawStaticText(QPoint(xAxisRect.right() - 5 - width, y), text);
        };
        if (xSeries.additionalScaleVisible) {
            rightAligned(xSeries.additionalScaleLabel, labelY);
            rightAligned(xSeries.label, labelY - metrics.height());
        } else {
            rightAligned(xSeries.label, labelY);
        }
    }
    if (yAxis.isVisible && showYAxisLabel) {
        painter.save();
        // After the turn by -90 degrees the painter's x axis points up the screen, so negative x
        // lies below the origin. A label 80 wide starts 85 pixels below the top, reads upward and
        // ends 5 below it. save and restore keep the turn away from the later drawing.
        painter.translate(yAxisRect.left() + yAxisRect.width() + metrics.overlinePos(),
                          yAxisRect.top());
        painter.rotate(-90);
        const int width = cachedTextWidth(y0.label.text(), metrics);
        painter.drawStaticText(QPoint(-width - 5, -metrics.ascent()), y0.label);
        painter.restore();
    }

    // Samples beyond the axis ranges map to pixels outside the plot and must not cover the axes.
    // The clip stays on for the legend and the crosshair too.
    painter.setClipRect(plotRect);
    for (const int index : drawingOrder(availableIndexes, selectedDataIndex)) {
        if (index == PlotDataSource::INDEX_ADDITIONAL_REFERENCE_BEST && !referenceBestTracesVisible)
            continue;
        if (index >= PlotDataSource::INDEX_UNKNOWN)
            continue;
        // Hiding the real-time traces skips only their lines: the cursor test after this block
        // still runs. The hidden best reference above skips its cursor as well.
        if (index != PlotDataSource::INDEX_REALTIME_FIXED_WINDOW || realTimeTracesVisible) {
            const int width = dataLineWidth + (index == selectedDataIndex ? 2 : 0);
            for (int i = 0; i < ySeriesCount; ++i) {
                if (ySeries[std::size_t(i)].seriesId == 0)
                    continue;
                const PlotTraceData &samples = traces[std::size_t(index)][std::size_t(i)].samples;
                const std::size_t n = samples.values.size();
                // Both arrays are read with one subscript, so a pair of unequal length is passed
                // over.
                if (n == 0 || samples.xValues.size() != n)
                    continue;
                // With the switch on, all y series share the first one's range and match the y
                // axis; otherwise each fills the plot by its own range.
                const int scale = scaleAllYSeriesOffFirstChannel ? 0 : i;
                QPainterPath path;
                // Only a hint for the storage, capped so that the conversion to int holds; longer
                // paths still grow.
                path.reserve(int(std::min<std::size_t>(n, 1u << 20)));
                // A missing sample leaves a gap. Samples on the pixel of the one before add
                // nothing to the stroke but work for the rasteriser.
                bool drawing = false;
                QPoint last;
                // Pixels (1,1), (1,1), (2,1), a NaN and (3,1) become a move to (1,1), a line to
                // (2,1) and a move to (3,1).
                for (std::size_t k = 0; k < n; ++k) {
                    const float x = samples.xValues[k];
                    const float y = samples.values[k];
                    if (std::isnan(x) || std::isnan(y)) {
                        drawing = false;
                        continue;
                    }
                    const QPoint p = valueToPixel(x, y, scale);
                    if (!drawing)
                        path.moveTo(p);
                    else if (p != last)
                        path.lineTo(p);
                    last = p;
                    drawing = true;
                }
                painter.strokePath(path, linePen(seriesColour(index, i), width));
            }
        }
        // Painted within the loop, so the traces of later indexes lie over this cursor.
        if (index == cursorDataIndex)
            paintCursor(painter, index, metrics);
    }
    if (showLegend)
        paintLegend(painter, metrics);
    if (crosshairVisible)
        paintCrosshair(painter, size);
    painter.end();
}

// Marks the cursor on the first y series alone: a half-transparent cross over the full ranges, a
// dot on the trace and the x value at the bottom of the plot. With a second scale the multiplied
// value takes the bottom line and the plain one stands above it.
void XYRenderer::paintCursor(QPainter &painter, int index, const QFontMetrics &metrics)
{
    const TraceRecord &trace = traces[std::size_t(index)][0];
    const SeriesSettings &y0 = ySeries[0];
    QColor colour = cursorColor;
    colour.setAlphaF(0.5f);
    QPainterPath cross;
    cross.moveTo(valueToPixel(trace.cursorX, y0.rangeMin, 0));
    cross.lineTo(valueToPixel(trace.cursorX, y0.rangeMax, 0));
    cross.moveTo(valueToPixel(xSeries.rangeMin, trace.cursorY, 0));
    cross.lineTo(valueToPixel(xSeries.rangeMax, trace.cursorY, 0));
    painter.strokePath(cross, linePen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    const QPoint dot = valueToPixel(trace.cursorX, trace.cursorY, 0);
    // A point drawn with a round cap becomes a disc as wide as the pen, here 10 pixels. The texts
    // that follow take their colour from this pen.
    painter.setPen(linePen(darkBackground ? y0.colourOnDark : y0.colourOnLight, 10, Qt::SolidLine,
                           Qt::RoundCap, Qt::RoundJoin));
    painter.drawPoint(dot);
    const int baseline = plotRect.top() + plotRect.height() - 5;
    if (xSeries.additionalScaleVisible) {
        painter.drawText(
            QPoint(dot.x(), baseline),
            fixed(trace.cursorX * xSeries.additionalScaleMultiplier, xSeries.decPlaces));
        painter.drawText(QPoint(dot.x(), baseline - metrics.height()),
                         fixed(trace.cursorX, xSeries.decPlaces));
    } else {
        painter.drawText(QPoint(dot.x(), baseline), fixed(trace.cursorX, xSeries.decPlaces));
    }
}

// Lists the y values at the cursor, one row per used series. For the real-time index there is a
// single value; for another valid index there is a column for each available additional reference.
void XYRenderer::paintLegend(QPainter &painter, const QFontMetrics &metrics)
{
    const int left = plotRect.left();
    int labelWidth = 0;
    // Measures the labels first so that the values line up behind the widest. With a font of 12
    // pixels and a widest label of 90, they start 24 + 100 = 124 pixels from the left edge.
    for (int i = 0; i < ySeriesCount; ++i) {
        const SeriesSettings &series = ySeries[std::size_t(i)];
        if (series.seriesId != 0)
            labelWidth = std::max(labelWidth, cachedTextWidth(series.label.text(), metrics) + 10);
    }
    const int valueStart = left + fontPixelSize * 2 + labelWidth;
    int baseline = plotRect.top() + metrics.height();

    if (legendDataIndex == PlotDataSource::INDEX_REALTIME_FIXED_WINDOW) {
        if (!availableIndexes[0])
            return;
        for (int i = 0; i < ySeriesCount; ++i) {
            const SeriesSettings &series = ySeries[std::size_t(i)];
            if (series.seriesId == 0)
                continue;
            painter.setPen(linePen(seriesColour(0, i), 1));
            painter.drawStaticText(QPoint(left + 5, baseline - metrics.ascent()), series.label);
            painter.drawText(QPoint(valueStart, baseline),
                             fixed(traces[0][std::size_t(i)].cursorY, series.decPlaces));
            baseline += metrics.height();
        }
        return;
    }
    // The index is a freely set property; one out of range shows no legend.
    if (legendDataIndex < 0 || legendDataIndex >= IndexCount)
        return;
    const int columnWidth = int(150 * devicePixelRatio);
    for (int i = 0; i < ySeriesCount; ++i) {
        const SeriesSettings &series = ySeries[std::size_t(i)];
        if (series.seriesId == 0)
            continue;
        painter.setPen(linePen(seriesColour(legendDataIndex, i), 1));
        painter.drawStaticText(QPoint(left + 5, baseline - metrics.ascent()), series.label);
        int column = valueStart;
        for (int k = PlotDataSource::INDEX_ADDITIONAL_REFERENCE_FIRST;
             k <= PlotDataSource::INDEX_ADDITIONAL_REFERENCE_LAST; ++k) {
            // Skipped before column is advanced, so missing indexes leave no hole: if the first
            // and third are available, they take the first two columns.
            if (!availableIndexes[std::size_t(k)])
                continue;
            QPen pen = linePen(seriesColour(k, i), 1);
            painter.setPen(pen);
            painter.drawText(
                QPoint(column, baseline),
                fixed(traces[std::size_t(k)][std::size_t(i)].cursorY, series.decPlaces));
            // Frames the value of the index the legend is set to, in a thicker pen of the same
            // colour.
            if (k == legendDataIndex) {
                pen.setWidth(3);
                painter.setPen(pen);
                painter.drawRect(column - 5, baseline - metrics.height() + 5, 150,
                                 metrics.height());
            }
            column += columnWidth;
        }
        baseline += metrics.height();
    }
}

// Draws in framebuffer pixels, with the four lines ending at the edge of the circle of radius 8 to
// keep the spot under the mouse visible: for x = 100 the left line ends at 92 and the right one at
// 108. The texts are those synchronize made for this point.
void XYRenderer::paintCrosshair(QPainter &painter, const QSize &size)
{
    painter.setPen(QColor(QStringLiteral("white")));
    painter.setBrush(Qt::NoBrush);
    const double x = hoverPoint.x();
    const double y = hoverPoint.y();
    painter.drawEllipse(hoverPoint, 8, 8);
    painter.drawLine(QPointF(0, y), QPointF(x - 8, y));
    painter.drawLine(QPointF(x, 0), QPointF(x, y - 8));
    painter.drawLine(QPointF(size.width(), y), QPointF(x + 8, y));
    painter.drawLine(QPointF(x, size.height()), QPointF(x, y + 8));
    painter.drawText(QPoint(int(x), plotRect.bottom() - 2), hoverXText);
    painter.drawText(QPoint(plotRect.left() + 2, int(y - 2)), hoverYText);
}
