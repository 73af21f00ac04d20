#include "report/ReportPdfWriter.h"

#include "core/ResourceStrings.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The page is laid out in units of 1/96 inch, where the graph renderer's
// pixel layout and its point-sized fonts belong together; a PDF keeps every
// coordinate as a real number, so nothing is lost to the coarse unit.
constexpr int kPdfResolution = 96;

QString WriteError(const QString &target, const QString &reason)
{
    QString text = FormatResString(rszErrorWriteFile, QDir::toNativeSeparators(target));
    if (!reason.isEmpty())
        text += QStringLiteral("\n\r") + reason;
    return text;
}

QString SystemWords(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1StringView(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// The pages are on the disk before the file takes the target's name, so a
// power cut never leaves a report cut short under that name.
bool SyncFile(QSaveFile &file, QString &reason)
{
    if (!file.flush()) {
        reason = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        reason = SystemWords("sync");
        return false;
    }
    return true;
}

// Makes the rename itself durable.
bool SyncFolder(const QString &folder, QString &reason)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = SystemWords("open folder");
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        reason = SystemWords("sync folder");
    if (::close(fd) != 0 && synced) {
        reason = SystemWords("close folder");
        return false;
    }
    return synced;
}

} // namespace

TReportResult WriteFiringReportPdf(const QString &target, const TReportSource &source,
                                   const TReportOptions &options, const TReportProgress &progress,
                                   QString &error)
{
    if (source.Count <= 0) {
        error = LoadResString(rszReportNoRecords);
        return TReportResult::Failed;
    }
    // QSaveFile writes beside the target and renames only on commit; left
    // uncommitted, its temporary file is removed.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        error = WriteError(target, file.errorString());
        return TReportResult::Failed;
    }
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(LoadResString(rszApplicationTitle) + QLatin1Char(' ') + QStringLiteral(KAVISTO_VERSION_TEXT));
    writer.setTitle(LoadResString(rszReportTitle));

    QPainter painter;
    if (!painter.begin(&writer)) {
        file.cancelWriting();
        error = WriteError(target, file.errorString());
        return TReportResult::Failed;
    }
    for (int i = 0; i < source.Count; ++i) {
        TKAV kav;
        QString sourceFile;
        QString readError;
        if (!source.Read(i, kav, sourceFile, readError)) {
            painter.end();
            file.cancelWriting();
            error = readError;
            return TReportResult::Failed;
        }
        if (i > 0 && !writer.newPage()) {
            painter.end();
            file.cancelWriting();
            error = WriteError(target, file.errorString());
            return TReportResult::Failed;
        }
        PaintFiringReport(painter, writer, kav, options, TReportPageInfo{sourceFile, i + 1, source.Count});
        if (progress && !progress(i + 1, source.Count)) {
            painter.end();
            file.cancelWriting();
            return TReportResult::Cancelled;
        }
    }
    if (!painter.end() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        error = WriteError(target, file.errorString());
        return TReportResult::Failed;
    }
    QString reason;
    if (!SyncFile(file, reason)) {
        file.cancelWriting();
        error = WriteError(target, reason);
        return TReportResult::Failed;
    }
    if (!file.commit()) {
        error = WriteError(target, file.errorString());
        return TReportResult::Failed;
    }
    if (!SyncFolder(QFileInfo(target).absolutePath(), reason)) {
        error = WriteError(target, reason);
        return TReportResult::Failed;
    }
    return TReportResult::Written;
}
