// kavisto-cli render FILE OUT.png [--record N] [--size WxH] [--xzoom Z] [--yzoom Z]
//                    [--xscroll S] [--yscroll S] [--fahrenheit] [--inch] [--mouse X,Y]
//                    [--setpoint]
// Draws the firing curve of a process-data file (furnace file or canonical
// text) as the main window does, with the background picture, into a W x H
// bitmap (default 800 x 400) and saves it as PNG. Zoom and scroll are applied
// before drawing; --mouse then shows the read-out of the point under bitmap
// point X,Y and prints its line. With --record N, FILE is a database index and
// its record N (counted from 0) is drawn. Units default to °C and mm.
// --setpoint adds the programmed temperature as a dashed line behind the
// measured one.

#include "CliCommand.h"
#include "DatabaseCommandSupport.h"
#include "analysis/ProgramTimeline.h"
#include "core/LineList.h"
#include "core/Utilities.h"
#include "database/Database.h"
#include "gauge/Gauge.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

#include <QBuffer>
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

// Returns an empty text when the arguments are good, else what is wrong.
QString ParseOptions(const QStringList &args, TRenderOptions &o)
{
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        auto value = [&](QString &text) {
            if (i + 1 >= args.size())
                return false;
            text = args[++i];
            return true;
        };
        auto number = [&](double &target) {
            QString text;
            bool ok = false;
            if (value(text))
                target = text.toDouble(&ok);
            return ok;
        };
        QString text;
        if (arg == QLatin1String("--size")) {
            if (!value(text) || !ParsePair(text, QLatin1Char('x'), o.width, o.height) || o.width < 1 || o.height < 1
                || o.width > 20000 || o.height > 20000)
                return QStringLiteral("render: --size expects WxH, each from 1 to 20000");
        } else if (arg == QLatin1String("--record")) {
            bool ok = false;
            if (value(text))
                o.record = text.toInt(&ok);
            if (!ok || o.record < 0)
                return QStringLiteral("render: --record expects a record number from 0");
        } else if (arg == QLatin1String("--xzoom") || arg == QLatin1String("--yzoom") || arg == QLatin1String("--xscroll")
                   || arg == QLatin1String("--yscroll")) {
            double &target = arg == QLatin1String("--xzoom")   ? o.xZoom
                             : arg == QLatin1String("--yzoom") ? o.yZoom
                             : arg == QLatin1String("--xscroll") ? o.xScroll
                                                                 : o.yScroll;
            if (!number(target))
                return QStringLiteral("render: %1 expects a number").arg(arg);
        } else if (arg == QLatin1String("--mouse")) {
            if (!value(text) || !ParsePair(text, QLatin1Char(','), o.mouseX, o.mouseY))
                return QStringLiteral("render: --mouse expects X,Y");
            o.mouse = true;
        } else if (arg == QLatin1String("--fahrenheit")) {
            o.fahrenheit = true;
        } else if (arg == QLatin1String("--inch")) {
            o.inch = true;
        } else if (arg == QLatin1String("--setpoint")) {
            o.setPoint = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("render: unknown option %1").arg(arg);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 2)
        return QStringLiteral("render: FILE and OUT.png expected");
    o.input = files[0];
    o.output = files[1];
    return {};
}

// Reads the firing to draw: the file itself, or record N of a database.
bool ReadFiring(const TRenderOptions &o, TKAV &kav, QString &error)
{
    TLineList lines;
    if (o.record < 0) {
        QByteArray bytes;
        if (!Cli::ReadWholeFile(o.input, bytes, error))
            return false;
        lines = TLineList::FromBytes(bytes);
    } else {
        // Drawing only reads: a missing database is an error, never created.
        TKAVDataBase database;
        if (!database.OpenDB(QFileInfo(o.input).absoluteFilePath(), TKAVDataBase::TOpenMode::Read)) {
            const QString why = database.OpenError().isEmpty() ? QStringLiteral("no database")
                                                               : Cli::TerminalText(database.OpenError());
            error = QStringLiteral("cannot open %1: %2").arg(o.input, why);
            return false;
        }
        if (o.record >= database.Count()) {
            error = QStringLiteral("%1 has %2 records; there is no record %3").arg(o.input).arg(database.Count()).arg(o.record);
            return false;
        }
        bool ok = false;
        lines = database.GetRecord(o.record, &ok, &error);
        if (!ok)
            return false;
    }
    ReadProcessData(lines, kav);
    return true;
}

int runRender(const QStringList &args)
{
    TRenderOptions o;
    const QString usage = ParseOptions(args, o);
    if (!usage.isEmpty())
        return Cli::UsageError(usage);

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
                        "FILE OUT.png [--record N] [--size WxH] [--xzoom Z] [--yzoom Z] [--xscroll S] [--yscroll S] "
                        "[--fahrenheit] [--inch] [--mouse X,Y] [--setpoint]",
                        runRender);
