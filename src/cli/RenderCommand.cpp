// kavisto-cli render [--record N] [--size WxH] [--xzoom Z] [--yzoom Z]
//                    [--xscroll S] [--yscroll S] [--fahrenheit] [--inch] [--mouse X,Y]
//                    [--setpoint] [--compare FILE2] FILE OUT.png
// Draws the firing curve of a process-data file (furnace file or canonical
// text) as the main window does, with the background picture, into a W x H
// bitmap (default 800 x 400) and saves it as PNG. Zoom and scroll are applied
// before drawing; --mouse then shows the read-out of the point under bitmap
// point X,Y and prints its line. With --record N, FILE is a database index and
// its record N (counted from 0) is drawn. Units default to °C and mm.
// --setpoint adds the programmed temperature as a dashed line behind the
// measured one. --compare draws the firing of the furnace file FILE2 faded
// on the same axes, each point where the drawn firing reaches its time.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "analysis/ComparisonMapping.h"
#include "analysis/ProgramTimeline.h"
#include "core/LineList.h"
#include "core/Utilities.h"
#include "database/Database.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

struct TRenderOptions {
    QString input;
    QString output;
    int record = -1;
    int width = 800;
    int height = 400;
    double xZoom = 1;
    double yZoom = 1;
    double xScroll = 0;
    double yScroll = 0;
    bool fahrenheit = false;
    bool inch = false;
    bool setPoint = false;
    QString compare; // furnace file drawn faded beside the firing; empty: none
    bool mouse = false;
    int mouseX = 0;
    int mouseY = 0;
};

// Parses "AxB" with the separator `separator` into two integers.
bool ParsePair(const QString &text, QChar separator, int &a, int &b)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return false;
    bool okA = false;
    bool okB = false;
    a = parts[0].trimmed().toInt(&okA);
    b = parts[1].trimmed().toInt(&okB);
    return okA && okB;
}

// Reads the arguments into the options; returns nothing when the drawing
// goes on, else the exit code to end with (usage errors name what is wrong).
std::optional<int> ParseOptions(const QStringList &args, TRenderOptions &o)
{
    const QString name = QStringLiteral("render");
    QCommandLineParser parser;
    const QCommandLineOption record(QStringLiteral("record"),
                                    QStringLiteral("FILE is a database; draw its record N, counted from 0."),
                                    QStringLiteral("N"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Bitmap size, default 800x400."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption xZoom(QStringLiteral("xzoom"), QStringLiteral("Horizontal zoom."), QStringLiteral("Z"));
    const QCommandLineOption yZoom(QStringLiteral("yzoom"), QStringLiteral("Vertical zoom."), QStringLiteral("Z"));
    const QCommandLineOption xScroll(QStringLiteral("xscroll"), QStringLiteral("Horizontal scroll in plot widths."),
                                     QStringLiteral("S"));
    const QCommandLineOption yScroll(QStringLiteral("yscroll"), QStringLiteral("Vertical scroll in plot heights."),
                                     QStringLiteral("S"));
    const QCommandLineOption fahrenheit(QStringLiteral("fahrenheit"), QStringLiteral("Temperatures in °F."));
    const QCommandLineOption inch(QStringLiteral("inch"), QStringLiteral("Lengths in inch."));
    const QCommandLineOption setPoint(QStringLiteral("setpoint"),
                                      QStringLiteral("Draw the programmed temperature behind the measured curve."));
    const QCommandLineOption mouse(QStringLiteral("mouse"),
                                   QStringLiteral("Show and print the read-out of the point under X,Y."),
                                   QStringLiteral("X,Y"));
    const QCommandLineOption compare(QStringLiteral("compare"),
                                     QStringLiteral("Draw the firing of FILE2 faded on the same axes."),
                                     QStringLiteral("FILE2"));
    parser.addOptions({record, size, xZoom, yZoom, xScroll, yScroll, fahrenheit, inch, mouse, setPoint, compare});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Furnace file, canonical text or database."));
    parser.addPositionalArgument(QStringLiteral("OUT.png"), QStringLiteral("The picture to write."));
    if (const auto end = Cli::ParseCommandLine(parser, name, args))
        return end;
    auto usage = [&](const QString &message) { return Cli::CommandUsageError(parser, name, message); };

    if (parser.isSet(size) && (!ParsePair(parser.value(size), QLatin1Char('x'), o.width, o.height) || o.width < 1
                               || o.height < 1 || o.width > 20000 || o.height > 20000))
        return usage(QStringLiteral("--size expects WxH, each from 1 to 20000"));
    if (parser.isSet(record)) {
        bool ok = false;
        o.record = parser.value(record).toInt(&ok);
        if (!ok || o.record < 0)
            return usage(QStringLiteral("--record expects a record number from 0"));
    }
    for (const auto &[option, target] : {std::pair{&xZoom, &o.xZoom}, std::pair{&yZoom, &o.yZoom},
                                         std::pair{&xScroll, &o.xScroll}, std::pair{&yScroll, &o.yScroll}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        *target = parser.value(*option).toDouble(&ok);
        if (!ok)
            return usage(QStringLiteral("--%1 expects a number").arg(option->names().constFirst()));
    }
    if (parser.isSet(mouse)) {
        if (!ParsePair(parser.value(mouse), QLatin1Char(','), o.mouseX, o.mouseY))
            return usage(QStringLiteral("--mouse expects X,Y"));
        o.mouse = true;
    }
    o.fahrenheit = parser.isSet(fahrenheit);
    o.inch = parser.isSet(inch);
    o.setPoint = parser.isSet(setPoint);
    o.compare = parser.value(compare);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return usage(QStringLiteral("FILE and OUT.png expected"));
    o.input = files[0];
    o.output = files[1];
    return std::nullopt;
}

// Reads the firing to draw: the file itself, or record N of a database.
bool ReadFiring(const TRenderOptions &o, TKAV &kav, QString &error)
{
    TLineList lines;
    if (!Cli::ReadProcessLines(o.input, o.record, lines, error))
        return false;
    ReadProcessData(lines, kav);
    return true;
}

int runRender(const QStringList &args)
{
    TRenderOptions o;
    if (const auto end = ParseOptions(args, o))
        return *end;

    // Display units for this drawing only; the GUI's settings are not read.
    Settings().UnitsTemperature = o.fahrenheit ? 1 : 0;
    Settings().UnitsLenght = o.inch ? 1 : 0;
    SelectTemperatureUnit(Settings().UnitsTemperature);
    SelectLengthUnit(Settings().UnitsLenght);

    TKAV kav;
    QString error;
    if (!ReadFiring(o, kav, error))
        return Cli::Failure(error);

    TGauge gauge;
    gauge.ResizeGraphBitmap(o.width, o.height);
    if (gauge.GraphBitmap.isNull())
        return Cli::Failure(QStringLiteral("render: no memory for a %1 x %2 bitmap").arg(o.width).arg(o.height));
    gauge.GraphBackground = GraphBackgroundPicture();
    if (o.setPoint)
        gauge.SetPointCurve = SetPointsAtPoints(kav.BurnProgramSteps, kav.BurnDataPoints);
    if (!o.compare.isEmpty()) {
        QByteArray bytes;
        QString reason;
        if (const auto status = FileStore::ReadFile(o.compare, bytes, &reason); status != FileStore::TReadStatus::Ok)
            return Cli::Failure(Cli::ReadFailureText(status, o.compare, reason));
        TKAV compared;
        ReadProcessData(TLineList::FromBytes(bytes), compared);
        gauge.Comparison.Positions = ComparisonPositions(kav.BurnDataPoints, compared.BurnDataPoints);
        for (const TBurnDataPoint &point : compared.BurnDataPoints.Items()) {
            gauge.Comparison.Temperatures.push_back(point.iBDP_Temperature);
            gauge.Comparison.Vacuums.push_back(point.iBDP_Vacuum);
        }
        gauge.Comparison.HasVacuum = compared.bVacuumExists;
        gauge.Comparison.Name = QFileInfo(o.compare).fileName();
    }
    gauge.SetGraphView(o.xZoom, o.yZoom, o.xScroll, o.yScroll);
    gauge.RenderGraph(gauge.GraphBitmap, TGraphRect{0, 0, o.width, o.height}, kav, true);
    const bool drawn = gauge.GraphValid;

    if (o.mouse && drawn) {
        const TGraphPointValues values = gauge.LookupGraphPoint(o.mouseX, o.mouseY, kav.BurnDataPoints);
        gauge.DrawGraphReadout(gauge.GraphBitmap, kav, values);
        QString line;
        for (const TGraphText &segment : gauge.ReadoutSegments)
            line += segment.Text;
        if (!line.isEmpty())
            Cli::Print(line + QLatin1Char('\n'));
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!gauge.GraphBitmap.save(&buffer, "PNG"))
        return Cli::Failure(QStringLiteral("render: the picture could not be encoded as PNG"));
    if (!Cli::WriteWholeFile(o.output, png, error))
        return Cli::Failure(error);
    if (!drawn)
        return Cli::Failure(QStringLiteral("render: the graph could not be drawn completely at this size and view; "
                                           "%1 shows what was drawn").arg(o.output));
    return Cli::kSuccess;
}

} // namespace

KAVISTO_CLI_GUI_COMMAND("render",
                        "[--record N] [--size WxH] [--xzoom Z] [--yzoom Z] [--xscroll S] [--yscroll S] "
                        "[--fahrenheit] [--inch] [--mouse X,Y] [--setpoint] [--compare FILE2] FILE OUT.png",
                        runRender);
