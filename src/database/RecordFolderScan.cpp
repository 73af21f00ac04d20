#include "RecordFolderScan.h"

#include "Cryptography.h"
#include "Database.h"
#include "core/FileStore.h"
#include "core/DataTypes.h"
#include "processdata/FurnaceText.h"
#include "core/LineList.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"
#include "processdata/ProcessData.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>

namespace {

// "<record file>.XXXXXX": the copy a writer killed before its rename leaves.
bool IsLeftoverCopy(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]+\\.[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

bool EndsWithLineBreak(const QByteArray &plain)
{
    // UTF-16 texts end in "\n\0" or "\0\n"; a zero byte after the break is
    // part of it.
    for (qsizetype at = plain.size() - 1; at >= 0 && at >= plain.size() - 2; --at) {
        const char c = plain[at];
        if (c == '\n' || c == '\r')
            return true;
        if (c != '\0')
            return false;
    }
    return false;
}

void ReadIndexEntries(TDatabaseScan &scan)
{
    QByteArray plain;
    CryptStream(scan.IndexStored, plain, kCryptDecrypt);
    TLineList lines = TLineList::FromBytes(plain);
    // A cut index ends inside its last line: that line is a part of a name.
    scan.IndexCut = !plain.isEmpty() && !EndsWithLineBreak(plain);
    if (scan.IndexCut && lines.Count() > 0)
        lines.Lines.removeLast();
    scan.Shape = IndexShape(lines);
    TLineList header;
    TLineList orgNames;
    TLineList files;
    if (!TKAVDataBase::ParseIndexList(lines, header, orgNames, files))
        return;
    scan.Named.reserve(static_cast<size_t>(files.Count()));
    for (int i = 0; i < files.Count(); ++i)
        scan.Named.push_back({files[i], orgNames.Lines.value(i)});
}

// More lines than an import asks of a file, so a prefix that holds them
// decides as the whole file would.
constexpr int kHeaderLines = 10;
constexpr qsizetype kHeaderPrefix = 8192;

// The whole lines at the beginning of a record file longer than the prefix
// (its last, perhaps cut, line left out); empty for a shorter file.
TLineList HeaderLines(const QByteArray &stored, bool encrypted)
{
    const qsizetype markerSize = encrypted ? static_cast<qsizetype>(kCryptMarker.size()) : 0;
    if (stored.size() <= markerSize + kHeaderPrefix)
        return {};
    const QByteArrayView prefix = QByteArrayView(stored).first(markerSize + kHeaderPrefix);
    QByteArray plain;
    if (encrypted)
        DecryptPrefix(prefix, plain);
    else
        plain = prefix.toByteArray();
    TLineList lines = TLineList::FromBytes(plain);
    if (lines.Count() > 0)
        lines.Lines.removeLast();
    return lines;
}

int DigitsAt(const QString &text, qsizetype from, qsizetype count, bool &ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

} // namespace

bool ScanDatabase(const QString &indexPath, TDatabaseScan &scan, QString *error)
{
    scan = TDatabaseScan{};
    TFPI place;
    place.strOrgFN = QFileInfo(indexPath).absoluteFilePath();
    if (indexPath.isEmpty() || !SplitFileName(place) || place.strPath.isEmpty() || place.strName.isEmpty()) {
        if (error)
            *error = FormatResString(rszErrorReadFile, indexPath);
        return false;
    }
    scan.IndexPath = place.strCompleteFN;
    scan.RecordFolder = place.strSubDir;

    const QFileInfo indexInfo(scan.IndexPath);
    scan.IndexExists = indexInfo.exists() || indexInfo.isSymLink();
    if (scan.IndexExists) {
        const FileStore::TReadStatus status = FileStore::ReadFile(scan.IndexPath, scan.IndexStored);
        if (status == FileStore::TReadStatus::Ok) {
            scan.IndexEncrypted = IsEncrypted(scan.IndexStored);
            ReadIndexEntries(scan);
        } else {
            scan.IndexError = FileStore::ReadErrorText(status, scan.IndexPath);
            scan.Shape = TIndexShape::Foreign;
        }
    }

    const QDir folder(scan.RecordFolder);
    if (folder.exists()) {
        const QFileInfoList entries =
            folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Links and anything else that is no regular file are never
            // read as records (FileStore refuses them too).
            if (entry.isSymLink() || !entry.isFile() || IsLeftoverCopy(entry.fileName()))
                continue;
            scan.FolderFiles.append(entry.fileName());
        }
        scan.FolderFiles.sort();
    }
    return true;
}

TRecordFileState InspectRecordFile(const QString &folder, const QString &file, bool needRecord)
{
    TRecordFileState state;
    state.File = file;
    const QString path = folder + PathSeparator() + file;
    QByteArray stored;
    const FileStore::TReadStatus status = TKAVDataBase::IsPlainFileName(file)
        ? FileStore::ReadFile(path, stored)
        : FileStore::TReadStatus::Unreadable;
    if (status != FileStore::TReadStatus::Ok) {
        state.Error = FileStore::ReadErrorText(status, path);
        return state;
    }
    state.Encrypted = IsEncrypted(stored);
    if (!needRecord) {
        state.Readable = true;
        return state;
    }
    // A record is canonical process data: what an import would take. Its
    // first lines tell that and the firing's date; the measured points
    // after them need not be decrypted (the cipher is the dear part).
    TLineList lines = HeaderLines(stored, state.Encrypted);
    if (lines.Count() <= kHeaderLines) {
        QByteArray plain;
        CryptStream(stored, plain, kCryptDecrypt);
        lines = TLineList::FromBytes(plain);
    }
    stored = QByteArray();
    if (ImportSkipReason(lines)) {
        state.Error = FormatResString(rszErrorReadFile, path);
        return state;
    }
    TKAV kav;
    ReadProcessHeader(lines, kav);
    state.Fired = FiringDateTime(kav.str60date_time);
    state.Readable = true;
    return state;
}

QDateTime FiringDateTime(const QString &dateTimeText)
{
    bool ok = true;
    const int year = DigitsAt(dateTimeText, 0, 4, ok);
    const int month = DigitsAt(dateTimeText, 4, 2, ok);
    const int day = DigitsAt(dateTimeText, 6, 2, ok);
    const QDate date(year, month, day);
    if (!ok || !date.isValid())
        return {};
    bool timeOk = true;
    const int hour = DigitsAt(dateTimeText, 9, 2, timeOk);
    const int minute = DigitsAt(dateTimeText, 11, 2, timeOk);
    const int second = DigitsAt(dateTimeText, 13, 2, timeOk);
    const QTime time = timeOk && QTime::isValid(hour, minute, second) ? QTime(hour, minute, second) : QTime(0, 0);
    return QDateTime(date, time, QTimeZone::utc());
}

void SortForAppending(std::vector<TRecordFileState> &files)
{
    std::stable_sort(files.begin(), files.end(), [](const TRecordFileState &a, const TRecordFileState &b) {
        if (a.Fired.isValid() != b.Fired.isValid())
            return a.Fired.isValid();
        if (a.Fired.isValid() && a.Fired != b.Fired)
            return a.Fired < b.Fired;
        return a.File < b.File;
    });
}
