// Captions of the main window from the string table, the unit labels and the
// language menu.
#include "Main.h"
#include "ui_Main.h"

#include "DialogService.h"
#include "ImportLog.h"
#include "RecordView.h"
#include "core/ResourceStrings.h"
#include "core/Utilities.h"
#include "settings/SettingsStore.h"

#include <QActionGroup>

namespace {

// Shorthand for LoadResString, taking one of the rsz string-table numbers.
QString Res(int number)
{
    return LoadResString(number);
}

// Asks DisplayUnits at each call, so the text follows the units chosen at that moment.
QString SlewRateUnit()
{
    return DisplayUnits().SlewRateText();
}

} // namespace

// Sets every caption from the string table in the numbered groups below and also empties the
// record's value fields and the counter, so a call leaves the captions translated but no record
// data on screen.
void TfrmKAVMain::InitAllStrings()
{
    // 1. Window caption and application title.
    setWindowTitle(Res(rszProgramCaption));
    ui->lblApplicationTitle->setText(Res(rszApplicationTitle));

    // 2. Menus, menu by menu.
    ui->mnMMenuDataBase->setTitle(Res(rszMMenuDataBase));
    ui->mnSMenuDBNew->setText(Res(rszSMenuDBNew));
    ui->mnSMenuDBOpen->setText(Res(rszSMenuDBOpen));
    ui->mnSMenuDBClose->setText(Res(rszSMenuDBClose));
    ui->mnSMenuImportProcessData->setText(Res(rszSMenuImportProcessData));
    ui->mnSMenuExportProcessData->setText(Res(rszSMenuExportProcessData));
    ui->mnSMenuDBRepair->setText(Res(rszSMenuDBRepair));
    ui->mnSMenuImportLog->setText(Res(rszSMenuImportLog));
    // The import log window exists only once SetUpImportFolder has run; until then the pointer is
    // null and its captions are skipped.
    if (FImportLog)
        FImportLog->InitAllStrings();
    ui->mnSMenuDBPrinterSetup->setText(Res(rszSMenuDBPrinterSetup));
    ui->mmSMenuDBPageSetup->setText(Res(rszSMenuDBPageSetup));
    ui->mnSMenuDBPrint->setText(Res(rszSMenuDBPrint));
    ui->mnSMenuDBExit->setText(Res(rszSMenuDBExit));
    ui->mnMMenuHandle->setTitle(Res(rszMMenuHandle));
    ui->mnSMenuHandleSeek->setText(Res(rszSMenuHandleSeek));
    ui->mnSMenuHandleDelete->setText(Res(rszSMenuHandleDelete));
    ui->mnMMenuEvaluation->setTitle(Res(rszMMenuEvaluation));
    ui->mnSMenuEvalStatistics->setText(Res(rszSMenuEvalStatistics));
    ui->mnMMenuSetup->setTitle(Res(rszMMenuSetup));
    ui->mnSMenuSetupHelpOn->setText(Res(rszSMenuSetupHelpOn));
    ui->mnSMenuSetupLang->setTitle(Res(rszSMenuSetupLang));
    ui->mnSSMenuSetupLangGER->setText(Res(rszSSMenuSetupLangGER));
    ui->mnSSMenuSetupLangENU->setText(Res(rszSSMenuSetupLangENU));
    ui->mnSSMenuSetupLangFRA->setText(Res(rszSSMenuSetupLangFRA));
    ui->mnSMenuSetupDebugOn->setText(Res(rszSMenuSetupDebugOn));
    ui->mnSMenuSetupOptions->setText(Res(rszSMenuSetupOptions));
    ui->mnMMenuInfo->setTitle(Res(rszMMenuInfo));
    ui->mnSMenuInfoHelp->setText(Res(rszSMenuInfoHelp));
    // Two table strings joined with nothing between them: the info text and then the program
    // caption.
    ui->mnSMenuInfoInfo->setText(Res(rszSMenuInfoInfo) + Res(rszProgramCaption));
    ui->mnSMenuInfoEula->setText(Res(rszSMenuInfoEula));

    // 3. Job-data captions.
    ui->lblProgParameter->setText(Res(rszProgParameter));
    ui->lblDataOperator->setText(Res(rszDataOperator));
    ui->lblDataOrderNo->setText(Res(rszDataOrderNo));
    ui->lblDataMaterial->setText(Res(rszDataMaterial));
    ui->lblDataProgram->setText(Res(rszDataProgram));
    ui->lblDataSaveDate->setText(Res(rszDataSaveDate));
    ui->lblDataSaveTime->setText(Res(rszDataSaveTime));
    ui->lblDataDeviceType->setText(Res(rszDataDeviceType));
    ui->lblDataDeviceNo->setText(Res(rszDataDeviceNo));
    ui->lblDataName->setText(Res(rszDataName));
    ui->lblDataNotice->setText(Res(rszDataNotice));

    // 4. Record fields emptied.
    for (QLineEdit *edit : {ui->edDataOrderNo, ui->edDataName, ui->edDataNotice})
        edit->clear();
    // Only values read from a record are emptied here; the captions beside them were set in group
    // 3.
    for (QLabel *value : {ui->lblValOperator, ui->lblValMaterial, ui->lblValProgram, ui->lblValSaveDate,
                          ui->lblValSaveTime, ui->lblValDeviceType, ui->lblValDeviceNo})
        value->clear();

    // 5. Ceramic captions, then the first-rise values emptied.
    ui->lblProgPreDryTemperature->setText(Res(rszProgPreDryTemperature));
    ui->lblProgPreDryTime->setText(Res(rszProgPreDryTime));
    ui->lblProgPreVacuumTime->setText(Res(rszProgPreVacuumTime));
    ui->lblProgSlewRate->setText(Res(rszProgSlewRate));
    ui->lblProgRiseTime->setText(Res(rszProgRiseTime));
    ui->lblProgVacuumOnTemperature->setText(Res(rszProgVacuumOnTemperature));
    ui->lblProgBurnTemperature->setText(Res(rszProgBurnTemperature));
    ui->lblProgBurnTime->setText(Res(rszProgBurnTime));
    ui->lblProgVacuumTime->setText(Res(rszProgVacuumTime));
    ui->lblProgVacuum->setText(Res(rszProgVacuum));
    ui->lblProgCoolTemperature->setText(Res(rszProgCoolTemperature));
    ui->lblProgCoolTime->setText(Res(rszProgCoolTime));
    // The first-rise values are emptied by the record view, not by this window.
    RecordView().ClearFirstRiseValues();

    // 6. Press captions, then the same values emptied once more.
    ui->lblProgPressureStartTemperature->setText(Res(rszProgPressureStartTemperature));
    ui->lblProgPressureTemperature->setText(Res(rszProgPressureTemperature));
    ui->lblProgPressure->setText(Res(rszProgPressure));
    ui->lblProgPressureTime->setText(Res(rszProgPressureTime));
    ui->lblProgPressureTemperature2->setText(Res(rszProgPressureTemperature2));
    ui->lblProgPressure2->setText(Res(rszProgPressure2));
    ui->lblProgPressureTime2->setText(Res(rszProgPressureTime2));
    // The press panel reuses the ceramic entries for vacuum time, vacuum and cooling, so a change
    // to those table strings shows in both panels.
    ui->lblProgPressureVacuumTime->setText(Res(rszProgVacuumTime));
    ui->lblProgPressureVacuum->setText(Res(rszProgVacuum));
    ui->lblProgPressureCoolTemperature->setText(Res(rszProgCoolTemperature));
    ui->lblProgPressureCoolTime->setText(Res(rszProgCoolTime));
    RecordView().ClearFirstRiseValues();
    // The header captions of the press panel are never shown and carry no
    // text of their own in the table.
    for (QLabel *header : {ui->lblProgPressureParameter, ui->lblProgPressureValues, ui->lblProgPressureUnits,
                           ui->lblProgUnits})
        header->clear();

    // 7. Column captions of the rises.
    ui->lblProgRise1->setText(Res(rszProgRise1));
    ui->lblProgRise2->setText(Res(rszProgRise2));

    // 8. Units of the ceramic and press panels.
    const QString temperature = DisplayUnits().TemperatureText();
    // Both unit texts are fetched once and reused by groups 8 and 10.
    const QString minutes = Res(rszUnitMinutes);
    // These eight temperature labels plus the two sintering ones in group 10 are the ten that
    // UpdateUnitLabels refreshes; a new temperature label needs adding in both methods.
    for (QLabel *unit : {ui->lblUnitPreDryTemperature, ui->lblUnitVacuumOnTemperature, ui->lblUnitBurnTemperature,
                         ui->lblUnitCoolTemperature, ui->lblUnitPressureStartTemperature,
                         ui->lblUnitPressureTemperature, ui->lblUnitPressureTemperature2,
                         ui->lblUnitPressureCoolTemperature})
        unit->setText(temperature);
    ui->lblUnitSlewRate->setText(SlewRateUnit());
    // Minute labels come from the table, not from DisplayUnits, so a change of units leaves them
    // untouched.
    for (QLabel *unit : {ui->lblUnitPreDryTime, ui->lblUnitPreVacuumTime, ui->lblUnitRiseTime, ui->lblUnitBurnTime,
                         ui->lblUnitVacuumTime, ui->lblUnitCoolTime, ui->lblUnitPressureTime,
                         ui->lblUnitPressureTime2, ui->lblUnitPressureVacuumTime, ui->lblUnitPressureCoolTime})
        unit->setText(minutes);
    ui->lblUnitVacuum->setText(Res(rszUnitVacuum));
    ui->lblUnitPressureVacuum->setText(Res(rszUnitVacuum));
    ui->lblUnitPressure->setText(Res(rszUnitPressure));
    ui->lblUnitPressure2->setText(Res(rszUnitPressure));

    // 9. Status bar and comment.
    ui->lblDataSet->setText(Res(rszDataSet));
    // The counter text is a literal, not a table string, and shows no records.
    ui->lblValDataSet->setText(QStringLiteral("0 / 0"));
    ui->lblComment->setText(Res(rszComment));

    // 10. Sintering-program captions and units.
    ui->lblProgVkrSlewRate->setText(Res(rszProgSlewRate));
    ui->lblProgVkrRiseTime->setText(Res(rszProgRiseTime));
    ui->lblProgVkrBurnTemp->setText(Res(rszProgVkrBurnTemp));
    ui->lblProgVkrBurnTime->setText(Res(rszProgVkrBurnTime));
    ui->lblProgVkrLiftPos->setText(Res(rszProgVkrLiftPos));
    // Both lift positions share one caption, and the cooling hold time below reuses the burn-time
    // caption.
    ui->lblProgVkrCoolLiftPos->setText(Res(rszProgVkrLiftPos));
    ui->lblProgVkrCoolTemp->setText(Res(rszProgCoolTemperature));
    ui->lblProgVkrCoolTime->setText(Res(rszProgCoolTime));
    ui->lblProgVkrCoolHoldTime->setText(Res(rszProgVkrBurnTime));
    ui->lblUnitVkrSlewRate->setText(SlewRateUnit());
    ui->lblUnitVkrRiseTime->setText(minutes);
    ui->lblUnitVkrBurnTemp->setText(temperature);
    ui->lblUnitVkrBurnTime->setText(minutes);
    ui->lblUnitVkrLiftPos->setText(Res(rszUnitLiftPos));
    ui->lblUnitVkrCoolLiftPos->setText(Res(rszUnitLiftPos));
    ui->lblUnitVkrCoolTemp->setText(temperature);
    ui->lblUnitVkrCoolTime->setText(minutes);
    ui->lblUnitVkrCoolHoldTime->setText(minutes);
    ui->lblProgVkrUnits->clear();
}

// Refreshes only the labels whose text depends on DisplayUnits: the ten temperature units and both
// slew rates. Captions and the minute, vacuum, pressure and lift-position units come from the
// string table and keep their text.
void TfrmKAVMain::UpdateUnitLabels()
{
    const QString temperature = DisplayUnits().TemperatureText();
    for (QLabel *unit : {ui->lblUnitPreDryTemperature, ui->lblUnitBurnTemperature, ui->lblUnitCoolTemperature,
                         ui->lblUnitVacuumOnTemperature, ui->lblUnitPressureStartTemperature,
                         ui->lblUnitPressureTemperature, ui->lblUnitPressureTemperature2,
                         ui->lblUnitPressureCoolTemperature, ui->lblUnitVkrBurnTemp, ui->lblUnitVkrCoolTemp})
        unit->setText(temperature);
    ui->lblUnitSlewRate->setText(SlewRateUnit());
    ui->lblUnitVkrSlewRate->setText(SlewRateUnit());
}

// The group is looked up by object name and built only when missing, so repeated calls add no
// second group; being exclusive, checking one language unchecks the others.
void TfrmKAVMain::CheckLanguageMenu()
{
    // The three entries form one radio group; the design checks German.
    auto *group = findChild<QActionGroup *>(QStringLiteral("LanguageGroup"));
    if (!group) {
        group = new QActionGroup(this);
        group->setObjectName(QStringLiteral("LanguageGroup"));
        group->setExclusive(true);
        group->addAction(ui->mnSSMenuSetupLangGER);
        group->addAction(ui->mnSSMenuSetupLangENU);
        group->addAction(ui->mnSSMenuSetupLangFRA);
    }
    // The override stored for this executable decides the check; the codes are compared exactly
    // and must match those the three menu handlers write. Any other code keeps the action the
    // group already has checked, and with none checked FCheckedLanguage stays null and nothing
    // gets checked.
    const QString code = ReadLocaleOverride(QCoreApplication::applicationFilePath());
    if (code == QLatin1String("de-DE"))
        FCheckedLanguage = ui->mnSSMenuSetupLangGER;
    else if (code == QLatin1String("ENU"))
        FCheckedLanguage = ui->mnSSMenuSetupLangENU;
    else if (code == QLatin1String("FRA"))
        FCheckedLanguage = ui->mnSSMenuSetupLangFRA;
    else
        FCheckedLanguage = group->checkedAction();
    // The remembered action is what RestoreLanguageCheck puts the check back on.
    if (FCheckedLanguage)
        FCheckedLanguage->setChecked(true);
}

void TfrmKAVMain::RestoreLanguageCheck()
{
    // The check shows the language the program runs in, not a choice that
    // takes effect only at the next start.
    if (FCheckedLanguage)
        FCheckedLanguage->setChecked(true);
}

// Writes the chosen code as the executable's override; when writing fails it returns with no
// message and nothing else changes.
void TfrmKAVMain::SelectLanguage(const QString &code)
{
    if (!WriteLocaleOverride(QCoreApplication::applicationFilePath(), code))
        return;
    // OK closes the main window; Cancel keeps the window open with the override already written.
    const QString text = FormatResString(rszMsgLanguageChange, Res(rszProgramCaption));
    const TMessageButton answer = Dialogs().Message(this, TMessageKind::Information, text,
                                                    TMessageButton::Ok | TMessageButton::Cancel, TMessageButton::Ok);
    if (answer == TMessageButton::Ok)
        close();
}

// The three handlers differ only in the code, which must equal one of those CheckLanguageMenu
// compares.
void TfrmKAVMain::mnSSMenuSetupLangGERClick()
{
    // The check goes back to the running language before the new code is written, so it stays
    // there on failure, OK or Cancel alike.
    RestoreLanguageCheck();
    SelectLanguage(QStringLiteral("de-DE"));
}

void TfrmKAVMain::mnSSMenuSetupLangENUClick()
{
    RestoreLanguageCheck();
    SelectLanguage(QStringLiteral("ENU"));
}

void TfrmKAVMain::mnSSMenuSetupLangFRAClick()
{
    RestoreLanguageCheck();
    SelectLanguage(QStringLiteral("FRA"));
}
