#pragma once
// The index file's bytes, kept between writes so that a change costs what it
// changes rather than what the database holds. The plain image is the text of
// the header lines followed by a (file name, source name) pair per record,
// every line ending in CR LF, exactly as TLineList::ToBytes() writes it:
// Windows-1252, or UTF-8 with a byte-order mark once any line cannot be
// written in Windows-1252 (then every byte moves, and the image is built
// again). The encrypted image is the plain one as CryptStream encrypts it;
// only the cipher blocks from the first changed byte on are computed again.
//
// The owner tells the image which records changed (MarkChanged) before it
// asks for the bytes; records before the first one marked are trusted to be
// the ones the image was built from. Marks stay until Settled(), so a failed
// write followed by a rollback of the lists is still redone correctly.

#include <QByteArray>
#include <QStringList>
#include <climits>
#include <vector>

class TIndexImage {
public:
    // Forgets the image; the next Plain() builds it whole.
    void Reset();
    // The index as read when the database was opened: its plain bytes and
    // its bytes as stored. The first build of the image keeps the stored
    // cipher blocks before the first byte it changes, so the first write of
    // a session does not encrypt the whole index again.
    void Seed(QByteArray plainAsRead, QByteArray storedAsRead);
    // Records from `first` on differ from the ones the image was built from
    // (added, deleted or moved).
    void MarkChanged(int first)
    {
        if (first < FChangedFrom)
            FChangedFrom = first < 0 ? 0 : first;
    }
    // The image was written: nothing is marked changed any more.
    void Settled() { FChangedFrom = INT_MAX; }

    // The plain bytes of the index for these lists (files and orgNames of
    // equal length).
    const QByteArray &Plain(const QStringList &header, const QStringList &files, const QStringList &orgNames);
    // The encrypted form of the bytes the last Plain() returned.
    const QByteArray &Encrypted();

private:
    void Rebuild(const QStringList &header, bool utf8);
    // Encodes the records from `first` on; false when one of them cannot be
    // written in Windows-1252 while the image is in Windows-1252.
    bool AppendRecords(const QStringList &files, const QStringList &orgNames, int first);
    bool AppendLine(const QString &line, bool &foreign);

    bool FValid = false;
    bool FUtf8 = false;
    bool FHeaderForcesUtf8 = false;
    QStringList FHeader;
    QByteArray FPlain;
    // Byte offset of each record's first line in FPlain.
    std::vector<qsizetype> FRecordStart;
    // FForeignBefore[i]: how many of records 0..i-1 hold a line outside
    // Windows-1252 (size: records + 1).
    std::vector<int> FForeignBefore{0};
    int FChangedFrom = INT_MAX;
    QByteArray FCipher;
    // Leading bytes of FPlain that FCipher encrypts as they are now.
    qsizetype FCipherAgrees = 0;
    QByteArray FSeedPlain;
    QByteArray FSeedStored;
};
