// The index written after every change must be the very bytes a whole
// encoding and encryption of the lists gives, although a write redoes only
// what changed: after adds, deletes at the start, middle and end, a source
// name outside Windows-1252 (every byte moves to UTF-8), encryption switched
// between writes, reopening, and index writes cut off part way.
#include "TestSupport.h"
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "database/IndexShape.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kForeignName = QStringLiteral("Zirkon \u0394T.dat");

// What a whole write of the lists gives.
QByteArray wholeImage(const TKAVDataBase &db)
{
    TLineList header(QStringList{kIndexMagic, db.IndexPath(), db.RecordFolder()});
    TLineList files, orgNames;
    for (int i = 0; i < db.Count(); ++i) {
        files.Add(db.RecordFile(i));
        orgNames.Add(db.RecordOrgName(i));
    }
    QByteArray bytes = TKAVDataBase::BuildIndexList(header, orgNames, files).ToBytes();
    if (Settings().UseEncryption) {
        QByteArray encrypted;
        CryptStream(bytes, encrypted, kCryptEncrypt);
        bytes = encrypted;
    }
    return bytes;
}

} // namespace

class TestIndexImage : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FTemp;
    bool FWasEncrypting = true;
    int FAdded = 0;

    QString FName = QStringLiteral("Lab");
    QString indexPath() const { return FTemp->path() + "/" + FName + ".dat"; }

    // Source names of varying length, so the tail of the cipher text moves.
    QString nextName()
    {
        ++FAdded;
        return QStringLiteral("Brand_%1%2.dat").arg(FAdded).arg(QString(FAdded % 9, u'x'));
    }

    // Runs one step and tells what it did to the index file.
    enum class TWrote { Nothing, Written, Cut };
    TWrote run(TKAVDataBase &db, QString op)
    {
        const bool cut = op.startsWith(u'x');
        if (cut)
            op.remove(0, 1);
        if (op == "e+" || op == "e-") {
            Settings().UseEncryption = op == "e+";
            return TWrote::Nothing;
        }
        if (op == "r" || op == "m") {
            db.Clear();
            if (op == "m") {
                // Moved: the places in lines 2 and 3 change at the next write.
                const QString moved = FName + "x";
                [&] {
                    QVERIFY(QDir(FTemp->path()).rename(FName, moved));
                    QVERIFY(QDir(FTemp->path()).rename(FName + ".dat", moved + ".dat"));
                }();
                FName = moved;
            }
            [&] { QVERIFY(db.OpenDB(indexPath(), TKAVDataBase::TOpenMode::Write)); }();
            return TWrote::Nothing;
        }
        if (op == "s") {
            [&] { QVERIFY(db.SetRecord(0, TLineList(QStringList{"rewritten"}))); }();
            return TWrote::Written;
        }
        const int before = db.Count();
        if (op == "a" || op == "u") {
            // The record file is write 0, the index write 1.
            if (cut)
                FileStore::CutWrite(1, 5);
            const int added = db.Add(TLineList(QStringList{"record"}), op == "u" ? kForeignName : nextName());
            [&] { QCOMPARE(added, cut ? -1 : before); }();
        } else {
            int at = op == "ds" ? 0 : op == "dm" ? before / 2 : before - 1;
            if (op == "du")
                for (at = 0; at < before && db.RecordOrgName(at) != kForeignName;)
                    ++at;
            if (cut)
                FileStore::CutWrite(0, 5); // the index is the first write of a delete
            [&] { QCOMPARE(db.Delete(at), !cut); }();
        }
        [&] {
            QCOMPARE(FileStore::CutWriteHappened(), cut);
            QCOMPARE(db.Count(), cut ? before : before + (op.startsWith(u'd') ? -1 : 1));
        }();
        FileStore::CancelCutWrite();
        return cut ? TWrote::Cut : TWrote::Written;
    }

private slots:
    void initTestCase() { TestSupport::UsePrivateSettings(); }
    void init()
    {
        FTemp = std::make_unique<QTemporaryDir>();
        QVERIFY(FTemp->isValid());
        FWasEncrypting = Settings().UseEncryption;
        FAdded = 0;
        FName = QStringLiteral("Lab");
        FileStore::CancelCutWrite();
    }
    void cleanup()
    {
        FileStore::CancelCutWrite();
        Settings().UseEncryption = FWasEncrypting;
        FTemp.reset();
    }

    void everyWriteEqualsWholeImage_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("utf8AtEnd");
        // a: add, u: add with a source name outside Windows-1252, ds/dm/de:
        // delete at start/middle/end, du: delete the record named so, s: a
        // record rewritten (index written only when it differs), e+/e-:
        // encryption on/off, r: reopen, m: move the database and reopen it; x before a step cuts its index write.
        QTest::newRow("adds") << true << "a a a a a a a a a a a" << false;
        QTest::newRow("adds plain") << false << "a a a a a a a a a" << false;
        QTest::newRow("deletes at start, middle, end") << true << "a a a a a a a a ds dm de a dm" << false;
        QTest::newRow("deletes plain") << false << "a a a a a a ds dm de a" << false;
        QTest::newRow("down to empty and up") << true << "a a ds ds a" << false;
        QTest::newRow("switch to utf-8 and back") << true << "a a a u a a du a" << false;
        QTest::newRow("utf-8, deletes before and after it") << true << "a a u a a ds de a" << true;
        QTest::newRow("utf-8 plain") << false << "a a u a de a" << true;
        QTest::newRow("encryption off and on") << true << "a a a e- a a e+ a dm e- s e+ s" << false;
        QTest::newRow("reopen") << true << "a a a r a dm r de a" << false;
        QTest::newRow("reopen after encryption switched") << false << "a a e+ r a r e- a r e+ a" << false;
        QTest::newRow("moved") << true << "a a a m a m dm" << false;
        QTest::newRow("reopen in utf-8") << true << "a u a r a du a" << false;
        QTest::newRow("cut adds") << true << "a a xa a xa dm a" << false;
        QTest::newRow("cut adds plain") << false << "a a xa a xa a" << false;
        QTest::newRow("cut deletes") << true << "a a a a xds a xdm dm xde a" << false;
        QTest::newRow("cut switch to utf-8") << true << "a a xu a u a" << true;
        QTest::newRow("cut switch back") << true << "a u a xdu a du a" << false;
        QTest::newRow("cut after encryption switched") << true << "a a e- xa a e+ xdm a" << false;
    }
    void everyWriteEqualsWholeImage()
    {
        QFETCH(bool, encrypt);
        QFETCH(QString, steps);
        QFETCH(bool, utf8AtEnd);
        Settings().UseEncryption = encrypt;
        TKAVDataBase db;
        QVERIFY(db.OpenDB(indexPath(), TKAVDataBase::TOpenMode::Create));
        for (const QString &op : steps.split(u' ')) {
            const QByteArray before = TestSupport::ReadFile(indexPath());
            const TWrote wrote = run(db, op);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable("at step " + op));
            // A cut write leaves the old index; a whole one is the lists' image.
            const QByteArray expected = wrote == TWrote::Cut ? before : wholeImage(db);
            if (wrote != TWrote::Nothing)
                QVERIFY2(TestSupport::ReadFile(indexPath()) == expected, qPrintable("after step " + op));
        }
        QByteArray plain;
        CryptStream(TestSupport::ReadFile(indexPath()), plain, kCryptDecrypt);
        QCOMPARE(plain.startsWith("\xEF\xBB\xBF"), utf8AtEnd);
        // And it reads back as what the database holds.
        TKAVDataBase again;
        QVERIFY(again.OpenDB(indexPath(), TKAVDataBase::TOpenMode::Read));
        QCOMPARE(again.Count(), db.Count());
        for (int i = 0; i < db.Count(); ++i) {
            QCOMPARE(again.RecordFile(i), db.RecordFile(i));
            QCOMPARE(again.RecordOrgName(i), db.RecordOrgName(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestIndexImage)
#include "test_index_image.moc"
