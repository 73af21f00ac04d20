/*
 * Keeps one SQLite cache file per database, opened under a connection name of its own. The
 * constructor keeps an existing file only if it passes an integrity check and its meta table
 * matches the format, the absolute index path and the threshold text. Otherwise it deletes the
 * file and its journal and creates empty tables. Load reads the rows back, dropping any row whose
 * column types differ from what Store writes. Store deletes and upserts rows in one transaction.
 */
#include "StatsCache.h"

#include "database/DatabaseCachePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <cmath>

namespace {

// Changes whenever a row's meaning changes, so older files are rebuilt.
const QString kFormat = QStringLiteral("kavisto-stats-cache 1");

// Qt SQL binds a null text as NULL; the rows keep empty texts as texts.
QString notNull(const QString &AText)
{
    // Gives an empty, non-null text for a null one, so the column gets '' instead of NULL and
    // Load's text check accepts it.
    return AText.isNull() ? QString::fromLatin1("") : AText;
}

QString thresholdText(const TAnalysisThresholds &AThresholds)
{
    // Seventeen significant digits with 'g' reproduce a double exactly, so 0.1 always becomes
    // "0.10000000000000001". Any change in a threshold changes the text, and isUsable then rejects
    // the file.
    return QStringLiteral("%1 %2 %3")
        .arg(AThresholds.HoldDeviation, 0, 'g', 17)
        .arg(AThresholds.SlowRampPercent, 0, 'g', 17)
        .arg(AThresholds.VacuumShortfall, 0, 'g', 17);
}

bool isText(const QVariant &AValue)
{
    // A number or blob stored in a text column fails here, and Load skips that row.
    return AValue.typeId() == QMetaType::QString;
}

} // namespace

QString TStatsCache::CachePath(const QString &AIndexPath, const QString &AFolder)
{
    return DatabaseCachePath(AIndexPath, QStringLiteral("stats"), QStringLiteral(".sqlite"), AFolder);
}

TStatsCache::TStatsCache(const QString &AIndexPath, const TAnalysisThresholds &AThresholds, const QString &AFolder)
    : FPath(CachePath(AIndexPath, AFolder)),
      FIndexPath(QFileInfo(AIndexPath).absoluteFilePath()),
      FThresholdText(thresholdText(AThresholds)),
      FConnection(QStringLiteral("kavisto-stats-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // Without the cache folder nothing can be opened: FOpen stays false and the run goes on
    // without a cache.
    if (!QDir().mkpath(QFileInfo(FPath).absolutePath()))
        return;
    const bool existed = QFileInfo::exists(FPath);
    if (existed && openFile() && isUsable()) {
        FOpen = true;
        return;
    }
    // Removes the connection, so openFile can add one under the same name again.
    close();
    if (existed) {
        FDiscarded = true;
        QFile::remove(FPath);
        QFile::remove(FPath + QStringLiteral("-journal"));
    }
    // If creating fails, the connection is released so that nothing stays registered while FOpen
    // is false.
    FOpen = openFile() && create();
    if (!FOpen)
        close();
}

TStatsCache::~TStatsCache()
{
    close();
}

bool TStatsCache::openFile()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
    db.setDatabaseName(FPath);
    return db.open();
}

void TStatsCache::close()
{
    // Runs after failures and again from the destructor, so a connection that was never added or
    // is already removed is skipped.
    if (!QSqlDatabase::contains(FConnection))
        return;
    {
        // The handle lives in its own block so it is gone before removeDatabase; Qt warns when a
        // connection is removed while still in use.
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
}

bool TStatsCache::isUsable()
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    QSqlQuery query(db);
    // A damaged file or one that is no SQLite file at all fails here.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QStringLiteral("ok"))
        return false;
    // A file without a meta table fails this query and counts as unusable.
    if (!query.exec(QStringLiteral("SELECT key, value FROM meta")))
        return false;
    QHash<QString, QString> meta;
    while (query.next())
        meta.insert(query.value(0).toString(), query.value(1).toString());
    // A file copied from another database, or made with other thresholds or an older format, is
    // rejected here and rebuilt.
    if (meta.value(QStringLiteral("format")) != kFormat || meta.value(QStringLiteral("index")) != FIndexPath
        || meta.value(QStringLiteral("thresholds")) != FThresholdText)
        return false;
    // LIMIT 0 returns nothing but still fails when the rows table or any named column is missing,
    // which checks the schema cheaply.
    return query.exec(QStringLiteral("SELECT file, sha256, date_time, furnace, program, material, operator, "
                                     "hold_deviation, ramp_ratio, vacuum_ratio, rms_deviation, warnings "
                                     "FROM rows LIMIT 0"));
}

bool TStatsCache::create()
{
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    QSqlQuery query(db);
    // Both tables and the meta entries are made in one transaction, so a failure rolls back both
    // CREATE statements.
    if (!db.transaction())
        return false;
    const bool made =
        query.exec(QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"))
        && query.exec(QStringLiteral("CREATE TABLE rows (file TEXT PRIMARY KEY, sha256 BLOB NOT NULL, "
                                     "date_time TEXT, furnace TEXT, program TEXT, material TEXT, operator TEXT, "
                                     "hold_deviation REAL, ramp_ratio REAL, vacuum_ratio REAL, rms_deviation REAL, "
                                     "warnings TEXT)"))
        && query.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES (?, ?)"));
    // The one prepared INSERT is reused for the three meta keys; after the first failure the rest
    // are skipped.
    bool filled = made;
    for (const auto &[key, value] : {std::pair{QStringLiteral("format"), kFormat},
                                     std::pair{QStringLiteral("index"), FIndexPath},
                                     std::pair{QStringLiteral("thresholds"), FThresholdText}}) {
        if (!filled)
            break;
        query.addBindValue(key);
        query.addBindValue(value);
        filled = query.exec();
    }
    if (!filled) {
        db.rollback();
        return false;
    }
    return db.commit();
}

QHash<QString, TStatsCachedRow> TStatsCache::Load()
{
    QHash<QString, TStatsCachedRow> rows;
    if (!FOpen)
        return rows;
    QSqlQuery query(QSqlDatabase::database(FConnection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT file, sha256, date_time, furnace, program, material, operator, "
                                   "hold_deviation, ramp_ratio, vacuum_ratio, rms_deviation, warnings FROM rows")))
        return rows;
    while (query.next()) {
        const QVariant file = query.value(0);
        const QVariant sha = query.value(1);
        // Skips a row whose file name is not text or whose hash is not a 32-byte blob, the size of
        // a SHA-256.
        if (!isText(file) || sha.typeId() != QMetaType::QByteArray || sha.toByteArray().size() != 32)
            continue;
        TStatsCachedRow cached;
        cached.Sha256 = sha.toByteArray();
        bool good = true;
        QString *texts[] = {&cached.Row.DateTimeText, &cached.Row.Furnace, &cached.Row.Program,
                            &cached.Row.Material, &cached.Row.Operator};
        // Columns 2 to 6 fill the five text fields in order. good is only ANDed, so one non-text
        // column rejects the row after all five are read.
        for (int i = 0; i < 5; ++i) {
            const QVariant value = query.value(2 + i);
            good = good && isText(value);
            *texts[i] = value.toString();
        }
        for (int i = 0; i < kStatsFigureCount; ++i) {
            const QVariant value = query.value(7 + i);
            // A NULL figure leaves the row's default in place, mirroring Store, which writes an
            // unset figure as NULL.
            if (value.isNull())
                continue;
            // Only a real number is a figure; anything else makes the row a miss.
            const double number = value.toDouble();
            good = good && value.typeId() == QMetaType::Double && std::isfinite(number);
            cached.Row.Figures[i] = number;
        }
        const QVariant warnings = query.value(11);
        good = good && isText(warnings);
        if (!good)
            continue;
        const QString warningText = warnings.toString();
        // Store joins warnings with single spaces. An empty text means none, because splitting ""
        // would give one empty warning.
        if (!warningText.isEmpty())
            cached.Row.Warnings = warningText.split(QLatin1Char(' '));
        rows.insert(file.toString(), cached);
    }
    return rows;
}

bool TStatsCache::Store(const std::vector<std::pair<QString, TStatsCachedRow>> &ARows, const QStringList &AGone)
{
    // With nothing to write, an open cache reports success and a closed one reports failure.
    if (!FOpen || (ARows.empty() && AGone.isEmpty()))
        return FOpen;
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    if (!db.transaction())
        return false;
    QSqlQuery remove(db);
    // Deletions run before the upserts in the same transaction, so a file that is both gone and
    // present ends up with its new row.
    bool ok = remove.prepare(QStringLiteral("DELETE FROM rows WHERE file = ?"));
    for (const QString &file : AGone) {
        if (!ok)
            break;
        remove.addBindValue(file);
        ok = remove.exec();
    }
    QSqlQuery insert(db);
    ok = ok
        && insert.prepare(QStringLiteral("INSERT OR REPLACE INTO rows (file, sha256, date_time, furnace, program, "
                                         "material, operator, hold_deviation, ramp_ratio, vacuum_ratio, "
                                         "rms_deviation, warnings) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const auto &[file, cached] : ARows) {
        if (!ok)
            break;
        insert.addBindValue(file);
        insert.addBindValue(cached.Sha256);
        insert.addBindValue(notNull(cached.Row.DateTimeText));
        insert.addBindValue(notNull(cached.Row.Furnace));
        insert.addBindValue(notNull(cached.Row.Program));
        insert.addBindValue(notNull(cached.Row.Material));
        insert.addBindValue(notNull(cached.Row.Operator));
        for (int i = 0; i < kStatsFigureCount; ++i)
            insert.addBindValue(cached.Row.Figures[i] ? QVariant(*cached.Row.Figures[i]) : QVariant(QMetaType::fromType<double>()));
        const QString warnings = cached.Row.Warnings.join(QLatin1Char(' '));
        // notNull keeps an empty warnings list as '', which Load's text check accepts.
        insert.addBindValue(notNull(warnings));
        ok = insert.exec();
    }
    // Any failed prepare or exec rolls the whole transaction back, so the file keeps exactly the
    // rows it had before.
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}
