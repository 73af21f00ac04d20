#include "Database.h"

#include "Cryptography.h"
#include "core/FileStore.h"
#include "IndexShape.h"
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

void debug(const QString &text)
{
    DebugChannel(TDebugModule::Database).Write(text);
}

QString fileMessage(int number, const QString &path)
{
    return FormatResString(number, path);
}

QString folderError(const QString &folder)
{
    return LoadResString(rszErrorHeader) + fileMessage(rszErrorCreateFolder, folder);
}

bool folderHoldsFiles(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() && !dir.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

} // namespace

TKAVDataBase::TKAVDataBase(TErrorSink *errorSink)
    : FErrorSink(errorSink)
{
}

void TKAVDataBase::Clear()
{
    FFPI = TFPI{};
    FIndexOnDisk = TIndexOnDisk::Unknown;
    FActualRecord = -1;
    FDBRecordFiles.Clear();
    FLegacyImage.clear();
    FLegacyPending = false;
    FIndexImage.Reset();
    FRecordFileSet.clear();
    FRecordFileSetValid = false;
}

void TKAVDataBase::ReportError(const QString &text)
{
    debug(text);
    // While opening, a failure is the result of OpenDB (OpenError), so that
    // the user sees it once.
    if (FErrorSink && !FOpening)
        FErrorSink->ShowError(text);
}

bool TKAVDataBase::FailOpen(const QString &text)
{
    // A failed open leaves no half-open database behind.
    Clear();
    FDBRecordOrgNames.Clear();
    FOpenError = text;
    return false;
}

bool TKAVDataBase::IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !QDir::isAbsolutePath(name);
}

QString TKAVDataBase::RecordPath(int i) const
{
    const QString name = FDBRecordFiles.Lines.value(i);
    if (!IsPlainFileName(name))
        return {};
    return FFPI.strSubDir + PathSeparator() + name;
}

QString TKAVDataBase::RecordFilename() const
{
    if (FActualRecord < 0)
        return {};
    return FDBRecordOrgNames.Lines.value(FActualRecord);
}

bool TKAVDataBase::SaveListToFile(const TLineList &list, const QString &fileName, bool *replaced)
{
    return SaveBytesToFile(list.ToBytes(), fileName, replaced);
}

bool TKAVDataBase::SaveBytesToFile(QByteArray bytes, const QString &fileName, bool *replaced)
{
    if (Settings().UseEncryption) {
        QByteArray encrypted;
        CryptStream(bytes, encrypted, kCryptEncrypt);
        bytes = std::move(encrypted); // the plain copy goes at once
    }
    return WriteStoredBytes(bytes, fileName, replaced);
}

bool TKAVDataBase::WriteStoredBytes(const QByteArray &bytes, const QString &fileName, bool *replaced)
{
    if (replaced)
        *replaced = false;
    FileStore::TWriteReport report;
    const bool written = !fileName.isEmpty() && FileStore::WriteWholeFile(fileName, bytes, &report);
    if (replaced)
        *replaced = report.Replaced;
    if (!written) {
        debug(QStringLiteral("Write <%1> failed: %2").arg(fileName, report.Reason));
        ReportError(fileMessage(rszErrorWriteFile, fileName));
        return false;
    }
    return true;
}

bool TKAVDataBase::LoadListFromFile(TLineList &list, const QString &fileName, QString *error)
{
    QByteArray bytes;
    const FileStore::TReadStatus status =
        fileName.isEmpty() ? FileStore::TReadStatus::Unreadable : FileStore::ReadFile(fileName, bytes);
    if (status != FileStore::TReadStatus::Ok) {
        list.Clear();
        if (error)
            *error = FileStore::ReadErrorText(status, fileName);
        return false;
    }
    QByteArray plain;
    CryptStream(bytes, plain, kCryptDecrypt);
    bytes = QByteArray(); // the stored form is not needed while the lines are built
    list.LoadFromBytes(plain);
    return true;
}

TLineList TKAVDataBase::BuildIndexList(const TLineList &header, const TLineList &orgNames, const TLineList &files)
{
    TLineList index;
    index.Lines.reserve(header.Count() + 2 * files.Count());
    index.Lines += header.Lines;
    for (int i = 0; i < files.Count(); ++i) {
        index.Add(files[i]);
        index.Add(orgNames.Lines.value(i));
    }
    return index;
}

bool TKAVDataBase::ParseIndexList(const TLineList &index, TLineList &header, TLineList &orgNames, TLineList &files)
{
    header.Clear();
    orgNames.Clear();
    files.Clear();
    const TIndexShape shape = IndexShape(index);
    if (index.Count() < 2 || (shape != TIndexShape::Current && shape != TIndexShape::Legacy))
        return false;
    int n = index.Count();
    if (shape == TIndexShape::Current) {
        // Lines 1 to 3 are kept exactly as read.
        header.Lines = index.Lines.mid(0, 3);
        while (header.Count() < 3)
            header.Add(QString());
        files.Lines.reserve((n - 3) / 2 + 1);
        orgNames.Lines.reserve((n - 3) / 2 + 1);
        for (int line = 3; line < n; line += 2) {
            files.Add(index[line]);
            orgNames.Add(line + 1 < n ? index[line + 1] : QString());
        }
    } else {
        header.Lines = QStringList{kIndexMagic, index[0], index[1]};
        while (n > 2 && index[n - 1].isEmpty())
            --n;
        const bool trace = DebugChannel(TDebugModule::Database).Active();
        files.Lines.reserve(n - 2);
        orgNames.Lines.reserve(n - 2);
        for (int line = 2; line < n; ++line) {
            files.Add(index[line]);
            orgNames.Add(QString());
            if (trace)
                debug(index[line]);
        }
    }
    return true;
}

bool TKAVDataBase::KeepLegacyImage()
{
    // An existing copy is never replaced: it may be the only image of an
    // older index (restored from a backup and converted once before). The
    // same bytes kept already need no second copy; other bytes go to the
    // first free numbered name.
    const QString base = FFPI.strCompleteFN + QStringLiteral(".legacy");
    constexpr int kMaxCopies = 100;
    for (int n = 1; n <= kMaxCopies; ++n) {
        const QString target = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        const QFileInfo info(target);
        if (info.exists() || info.isSymLink()) {
            QByteArray kept;
            if (info.isFile() && !info.isSymLink() && FileStore::ReadWholeFile(target, kept) && kept == FLegacyImage)
                return true;
            continue;
        }
        if (!FileStore::WriteWholeFile(target, FLegacyImage)) {
            ReportError(fileMessage(rszErrorWriteFile, target));
            return false;
        }
        debug(QStringLiteral("SaveIndex - Legacy index kept as <%1>").arg(target));
        return true;
    }
    ReportError(fileMessage(rszErrorWriteFile, base));
    return false;
}

bool TKAVDataBase::OpenDB(const QString &AFN, TOpenMode mode)
{
    const QScopedValueRollback opening(FOpening, true);
    Clear();
    FOpenError.clear();
    FDBHeader.Clear();
    FDBRecordFiles.Clear();
    FDBRecordOrgNames.Clear();
    FFPI.strOrgFN = AFN;
    if (!SplitFileName(FFPI) || FFPI.strPath.isEmpty() || FFPI.strName.isEmpty()) {
        Clear();
        return false;
    }
    // The places come from the path opened, never from inside the index.
    const QString indexPath = FFPI.strCompleteFN;
    const QString recordFolder = FFPI.strSubDir;
    const QFileInfo indexInfo(indexPath);
    if (!indexInfo.exists() && !indexInfo.isSymLink()) {
        if (mode != TOpenMode::Create) {
            debug(QStringLiteral("OpenDB - File not exist <%1>").arg(indexPath));
            return FailOpen(fileMessage(rszErrorReadFile, indexPath));
        }
        if (!QFileInfo(FFPI.strDir).isDir()) {
            debug(QStringLiteral("OpenDB - Directory not exist <%1>").arg(FFPI.strDir));
            if (!QDir().mkpath(FFPI.strDir)) {
                debug(QStringLiteral("OpenDB - Directory not forced <%1>").arg(FFPI.strDir));
                return FailOpen(folderError(FFPI.strDir));
            }
        }
        debug(QStringLiteral("OpenDB - File not exist <%1> - Create").arg(indexPath));
        if (!SaveListToFile(TLineList(QStringList{kIndexMagic, indexPath, recordFolder}), indexPath))
            return FailOpen(fileMessage(rszErrorWriteFile, indexPath));
    }

    QByteArray stored;
    const FileStore::TReadStatus read = FileStore::ReadFile(indexPath, stored);
    if (read != FileStore::TReadStatus::Ok)
        return FailOpen(FileStore::ReadErrorText(read, indexPath));
    QByteArray plain;
    CryptStream(stored, plain, kCryptDecrypt);
    const TLineList lines = TLineList::FromBytes(plain);
    // Kept for the first index write of a writing session.
    if (mode != TOpenMode::Read)
        FIndexImage.Seed(std::move(plain), stored);
    plain.clear();
    const int n = lines.Count();
    debug(QStringLiteral("OpenDB - List has %1 lines and %2 entries").arg(n).arg((n - 3) / 2));
    switch (IndexShape(lines)) {
    case TIndexShape::Foreign:
        // A furnace file or any other file: opening it would replace it with
        // an index at the next change.
        debug(QStringLiteral("OpenDB - No index <%1>").arg(indexPath));
        return FailOpen(fileMessage(rszErrorReadFile, indexPath));
    case TIndexShape::Empty:
        // A new database always starts with three lines: a shorter index
        // beside records is damage, and opening it empty would drop every
        // record from the index at the next write.
        if (folderHoldsFiles(recordFolder))
            return FailOpen(fileMessage(rszErrorReadFile, indexPath));
        FDBHeader.Lines = QStringList{kIndexMagic, indexPath, recordFolder};
        break;
    case TIndexShape::Legacy:
        FLegacyImage = stored;
        FLegacyPending = true;
        [[fallthrough]];
    case TIndexShape::Current:
        ParseIndexList(lines, FDBHeader, FDBRecordOrgNames, FDBRecordFiles);
        // Written with the current places by the next change.
        FDBHeader.Lines[1] = indexPath;
        FDBHeader.Lines[2] = recordFolder;
        break;
    }
    FActualRecord = -1;

    if (mode != TOpenMode::Read && !QFileInfo(recordFolder).isDir() && !QDir().mkpath(recordFolder)) {
        debug(QStringLiteral("OpenDB - Directory not forced <%1>").arg(recordFolder));
        return FailOpen(folderError(recordFolder));
    }
    return true;
}

bool TKAVDataBase::SaveIndex(bool skipWhenUnchanged, bool *replaced)
{
    if (replaced)
        *replaced = false;
    const bool encrypt = Settings().UseEncryption;
    // Known to match: nothing changed since the last write or check.
    if (skipWhenUnchanged && FIndexOnDisk == (encrypt ? TIndexOnDisk::Encrypted : TIndexOnDisk::Plain))
        return true;
    // Only the records changed since the last write are encoded, and only
    // the cipher blocks from the first changed byte on are encrypted again.
    const QByteArray &plain = FIndexImage.Plain(FDBHeader.Lines, FDBRecordFiles.Lines, FDBRecordOrgNames.Lines);
    const QByteArray &bytes = encrypt ? FIndexImage.Encrypted() : plain;
    if (skipWhenUnchanged) {
        QByteArray onDisk;
        if (FileStore::ReadWholeFile(FFPI.strCompleteFN, onDisk) && onDisk == bytes) {
            FIndexOnDisk = encrypt ? TIndexOnDisk::Encrypted : TIndexOnDisk::Plain;
            FIndexImage.Settled();
            return true;
        }
    }
    // The legacy file is kept before the current format replaces it.
    if (FLegacyPending && !KeepLegacyImage())
        return false;
    const bool saved = WriteStoredBytes(bytes, FFPI.strCompleteFN, replaced);
    if (saved) {
        FLegacyPending = false;
        FLegacyImage.clear();
        FIndexImage.Settled();
    }
    FIndexOnDisk = !saved ? TIndexOnDisk::Unknown : encrypt ? TIndexOnDisk::Encrypted : TIndexOnDisk::Plain;
    return saved;
}

bool TKAVDataBase::RecordBytes(int i, QByteArray &bytes, QString *error) const
{
    bytes.clear();
    if (i < 0 || i >= Count())
        return false;
    const QString path = RecordPath(i);
    QByteArray stored;
    // A name that is no plain file name behaves like a missing record file.
    const FileStore::TReadStatus status =
        path.isEmpty() ? FileStore::TReadStatus::Unreadable : FileStore::ReadFile(path, stored);
    if (status != FileStore::TReadStatus::Ok) {
        if (error)
            *error = FileStore::ReadErrorText(status, FFPI.strSubDir + PathSeparator() + FDBRecordFiles[i]);
        return false;
    }
    CryptStream(stored, bytes, kCryptDecrypt);
    return true;
}

TLineList TKAVDataBase::GetRecord(int AIndex, bool *ok, QString *error)
{
    TLineList list;
    if (ok)
        *ok = true;
    if (AIndex < 0 || AIndex >= Count()) {
        FActualRecord = -1;
        return list;
    }
    FActualRecord = AIndex;
    const QString path = RecordPath(AIndex);
    QString text;
    // A name that is no plain file name behaves like a missing record file.
    if (!LoadListFromFile(list, path, &text)) {
        if (path.isEmpty())
            text = fileMessage(rszErrorReadFile, FFPI.strSubDir + PathSeparator() + FDBRecordFiles[AIndex]);
        debug(text);
        if (ok)
            *ok = false;
        if (error)
            *error = text;
    }
    return list;
}

bool TKAVDataBase::SetRecord(int AIndex, const TLineList &ARecordItem)
{
    if (AIndex < 0 || AIndex >= Count()) {
        FActualRecord = -1;
        return false;
    }
    const QString path = RecordPath(AIndex);
    if (path.isEmpty()) {
        ReportError(fileMessage(rszErrorWriteFile, FFPI.strSubDir + PathSeparator() + FDBRecordFiles[AIndex]));
        return false;
    }
    if (!SaveListToFile(ARecordItem, path))
        return false;
    // The index is unchanged here; it is rewritten only when the file on disk
    // differs (another format, encryption switched, stale places in lines 2 and 3).
    if (!SaveIndex(true))
        return false;
    FActualRecord = AIndex;
    return true;
}

int TKAVDataBase::Add(const TLineList &ARecord, const QString &AFN)
{
    if (!IsOpen())
        return -1;
    return AddRecordBytes(ARecord.ToBytes(), AFN);
}

int TKAVDataBase::AddRecordBytes(QByteArray ARecordBytes, const QString &AFN)
{
    if (!IsOpen())
        return -1;
    // Names encode the time to the second plus random letters; one taken by
    // a file or an index entry is drawn again.
    // The set of names in the index is built once per session, so the check
    // does not walk the whole index on every add.
    if (!FRecordFileSetValid) {
        FRecordFileSet = QSet<QString>(FDBRecordFiles.Lines.cbegin(), FDBRecordFiles.Lines.cend());
        FRecordFileSetValid = true;
    }
    const QString name = FNameSource([this](const QString &candidate) {
        return FRecordFileSet.contains(candidate)
            || QFileInfo::exists(FFPI.strSubDir + PathSeparator() + candidate);
    });
    const QString path = FFPI.strSubDir + PathSeparator() + name;
    bool recordReplaced = false;
    if (!SaveBytesToFile(std::move(ARecordBytes), path, &recordReplaced)) {
        // A file that arrived before its folder sync failed is named nowhere.
        if (recordReplaced)
            QFile::remove(path);
        return -1;
    }
    FDBRecordFiles.Add(name);
    FDBRecordOrgNames.Add(AFN);
    FRecordFileSet.insert(name);
    FIndexImage.MarkChanged(Count() - 1);
    bool indexReplaced = false;
    if (!SaveIndex(false, &indexReplaced)) {
        // Memory forgets the record. Its file goes too unless the new index
        // already reached the disk (only its folder sync failed): the index
        // there names the file, and a named record must stay readable.
        FDBRecordFiles.Lines.removeLast();
        FDBRecordOrgNames.Lines.removeLast();
        FRecordFileSet.remove(name);
        if (!indexReplaced)
            QFile::remove(path);
        return -1;
    }
    FActualRecord = Count() - 1;
    return FActualRecord;
}

bool TKAVDataBase::Delete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return false;
    const QString path = RecordPath(AIndex);
    const QString file = FDBRecordFiles.Lines.takeAt(AIndex);
    const QString orgName = FDBRecordOrgNames.Lines.takeAt(AIndex);
    FIndexImage.MarkChanged(AIndex);
    // A damaged index may name a file twice; the set is built again.
    FRecordFileSetValid = false;
    // The index goes first: a cut-off delete leaves the record readable
    // rather than an index entry without its file. Whatever happened to the
    // index, a failed write keeps the file, so no index on disk names a
    // missing record.
    if (!SaveIndex()) {
        FDBRecordFiles.Lines.insert(AIndex, file);
        FDBRecordOrgNames.Lines.insert(AIndex, orgName);
        return false;
    }
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path); // a failed deletion only leaves an unreferenced file
    FActualRecord = AIndex;
    if (FActualRecord >= Count())
        --FActualRecord;
    return true;
}

namespace {

// The whole lines of the plain beginning of a longer file, decoded as the
// complete file would be: the byte-order mark must be complete to tell the
// encoding, and the text is cut after its last line break, so that neither a
// character cut in two nor a half line reaches the list. False while the
// prefix is too short to tell the encoding.
bool wholeLinesOfPrefix(QByteArrayView plain, TLineList &list)
{
    static const QByteArray marks[] = {QByteArray("\xEF\xBB\xBF", 3), QByteArray("\xFF\xFE", 2),
                                       QByteArray("\xFE\xFF", 2)};
    for (const QByteArray &mark : marks)
        if (plain.size() < mark.size() && QByteArrayView(mark).startsWith(plain))
            return false;
    qsizetype unit = 1;
    qsizetype bomSize = 0;
    bool bigEndian = false;
    if (plain.startsWith(marks[0])) {
        bomSize = 3;
    } else if (plain.startsWith(marks[1]) || plain.startsWith(marks[2])) {
        unit = 2;
        bomSize = 2;
        bigEndian = plain.startsWith(marks[2]);
    }
    // CR and LF never occur inside a UTF-8 sequence or a UTF-16 surrogate
    // pair, so the last of them ends the last whole line.
    qsizetype end = -1;
    for (qsizetype at = bomSize; at + unit <= plain.size(); at += unit) {
        const unsigned char low = static_cast<unsigned char>(plain[at + (unit == 2 && bigEndian ? 1 : 0)]);
        const bool highZero = unit == 1 || plain[at + (bigEndian ? 0 : 1)] == 0;
        if (highZero && (low == '\r' || low == '\n'))
            end = at + unit;
    }
    list.LoadFromBytes(plain.first(end < 0 ? bomSize : end));
    return true;
}

} // namespace

TLineList TKAVDataBase::GetRecordHeader(int AIndex, const THeaderComplete &AHeaderComplete, bool *ok,
                                        QString *error, qsizetype AFirstPrefix, qsizetype *AUsedPrefix) const
{
    TLineList list;
    if (ok)
        *ok = true;
    if (AIndex < 0 || AIndex >= Count())
        return list;
    const QString path = RecordPath(AIndex);
    QFile file(path);
    // A name that is no plain file name behaves like a missing record file.
    // Unbuffered: a header needs a few hundred bytes, not a buffer's worth.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QString text = fileMessage(rszErrorReadFile, FFPI.strSubDir + PathSeparator() + FDBRecordFiles[AIndex]);
        debug(text);
        if (ok)
            *ok = false;
        if (error)
            *error = text;
        return list;
    }
    const auto markerSize = static_cast<qsizetype>(kCryptMarker.size());
    // The file is read ahead a little, but decrypted and looked at only as
    // far as needed: the cipher is the dearest part of a header read.
    constexpr qsizetype kReadAhead = 1024;
    QByteArray stored;
    QByteArray plain;
    bool atEnd = false;
    // Small steps while the prefix is short (every block costs), larger ones
    // for headers with long remarks.
    for (qsizetype want = std::max<qsizetype>(AFirstPrefix, 1);; want += want < 1024 ? 32 : want / 2) {
        if (stored.size() < want && !atEnd) {
            // A short read is the end of the file.
            const qsizetype asked = std::max(want, stored.size() + kReadAhead) - stored.size();
            const QByteArray more = file.read(asked);
            if (file.error() != QFileDevice::NoError) {
                const QString text = fileMessage(rszErrorReadFile, path);
                debug(text);
                if (ok)
                    *ok = false;
                if (error)
                    *error = text;
                return TLineList();
            }
            stored += more;
            atEnd = more.size() < asked;
        }
        if (stored.size() <= want && atEnd) {
            // The prefix reached the end: the file's last bytes decrypt by
            // the rule for a final partial block, so read it as a whole.
            CryptStream(stored, plain, kCryptDecrypt);
            list.LoadFromBytes(plain);
            if (AUsedPrefix)
                *AUsedPrefix = stored.size();
            return list;
        }
        const QByteArrayView prefix = QByteArrayView(stored).first(want);
        if (prefix.size() < markerSize)
            continue;
        if (IsEncrypted(prefix))
            DecryptPrefix(prefix, plain, true);
        else
            plain = prefix.toByteArray();
        if (wholeLinesOfPrefix(plain, list) && AHeaderComplete(list.Lines)) {
            if (AUsedPrefix)
                *AUsedPrefix = want;
            return list;
        }
    }
}
