#include "FileStore.h"

#include "ResourceStrings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TCut {
    int skip = -1; // -1: no cut pending
    qint64 bytes = 0;
    bool happened = false;
};

TCut &cut()
{
    static TCut state;
    return state;
}

// The lock file's refresh writes from its own thread; the seam is shared.
std::mutex &cutMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Whether this write is the one to cut off; counts the writes down.
bool takeCut(qint64 &bytes)
{
    std::lock_guard guard(cutMutex());
    TCut &c = cut();
    if (c.skip == 0) {
        c.skip = -1;
        c.happened = true;
        bytes = c.bytes;
        return true;
    }
    if (c.skip > 0)
        --c.skip;
    return false;
}

QString systemWords(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// Closes the descriptor when the scope ends unless it was closed on purpose.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int get() const { return FFd; }
    // close(2) reports the last deferred write errors of some file systems.
    bool close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

// Removes the temporary file unless the rename consumed it.
class TTemporaryName {
public:
    explicit TTemporaryName(QByteArray name) : FName(std::move(name)) {}
    ~TTemporaryName()
    {
        if (!FName.isEmpty())
            ::unlink(FName.constData());
    }
    TTemporaryName(const TTemporaryName &) = delete;
    TTemporaryName &operator=(const TTemporaryName &) = delete;
    const char *get() const { return FName.constData(); }
    void release() { FName.clear(); }

private:
    QByteArray FName;
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The mode a newly created file gets, as open(2) would give it. The process
// never changes its umask, so it is read once.
mode_t readNewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    mode_t mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = static_cast<mode_t>(value);
                break;
            }
        }
    }
    return 0666 & ~mask;
}

mode_t newFileMode()
{
    static const mode_t mode = readNewFileMode();
    return mode;
}

// Makes the rename in the folder durable.
bool syncFolder(const QByteArray &folder, QString &reason)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = systemWords("open folder");
        return false;
    }
    TDescriptor dir(fd);
    if (::fsync(dir.get()) != 0) {
        reason = systemWords("sync folder");
        return false;
    }
    if (!dir.close()) {
        reason = systemWords("close folder");
        return false;
    }
    return true;
}

// A file to be read must be a regular one of at most the size limit.
FileStore::TReadStatus judgeForReading(const struct stat &info, QString &why)
{
    if (!S_ISREG(info.st_mode)) {
        why = QStringLiteral("no regular file");
        return FileStore::TReadStatus::NotRegularFile;
    }
    if (info.st_size > FileStore::kMaxFileSize) {
        why = QStringLiteral("larger than %1 bytes").arg(FileStore::kMaxFileSize);
        return FileStore::TReadStatus::TooLarge;
    }
    return FileStore::TReadStatus::Ok;
}

} // namespace

namespace FileStore {

TReadStatus ReadFile(const QString &path, QByteArray &bytes, QString *reason)
{
    bytes.clear();
    QString ignored;
    QString &why = reason ? *reason : ignored;
    why.clear();
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (native.isEmpty() || ::lstat(native.constData(), &info) != 0) {
        why = systemWords("stat");
        return TReadStatus::Unreadable;
    }
    if (const TReadStatus status = judgeForReading(info, why); status != TReadStatus::Ok)
        return status;
    // Between the look and the open another file may take the name: refuse a
    // link, never block on a FIFO, and look again at what was opened.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const bool link = errno == ELOOP;
        why = systemWords("open");
        return link ? TReadStatus::NotRegularFile : TReadStatus::Unreadable;
    }
    TDescriptor file(fd);
    if (::fstat(file.get(), &info) != 0) {
        why = systemWords("stat");
        return TReadStatus::Unreadable;
    }
    if (const TReadStatus status = judgeForReading(info, why); status != TReadStatus::Ok)
        return status;
    // One buffer of the size seen; a file that grows meanwhile is read on
    // until the limit, never beyond it.
    QByteArray buffer(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == buffer.size()) {
            if (buffer.size() > kMaxFileSize) {
                why = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
                return TReadStatus::TooLarge;
            }
            const qint64 grown = std::min<qint64>(kMaxFileSize + 1, std::max<qint64>(buffer.size() * 2, 4096));
            buffer.resize(static_cast<qsizetype>(grown));
        }
        const ssize_t n = ::read(file.get(), buffer.data() + filled, static_cast<size_t>(buffer.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = systemWords("read");
            return TReadStatus::Unreadable;
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > kMaxFileSize) {
        why = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
        return TReadStatus::TooLarge;
    }
    buffer.truncate(static_cast<qsizetype>(filled));
    bytes = std::move(buffer);
    return TReadStatus::Ok;
}

bool ReadWholeFile(const QString &path, QByteArray &bytes)
{
    return ReadFile(path, bytes) == TReadStatus::Ok;
}

QString ReadErrorText(TReadStatus status, const QString &shownPath)
{
    return FormatResString(status == TReadStatus::TooLarge ? rszErrorFileTooLarge : rszErrorReadFile, shownPath);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, TWriteReport *report)
{
    TWriteReport ignored;
    TWriteReport &r = report ? *report : ignored;
    r = TWriteReport{};
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()) {
        r.Reason = QStringLiteral("no file name");
        return false;
    }
    struct stat info;
    mode_t mode;
    if (::lstat(native.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            r.Reason = QStringLiteral("no regular file");
            return false;
        }
        mode = info.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = newFileMode();
    } else {
        r.Reason = systemWords("stat");
        return false;
    }

    QByteArray pattern = native + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        r.Reason = systemWords("create temporary file");
        return false;
    }
    TTemporaryName temporary(pattern);
    TDescriptor file(fd);
    // mkostemp creates the file private; the target keeps its own mode.
    ::fchmod(file.get(), mode);

    if (qint64 cutAt = 0; takeCut(cutAt)) {
        // Die in the middle of the write: some bytes in the temporary file,
        // no rename.
        writeAll(file.get(), bytes.constData(), std::min<qint64>(cutAt, bytes.size()));
        r.Reason = QStringLiteral("cut off");
        return false;
    }

    if (!writeAll(file.get(), bytes.constData(), bytes.size())) {
        r.Reason = systemWords("write");
        return false;
    }
    if (::fsync(file.get()) != 0) {
        r.Reason = systemWords("sync");
        return false;
    }
    if (!file.close()) {
        r.Reason = systemWords("close");
        return false;
    }
    if (::rename(temporary.get(), native.constData()) != 0) {
        r.Reason = systemWords("rename");
        return false;
    }
    temporary.release();
    r.Replaced = true;
    return syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()), r.Reason);
}

void CutWrite(int skip, qint64 bytes)
{
    std::lock_guard guard(cutMutex());
    cut() = TCut{skip, bytes, false};
}

void CancelCutWrite()
{
    std::lock_guard guard(cutMutex());
    cut() = TCut{};
}

bool CutWriteHappened()
{
    std::lock_guard guard(cutMutex());
    return cut().happened;
}

} // namespace FileStore
