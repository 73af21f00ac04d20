// The options command of the main window: runs the options window and shows
// the current record again in the units chosen there.

#include "Main.h"
#include "Setup.h"
#include "ui_Main.h"

#include "settings/SettingsStore.h"

namespace {

// Keeps the visible part of the graph when the slider direction turns round.
void Mirror(QScrollBar *bar)
{
    bar->setValue(bar->maximum() - bar->value());
}

} // namespace

void TfrmKAVMain::mnSMenuSetupOptionsClick()
{
    const int rememberedDirection = Settings().SliderDirection;
    if (!frmSetup)
        new TfrmSetup(this);
    // OK and the close box end alike: the window takes the values when it hides.
    frmSetup->exec();
    if (Settings().SliderDirection != rememberedDirection) {
        Mirror(ui->sbYMove);
        Mirror(ui->sbXMove);
    }
    // The next file the database writes follows the encryption choice.
    FKAVDatabase.SetUseEncryption(Settings().UseEncryption);
    UpdateUnitLabels();
    StatisticsSettingsChanged();
    UpdateImportFolderWatch();
    ReadDBRecord(FKAVDatabase.ActualRecord());
}
