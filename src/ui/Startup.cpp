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

namespace {

// The program's windows, in the order they are created; they are destroyed
// in reverse order, the main window last.
struct TProgramWindows {
    std::unique_ptr<TfrmKAVMain> Main;
    std::unique_ptr<TDbgWin> Debug;
    std::unique_ptr<TfrmAboutBox> About;
    std::unique_ptr<TfrmSetup> Setup;
    // The document viewers stay hidden until a document is shown.
    std::unique_ptr<TfrmPDFViewer> PDFViewer;
    std::unique_ptr<TfrmHTMViewer> HTMViewer;
    std::unique_ptr<TfrmRTFViewer> RTFViewer;
    // A tool window of the main window: it stays on top of it. Its owner
    // here deletes it before the main window, its Qt parent, goes.
    std::unique_ptr<TfrmDBSearch> Search;
};

std::unique_ptr<TProgramWindows> &ProgramWindows()
{
    static std::unique_ptr<TProgramWindows> windows;
    return windows;
}

// The one place where the program's windows become the global ones (null:
// none). A window made on its own, by a test or a tool, takes the global
// place of its class itself while that place is free.
void PublishWindows(const TProgramWindows *windows)
{
    frmKAVMain = windows ? windows->Main.get() : nullptr;
    DbgWin = windows ? windows->Debug.get() : nullptr;
    frmAboutBox = windows ? windows->About.get() : nullptr;
    frmSetup = windows ? windows->Setup.get() : nullptr;
    frmPDFViewer = windows ? windows->PDFViewer.get() : nullptr;
    frmHTMViewer = windows ? windows->HTMViewer.get() : nullptr;
    frmRTFViewer = windows ? windows->RTFViewer.get() : nullptr;
    frmDBSearch = windows ? windows->Search.get() : nullptr;
}

} // namespace

void CreateKavistoWindows()
{
    DestroyKavistoWindows();
    auto windows = std::make_unique<TProgramWindows>();
    // Each window is owned from the moment it exists: an error while the
    // later ones are created destroys the earlier ones.
    windows->Main = std::make_unique<TfrmKAVMain>();
    windows->Main->setAttribute(Qt::WA_DeleteOnClose, false);
    windows->Debug = std::make_unique<TDbgWin>();
    windows->Debug->setAttribute(Qt::WA_QuitOnClose, false);
    windows->About = std::make_unique<TfrmAboutBox>();
    windows->About->setAttribute(Qt::WA_QuitOnClose, false);
    windows->Setup = std::make_unique<TfrmSetup>();
    windows->Setup->setAttribute(Qt::WA_QuitOnClose, false);
    windows->PDFViewer = std::make_unique<TfrmPDFViewer>();
    windows->HTMViewer = std::make_unique<TfrmHTMViewer>();
    windows->RTFViewer = std::make_unique<TfrmRTFViewer>();
    windows->Search = std::make_unique<TfrmDBSearch>(windows->Main.get());
    ProgramWindows() = std::move(windows);
    PublishWindows(ProgramWindows().get());
}

void DestroyKavistoWindows()
{
    PublishWindows(nullptr);
    ProgramWindows().reset();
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
