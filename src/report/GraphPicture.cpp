/*
 * Draws a firing through a TGauge, either as SVG bytes produced by a QSvgGenerator or into the
 * gauge's own bitmap. GraphSvg and GraphBitmapPicture each build a fresh gauge, set its units and,
 * on request, the programmed curve sampled at the data points. GraphSvg then hands off to
 * GaugeSvg, which also accepts a gauge that the caller has already configured.
 */
#include "report/GraphPicture.h"

#include "analysis/ProgramTimeline.h"
#include "core/ResourceStrings.h"
#include "gauge/Gauge.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QByteArray GaugeSvg(TGauge &gauge, const TKAV &kav, const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(96);
    generator.setTitle(LoadResString(rszReportGraph));
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    gauge.RenderGraph(painter, TGraphRect{0, 0, size.width(), size.height()}, kav, false);
    // A failed end, or a gauge whose GraphValid is false after rendering, gives an empty array
    // rather than partial SVG.
    if (!painter.end() || !gauge.GraphValid)
        return {};
    return bytes;
}

QByteArray GraphSvg(const TKAV &kav, const QSize &size, const TUnits &units, bool setPoint)
{
    TGauge gauge;
    gauge.GraphState.Units = units;
    if (setPoint)
        gauge.SetPointCurve = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    return GaugeSvg(gauge, kav, size);
}

QImage GraphBitmapPicture(const TKAV &kav, const QSize &size, const TUnits &units, bool setPoint)
{
    TGauge gauge;
    gauge.GraphState.Units = units;
    gauge.ResizeGraphBitmap(size.width(), size.height());
    // ResizeGraphBitmap leaves the bitmap null when the size cannot be had, and that null image is
    // what the caller gets.
    if (gauge.GraphBitmap.isNull())
        return {};
    gauge.GraphBackground = GraphBackgroundPicture();
    if (setPoint)
        gauge.SetPointCurve = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, size.width(), size.height()}, kav, true);
    return gauge.GraphBitmap;
}
