// The about box and the debug-output switch of the main window.
#include "Main.h"
#include "ui_Main.h"

#include "About.h"
#include "DbgWin.h"
#include "core/DebugChannel.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QPlainTextEdit>

namespace {

// The module channels the switch connects, in the order they greet.
constexpr TDebugModule kModuleChannels[] = {TDebugModule::Gauge, TDebugModule::ProcessData,
                                            TDebugModule::Database, TDebugModule::Utilities,
                                            TDebugModule::Cryptography};

} // namespace

void TfrmKAVMain::mnSMenuInfoInfoClick()
{
    if (!frmAboutBox)
        return;
    frmAboutBox->SetVersionLine(LoadResString(rszAboutVersion) + QStringLiteral(" ") + FVersion);
    frmAboutBox->exec();
}

void TfrmKAVMain::mnSMenuSetupDebugOnClick()
{
    if (!DbgWin)
        return;
    // The entry is checkable: a trigger has toggled it already; a direct call
    // toggles it here.
    if (sender() != ui->mnSMenuSetupDebugOn)
        ui->mnSMenuSetupDebugOn->setChecked(!ui->mnSMenuSetupDebugOn->isChecked());
    TSettings &settings = Settings();
    if (ui->mnSMenuSetupDebugOn->isChecked()) {
        FDbg = DbgWin->Target();
        TDebugChannel &own = DebugChannel(TDebugModule::Main);
        own.Connect(FDbg);
        own.Write(QStringLiteral("Main Application: <%1>").arg(QCoreApplication::applicationFilePath()));
        DbgWin->move(settings.DebugLeft, settings.DebugTop);
        DbgWin->resize(settings.DebugWidth, settings.DebugHeight);
        DbgWin->show();
        for (TDebugModule module : kModuleChannels)
            DebugChannel(module).Connect(FDbg);
    } else {
        DbgWin->Memo1()->clear();
        FDbg = nullptr;
        DebugChannel(TDebugModule::Main).Connect(nullptr);
        for (TDebugModule module : kModuleChannels)
            DebugChannel(module).Connect(nullptr);
        // Position of the frame, size of the client area: the same pair the
        // window is placed with, so the window does not creep.
        settings.DebugTop = DbgWin->y();
        settings.DebugLeft = DbgWin->x();
        settings.DebugHeight = DbgWin->height();
        settings.DebugWidth = DbgWin->width();
        DbgWin->hide();
    }
}
