#include "Startup.h"

#include "About.h"
#include "DBSearch.h"
#include "DbgWin.h"
#include "HTMViewer.h"
#include "KavistoApplication.h"
#include "Language.h"
#include "Main.h"
#include "PDFViewer.h"
#include "RTFViewer.h"
#include "VersionInfo.h"
#include "Setup.h"

#include <QDir>
#include <QFontDatabase>
#include <QLockFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <exception>

TSingleInstance::TSingleInstance(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    FPath = QDir(dir).filePath(SingleInstanceLockName());
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire()
{
    QDir().mkpath(QFileInfo(FPath).absolutePath());
    FLock = std::make_unique<QLockFile>(FPath);
    // A running instance holds its lock for hours: only a lock whose process
    // is gone counts as stale, never one that is merely old.
    FLock->setStaleLockTime(0);
    if (FLock->tryLock(0))
        return true;
    FLock.reset();
    return false;
}

QString SingleInstanceLockName()
{
    return QStringLiteral("TfrmKAVMain.lock");
}

void InitKavistoResources()
{
    // The pictures are compiled into the user-interface library; a static
    // library's resources must be registered by name.
    Q_INIT_RESOURCE(ui);
}

void ApplyKavistoLook(QApplication &app)
{
    InitKavistoResources();
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(style);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    app.setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/ui/pictures/icon.svg")));
    app.setApplicationName(QStringLiteral("Kavisto"));
    app.setApplicationVersion(EmbeddedVersionText());
}

void CreateKavistoWindows()
{
    auto *main = new TfrmKAVMain;
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *debug = new TDbgWin;
    debug->setAttribute(Qt::WA_QuitOnClose, false);
    auto *about = new TfrmAboutBox;
    about->setAttribute(Qt::WA_QuitOnClose, false);
    auto *setup = new TfrmSetup;
    setup->setAttribute(Qt::WA_QuitOnClose, false);
    frmSetup = setup;
    // The document viewers stay hidden until a document is shown.
    new TfrmPDFViewer;
    new TfrmHTMViewer;
    new TfrmRTFViewer;
    // A tool window of the main window: it stays on top of it.
    new TfrmDBSearch(main);
}

void DestroyKavistoWindows()
{
    delete frmDBSearch;
    delete frmRTFViewer;
    delete frmHTMViewer;
    delete frmPDFViewer;
    delete frmSetup;
    frmSetup = nullptr;
    delete frmAboutBox;
    delete DbgWin;
    delete frmKAVMain;
}

int RunKavisto(int argc, char **argv)
{
    // Before anything else: a second start ends here, silently, without a
    // window and without touching the settings.
    TSingleInstance instance;
    if (!instance.TryAcquire())
        return 0;

    TKavistoApplication app(argc, argv);
    ApplyKavistoLook(app);
    const QString programPath = QCoreApplication::applicationFilePath();
    LoadInterfaceLanguage(programPath, LanguageModuleFolders(programPath));

    // Creating the windows runs before the event loop and its error guard:
    // an error there is shown the same way, and the program ends.
    try {
        CreateKavistoWindows();
    } catch (const std::exception &error) {
        TKavistoApplication::ShowUncaughtError(QString::fromLocal8Bit(error.what()));
        DestroyKavistoWindows();
        return 1;
    }
    frmKAVMain->show();
    const int result = app.exec();
    DestroyKavistoWindows();
    return result;
}
