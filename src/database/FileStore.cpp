#include "FileStore.h"

#include <QFile>
#include <QSaveFile>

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

} // namespace

namespace FileStore {

bool ReadWholeFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    TCut &c = cut();
    if (c.skip == 0) {
        // Die in the middle of the write: some bytes in the temporary file,
        // no rename. The temporary file is dropped like a crash would leave it
        // unreferenced.
        c.skip = -1;
        c.happened = true;
        file.write(bytes.left(c.bytes));
        file.flush();
        return false;
    }
    if (c.skip > 0)
        --c.skip;
    return file.write(bytes) == bytes.size() && file.commit();
}

void CutWrite(int skip, qint64 bytes)
{
    cut() = TCut{skip, bytes, false};
}

void CancelCutWrite()
{
    cut() = TCut{};
}

bool CutWriteHappened()
{
    return cut().happened;
}

} // namespace FileStore
