// The "Zuletzt geöffnet" submenu of the main window's "Datei" menu and the
// optional opening of the newest of those databases at start-up. A database
// that has disappeared is taken off the list with a short note; nothing is
// ever created from the list.

#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"
#include "settings/IniFileRecentDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TfrmKAVMain::CreateRecentMenu()
{
    FRecentMenu = new QMenu(LoadResString(rszSMenuDBRecent), this);
    FRecentMenu->setObjectName(QStringLiteral("mnSMenuDBRecent"));
    ui->mnMMenuDataBase->insertMenu(ui->mnSMenuDBClose, FRecentMenu);
    UpdateRecentMenu();
}

void TfrmKAVMain::UpdateRecentMenu()
{
    if (!FRecentMenu)
        return;
    FRecentMenu->clear();
    const QStringList &recent = Settings().RecentDatabases;
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&1 name  (folder)": the number is the keyboard shortcut, the name
        // comes first because it is what the user remembers.
        const QFileInfo info(path);
        QString text = QStringLiteral("&%1 %2  (%3)")
                           .arg(i + 1)
                           .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
        QAction *entry = FRecentMenu->addAction(text);
        entry->setObjectName(QStringLiteral("mnSMenuDBRecent%1").arg(i + 1));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { OpenRecentDatabase(path); });
    }
    // Like "Öffnen": only while no database is open.
    FRecentMenu->menuAction()->setEnabled(ui->mnSMenuDBOpen->isEnabled() && !recent.isEmpty());
}

void TfrmKAVMain::OpenRecentDatabase(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        ForgetRecentDatabase(Settings().RecentDatabases, path);
        UpdateRecentMenu();
        Dialogs().Message(this, TMessageKind::Information,
                          FormatResString(rszMsgRecentMissing, QDir::toNativeSeparators(path)), TMessageButton::Ok,
                          TMessageButton::Ok);
        return;
    }
    // An existing database only: a file that vanishes in between is an
    // error of the open, never a reason to create one.
    OpenDatabaseFile(path, TKAVDataBase::TOpenMode::Write);
}

void TfrmKAVMain::OpenLastDatabaseAtStart()
{
    const TSettings &settings = Settings();
    if (!settings.OpenLastDatabase || settings.RecentDatabases.isEmpty() || FKAVDatabase.IsOpen())
        return;
    OpenRecentDatabase(settings.RecentDatabases.first());
}
