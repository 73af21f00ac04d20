// Arbitrary firings, views and pointer positions through the graph: drawing,
// point lookup and read-out never crash, never touch memory outside the
// bitmap, and erasing the crosses gives back exactly the drawn graph.
//
// Input: 34 bytes of view (bitmap size, the four view values as raw floats,
// so that infinities and not-a-numbers occur, unit and background switches,
// three pointer positions), then a process-data file.
#include "core/LineList.h"
#include "core/Utilities.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

template <typename T>
T Take(const uint8_t *&data, size_t &size)
{
    T value{};
    if (size >= sizeof(T)) {
        std::memcpy(&value, data, sizeof(T));
        data += sizeof(T);
        size -= sizeof(T);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int width = Take<uint16_t>(data, size) % 1400;
    const int height = Take<uint16_t>(data, size) % 700;
    const float xZoom = Take<float>(data, size);
    const float yZoom = Take<float>(data, size);
    const float xScroll = Take<float>(data, size);
    const float yScroll = Take<float>(data, size);
    const uint8_t switches = Take<uint8_t>(data, size);
    int16_t pointer[3][2];
    for (auto &p : pointer)
        for (int16_t &c : p)
            c = Take<int16_t>(data, size);
    Take<uint8_t>(data, size);

    TKAV kav;
    ReadProcessData(TLineList::FromBytes(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))), kav);

    TGauge gauge;
    gauge.GraphState.Units = TUnits::Of(switches & 1, (switches >> 1) & 1);
    gauge.ResizeGraphBitmap(width, height);
    if (switches & 4)
        gauge.GraphBackground = GraphBackgroundPicture();
    gauge.SetGraphView(xZoom, yZoom, xScroll, yScroll);
    gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, width, height}, kav, true);
    const QImage drawn = gauge.GraphBitmap.copy();

    for (const auto &p : pointer) {
        const TGraphPointValues values = gauge.LookupGraphPoint(p[0], p[1], kav.BurnDataPoints);
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
    }
    // Pointer away: below the read-out line the drawing is as before.
    gauge.DrawGraphReadout(gauge.GraphBitmap, kav, gauge.LookupGraphPoint(-1, -1, kav.BurnDataPoints));
    if (gauge.GraphValid && !drawn.isNull()) {
        const int top = std::max(0, gauge.GraphState.PlotTop - 10);
        if (top < height && gauge.GraphBitmap.copy(0, top, width, height - top) != drawn.copy(0, top, width, height - top))
            std::abort();
    }
    return 0;
}
