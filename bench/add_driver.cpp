// kavisto-add-driver FOLDER RECORDS ADDS ENCRYPT
// Writes a database of RECORDS records into FOLDER, opens it and adds ADDS
// 3,600-point records (ENCRYPT 1: encrypted, 0: plain). Made to be counted
// by an instruction counter around TKAVDataBase::Add, e.g.
//   valgrind --tool=callgrind --toggle-collect='TKAVDataBase::Add(*'
//     kavisto-add-driver /tmp/x 20000 5 1
// where a count that grows with RECORDS shows a cost that grows with the
// database.
#include "BenchSupport.h"
#include "core/LineList.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: kavisto-add-driver FOLDER RECORDS ADDS ENCRYPT\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int records = QByteArray(argv[2]).toInt();
    const int adds = QByteArray(argv[3]).toInt();
    const bool encrypt = QByteArray(argv[4]).toInt() != 0;
    const TLineList &record = BenchRecord3600();
    TKAVDataBase db(nullptr, encrypt);
    if (!db.OpenDB(MakeBenchIndex(folder, records, encrypt), TKAVDataBase::TOpenMode::Create)) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    for (int i = 0; i < adds; ++i)
        if (db.Add(record, QStringLiteral("Brand.dat")) < 0) {
            std::fprintf(stderr, "add failed\n");
            return 1;
        }
    std::printf("%d records\n", db.Count());
    return 0;
}
