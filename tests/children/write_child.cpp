// kavisto-write-child OP DB [--plain] [FILE]: opens the database DB and does
// one write operation on it (see WriteChildRecords.h), encrypted unless
// --plain; "import" imports the furnace file FILE, the last argument.
// Exit 0: the operation reported success; 1: it reported failure; 2: the
// database did not open or the arguments were wrong. The tests run it with a
// failing call injected, a file-size limit or the like.
#include "WriteChildRecords.h"
#include "core/ErrorSink.h"
#include "database/Database.h"
#include "import/FileImport.h"
#include "settings/IniFile.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

struct TStderrSink : TErrorSink {
    void ShowError(const QString &text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    Settings().UseEncryption = !args.contains(QStringLiteral("--plain"));
    TStderrSink sink;
    TKAVDataBase db(&sink);
    if (!db.OpenDB(args[1], TKAVDataBase::TOpenMode::Create))
        return 2;
    const QString op = args[0];
    bool ok = false;
    if (op == QLatin1String("add"))
        ok = db.Add(TestSupport::WriteChildRecord(TestSupport::kChildAdded), QStringLiteral("added.dat")) >= 0;
    else if (op == QLatin1String("set"))
        ok = db.SetRecord(TestSupport::kChildTarget, TestSupport::WriteChildRecord(TestSupport::kChildReplacement));
    else if (op == QLatin1String("delete"))
        ok = db.Delete(TestSupport::kChildTarget);
    else if (op == QLatin1String("import") && args.size() > 2)
        ok = ImportProcessDataFile(db, args.last()).Outcome == TImportOutcome::Added;
    else
        return 2;
    return ok ? 0 : 1;
}
