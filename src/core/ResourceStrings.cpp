/*
 * Keeps the process-wide table of interface strings, keyed by number, starting from the built-in
 * German texts, and lets a UTF-8 language module file replace them. LoadLanguageModule resets the
 * current table to German, checks the code, then reads and parses the module file. It overwrites
 * only numbers the table already holds. LoadResString and FormatResString read the current table,
 * the latter filling the first %s or %d. ParseLanguageModule, LanguageModuleBytes and
 * CheckLanguageModule read, write and validate module files against the German entries, using
 * backslash escapes in which \s keeps trailing blanks.
 */
#include "ResourceStrings.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The built-in German table. "\n\r" is a line feed followed by a carriage
// return: the line break of every message text.
constexpr TResStringEntry kGermanStrings[] = {
    {rszProgRise1, "rszProgRise1", u"Anst.1"},
    {rszProgRise2, "rszProgRise2", u"Anst.2"},
    {rszSearchDate, "rszSearchDate", u"Datum (dd.mm.yyyy)"},
    {rszSearchFrom, "rszSearchFrom", u"von"},
    {rszSearchTo, "rszSearchTo", u"bis"},
    {rszSearchFind, "rszSearchFind", u"Suchen"},
    {rszSearchCancel, "rszSearchCancel", u"Abbrechen"},
    {rszSearchUpperCase, "rszSearchUpperCase", u"Groß-/Kleinschreibung beachten"},
    {rszSearchWholeWord, "rszSearchWholeWord", u"Nur ganze Wörter suchen"},
    {rszSetupTemperatureUnit, "rszSetupTemperatureUnit", u"Temperatur anzeigen in"},
    {rszSetupLengthUnit, "rszSetupLengthUnit", u"Länge anzeigen in"},
    {rszProgBurnTime, "rszProgBurnTime", u"Haltezeit"},
    {rszProgVacuumTime, "rszProgVacuumTime", u"Vakuumzeit"},
    {rszProgVacuum, "rszProgVacuum", u"Vakuum"},
    {rszProgCoolTemperature, "rszProgCoolTemperature", u"Abkühltemperatur"},
    {rszProgCoolTime, "rszProgCoolTime", u"Abkühlzeit"},
    {rszProgVkrBurnTemp, "rszProgVkrBurnTemp", u"Temperatur"},
    {rszProgVkrBurnTime, "rszProgVkrBurnTime", u"Haltezeit"},
    {rszProgVkrLiftPos, "rszProgVkrLiftPos", u"Liftposition"},
    {rszProgPressureStartTemperature, "rszProgPressureStartTemperature", u"Starttemperatur"},
    {rszProgPressureTemperature, "rszProgPressureTemperature", u"Presstemperatur"},
    {rszProgPressureTime, "rszProgPressureTime", u"Presszeit"},
    {rszProgPressure, "rszProgPressure", u"Pressdruck"},
    {rszProgPressureTemperature2, "rszProgPressureTemperature2", u"Nachpresstemperatur"},
    {rszProgPressureTime2, "rszProgPressureTime2", u"Nachpresszeit"},
    {rszProgPressure2, "rszProgPressure2", u"Nachpressdruck"},
    {rszProgParameter, "rszProgParameter", u"Parameter"},
    {rszDataMaterial, "rszDataMaterial", u"Material"},
    {rszDataProgram, "rszDataProgram", u"Programm"},
    {rszDataSaveDate, "rszDataSaveDate", u"Speicherdatum"},
    {rszDataSaveTime, "rszDataSaveTime", u"Speicherzeit"},
    {rszDataDeviceType, "rszDataDeviceType", u"Gerätetyp"},
    {rszDataDeviceNo, "rszDataDeviceNo", u"Gerätenummer"},
    {rszDataName, "rszDataName", u"Name"},
    {rszDataNotice, "rszDataNotice", u"Notiz"},
    {rszComment, "rszComment", u"Bemerkung"},
    {rszProgPreDryTemperature, "rszProgPreDryTemperature", u"Vortrockentemperatur"},
    {rszProgPreDryTime, "rszProgPreDryTime", u"Vortrockenzeit"},
    {rszProgPreVacuumTime, "rszProgPreVacuumTime", u"Vorvakuumzeit"},
    {rszProgSlewRate, "rszProgSlewRate", u"Anstiegsgeschwindigkeit"},
    {rszProgRiseTime, "rszProgRiseTime", u"Anstiegszeit"},
    {rszProgVacuumOnTemperature, "rszProgVacuumOnTemperature", u"Vakuum ein Temperatur"},
    {rszProgBurnTemperature, "rszProgBurnTemperature", u"Brenntemperatur"},
    {rszReadoutTime, "rszReadoutTime", u"Zeit:"},
    {rszReadoutTemperature, "rszReadoutTemperature", u"Temperatur:"},
    {rszReadoutPressure, "rszReadoutPressure", u"Pressdruck:"},
    {rszReadoutTravel, "rszReadoutTravel", u"Pressweg:"},
    {rszReadoutVacuum, "rszReadoutVacuum", u"Vakuum:"},
    {rszUnitMinutes, "rszUnitMinutes", u"min"},
    {rszUnitCelsius, "rszUnitCelsius", u"°C"},
    {rszUnitFahrenheit, "rszUnitFahrenheit", u"°F"},
    {rszUnitVacuum, "rszUnitVacuum", u"%"},
    {rszUnitMillimetre, "rszUnitMillimetre", u"mm"},
    {rszUnitInch, "rszUnitInch", u"in"},
    {rszUnitPressure, "rszUnitPressure", u"Bar"},
    {rszUnitLiftPos, "rszUnitLiftPos", u"%"},
    {rszDataOperator, "rszDataOperator", u"Bediener"},
    {rszDataOrderNo, "rszDataOrderNo", u"Auftragsnummer"},
    {rszSMenuHandleDelete, "rszSMenuHandleDelete", u"Datensatz löschen"},
    {rszMMenuSetup, "rszMMenuSetup", u"Einstellungen"},
    {rszSMenuSetupHelpOn, "rszSMenuSetupHelpOn", u"Hilfe an"},
    {rszSMenuSetupLang, "rszSMenuSetupLang", u"Sprache"},
    {rszSSMenuSetupLangGER, "rszSSMenuSetupLangGER", u"deutsch"},
    {rszSSMenuSetupLangENU, "rszSSMenuSetupLangENU", u"englisch"},
    {rszSSMenuSetupLangFRA, "rszSSMenuSetupLangFRA", u"französisch"},
    {rszSMenuSetupDebugOn, "rszSMenuSetupDebugOn", u"Debugausgabe an"},
    {rszSMenuSetupOptions, "rszSMenuSetupOptions", u"Optionen"},
    {rszMMenuInfo, "rszMMenuInfo", u"Info"},
    {rszSMenuInfoHelp, "rszSMenuInfoHelp", u"Hilfe"},
    {rszSMenuInfoInfo, "rszSMenuInfoInfo", u"über "},
    {rszSMenuInfoEula, "rszSMenuInfoEula", u"Lizenz Informationen (EULA)"},
    {rszAboutVersion, "rszAboutVersion", u"Version:"},
    {rszDialogTitleHelp, "rszDialogTitleHelp", u"Hilfe Datei öffnen"},
    {rszDialogTitleEula, "rszDialogTitleEula", u"EULA Datei öffnen"},
    {rszDialogTitleImport, "rszDialogTitleImport", u"Prozessdaten importieren"},
    {rszDataSet, "rszDataSet", u"Datensatz:"},
    {rszMMenuDataBase, "rszMMenuDataBase", u"Datei"},
    {rszSMenuDBNew, "rszSMenuDBNew", u"Neue Datenbank anlegen"},
    {rszSMenuDBOpen, "rszSMenuDBOpen", u"Datenbank öffnen"},
    {rszSMenuDBClose, "rszSMenuDBClose", u"Datenbank schließen"},
    {rszSMenuImportProcessData, "rszSMenuImportProcessData", u"Prozessdaten importieren"},
    {rszSMenuExportProcessData, "rszSMenuExportProcessData", u"Prozessdaten exportieren"},
    {rszSMenuDBPrinterSetup, "rszSMenuDBPrinterSetup", u"Druckereinstellungen"},
    {rszSMenuDBPageSetup, "rszSMenuDBPageSetup", u"Seiteneinstellungen"},
    {rszSMenuDBPrint, "rszSMenuDBPrint", u"Drucken"},
    {rszSMenuDBExit, "rszSMenuDBExit", u"Programm beenden"},
    {rszMMenuHandle, "rszMMenuHandle", u"Bearbeiten"},
    {rszSMenuHandleSeek, "rszSMenuHandleSeek", u"Datensatz suchen"},
    {rszTitleDBSearch, "rszTitleDBSearch", u"- Datensätze suchen"},
    {rszTitlePDFViewer, "rszTitlePDFViewer", u"- Anzeige"},
    {rszTitleHTMViewer, "rszTitleHTMViewer", u"- Anzeige"},
    {rszTitleRTFViewer, "rszTitleRTFViewer", u"- Anzeige"},
    {rszErrorHeader, "rszErrorHeader", u"Fehler:\n\r"},
    {rszErrorCreateFolder, "rszErrorCreateFolder", u"(2012) Verzeichnis\n\r<%s>\n\rkonnte nicht angelegt werden"},
    {rszErrorReadFile, "rszErrorReadFile", u"(2014) Datei\n\r<%s>\n\rkonnte nicht gelesen werden"},
    {rszErrorWriteFile, "rszErrorWriteFile", u"(2015) Datei\n\r<%s>\n\rkonnte nicht geschrieben werden"},
    {rszMsgLanguageChange, "rszMsgLanguageChange", u"(4011) Zur Aktivierung der Spracheinstellung, muss\n\r%s\n\rneu gestartet werden."},
    {rszMsgDeleteRecord, "rszMsgDeleteRecord", u"(5011) Datensatz Nr. %d löschen?"},
    {rszFilterAllFiles, "rszFilterAllFiles", u"Alle Dateien *.*|*.*"},
    {rszFilterDatabase, "rszFilterDatabase", u"Datenbank Datei *.dat|*.dat"},
    {rszFilterHelp, "rszFilterHelp", u"Hilfe Datei *.pdf|*.pdf|Hilfe Datei *.html|*.html|Hilfe Datei *.htm|*.htm"},
    {rszFilterEula, "rszFilterEula", u"EULA Datei *.rtf|*.rtf|EULA Datei *.html|*.html|EULA Datei *.htm|*.htm|EULA Datei *.pdf|*.pdf"},
    {rszDialogTitleNewDatabase, "rszDialogTitleNewDatabase", u"Datenbank neu anlegen"},
    {rszDialogTitleOpenDatabase, "rszDialogTitleOpenDatabase", u"Datenbank öffnen"},
    {rszApplicationTitle, "rszApplicationTitle", u"Kavisto"},
    {rszProgramCaption, "rszProgramCaption", u"OVEL KAV "},
    {rszTitleAbout, "rszTitleAbout", u"- Info"},
    {rszTitleDebug, "rszTitleDebug", u"- Debug Ausgabe"},
    {rszTitleSetup, "rszTitleSetup", u"- Einstellungen"},
    {rszErrorFileTooLarge, "rszErrorFileTooLarge", u"(2016) Datei\n\r<%s>\n\rist größer als 256 MB und wird nicht gelesen"},
    {rszMsgDatabaseLocked, "rszMsgDatabaseLocked", u"(2030) Die Datenbank\n\r<%s>\n\rwird gerade von %s auf dem Rechner %s bearbeitet.\n\rSoll sie schreibgeschützt geöffnet werden?"},
    {rszTitleReadOnly, "rszTitleReadOnly", u"(schreibgeschützt)"},
    {rszMsgDatabaseLockFailed, "rszMsgDatabaseLockFailed", u"(2031) Die Sperrdatei\n\r<%s>\n\rkonnte nicht angelegt werden.\n\rSoll die Datenbank schreibgeschützt geöffnet werden?"},
    {rszLockHolderUnknown, "rszLockHolderUnknown", u"unbekannt"},
    {rszPdfErrorUnknown, "rszPdfErrorUnknown", u"Das Dokument konnte nicht geladen werden."},
    {rszPdfErrorFileNotFound, "rszPdfErrorFileNotFound", u"Die Datei wurde nicht gefunden."},
    {rszPdfErrorInvalidFormat, "rszPdfErrorInvalidFormat", u"Die Datei ist kein lesbares PDF-Dokument."},
    {rszPdfErrorPassword, "rszPdfErrorPassword", u"Das Dokument ist durch ein Kennwort geschützt."},
    {rszPdfErrorSecurity, "rszPdfErrorSecurity", u"Das Dokument ist auf eine nicht unterstützte Weise verschlüsselt."},
    {rszViewerPreviousPage, "rszViewerPreviousPage", u"Vorherige Seite"},
    {rszViewerNextPage, "rszViewerNextPage", u"Nächste Seite"},
    {rszViewerZoomOut, "rszViewerZoomOut", u"Verkleinern"},
    {rszViewerZoomIn, "rszViewerZoomIn", u"Vergrößern"},
    {rszViewerFitWidth, "rszViewerFitWidth", u"Seitenbreite"},
    {rszViewerFitPage, "rszViewerFitPage", u"Ganze Seite"},
    {rszButtonCreate, "rszButtonCreate", u"Anlegen"},
    {rszButtonCancel, "rszButtonCancel", u"Abbrechen"},
    {rszSetupTabDisplay, "rszSetupTabDisplay", u"Anzeige"},
    {rszImportCountImported, "rszImportCountImported", u"%d importiert"},
    {rszImportCountSkipped, "rszImportCountSkipped", u"%d übersprungen"},
    {rszImportCountWithoutData, "rszImportCountWithoutData", u"%d ohne Messdaten"},
    {rszImportSkippedFile, "rszImportSkippedFile", u"Übersprungen: %s"},
    {rszImportReasonFewLines, "rszImportReasonFewLines", u"höchstens 10 Zeilen"},
    {rszImportReasonNoBlock, "rszImportReasonNoBlock", u"erste Zeile ohne \"block\""},
    {rszImportWithoutDataFile, "rszImportWithoutDataFile", u"Ohne Messdaten: %s"},
    {rszSMenuDBRecent, "rszSMenuDBRecent", u"Zuletzt geöffnet"},
    {rszMsgRecentMissing, "rszMsgRecentMissing", u"Die Datenbank\n\r<%s>\n\rgibt es nicht mehr; sie wurde aus der Liste entfernt."},
    {rszSetupTabStart, "rszSetupTabStart", u"Start"},
    {rszSetupOpenLastDatabase, "rszSetupOpenLastDatabase", u"Letzte Datenbank beim Start öffnen"},
    {rszGraphShowSetPoint, "rszGraphShowSetPoint", u"Sollkurve"},
    {rszReadoutSetPoint, "rszReadoutSetPoint", u"Soll"},
    {rszSetupTabAnalysis, "rszSetupTabAnalysis", u"Analyse"},
    {rszSetupHoldDeviation, "rszSetupHoldDeviation", u"Haltestufe: größte mittlere Abweichung [°C]"},
    {rszSetupSlowRamp, "rszSetupSlowRamp", u"Anstieg: mindestens erreichter Anteil [%]"},
    {rszSetupVacuumShortfall, "rszSetupVacuumShortfall", u"Vakuum: höchstens fehlende Prozentpunkte"},
    {rszAnalysisTitle, "rszAnalysisTitle", u"Brennanalyse"},
    {rszAnalysisStep, "rszAnalysisStep", u"Stufe"},
    {rszAnalysisKind, "rszAnalysisKind", u"Art"},
    {rszAnalysisTemperature, "rszAnalysisTemperature", u"Temperatur"},
    {rszAnalysisProgrammedRate, "rszAnalysisProgrammedRate", u"Rate Soll"},
    {rszAnalysisAchievedRate, "rszAnalysisAchievedRate", u"Rate Ist"},
    {rszAnalysisMeanDeviation, "rszAnalysisMeanDeviation", u"Abw. Mittel"},
    {rszAnalysisMaxDeviation, "rszAnalysisMaxDeviation", u"Abw. max"},
    {rszAnalysisMinDeviation, "rszAnalysisMinDeviation", u"Abw. min"},
    {rszAnalysisVacuum, "rszAnalysisVacuum", u"Vakuum Soll/Ist"},
    {rszAnalysisWarning, "rszAnalysisWarning", u"Warnung"},
    {rszAnalysisKindEmpty, "rszAnalysisKindEmpty", u"leer"},
    {rszAnalysisKindHold, "rszAnalysisKindHold", u"Halten"},
    {rszAnalysisKindRamp, "rszAnalysisKindRamp", u"Anstieg"},
    {rszAnalysisWarnHold, "rszAnalysisWarnHold", u"Haltetemperatur weicht ab"},
    {rszAnalysisWarnSlowRamp, "rszAnalysisWarnSlowRamp", u"Anstieg zu langsam"},
    {rszAnalysisWarnVacuum, "rszAnalysisWarnVacuum", u"Vakuum nicht erreicht"},
    {rszAnalysisSummary, "rszAnalysisSummary", u"%d Punkte verglichen, größte Abweichung %s, RMS %s"},
    {rszAnalysisNoProgram, "rszAnalysisNoProgram", u"Kein Programm mit Dauer"},
    {rszSMenuHandleCompare, "rszSMenuHandleCompare", u"Vergleichen mit…"},
    {rszSMenuHandleCompareOff, "rszSMenuHandleCompareOff", u"Vergleich aus"},
    {rszCompareAsk, "rszCompareAsk", u"Datensatznummer (1 bis %d), leer für eine Ofendatei:"},
    {rszCompareName, "rszCompareName", u"Vergleich"},
    {rszAnalysisRamps, "rszAnalysisRamps", u"Anstiege"},
    {rszMMenuEvaluation, "rszMMenuEvaluation", u"Auswertung"},
    {rszSMenuEvalStatistics, "rszSMenuEvalStatistics", u"Statistik…"},
    {rszTitleStatistics, "rszTitleStatistics", u"- Statistik"},
    {rszStatsGrouping, "rszStatsGrouping", u"Gruppieren nach"},
    {rszStatsByFurnace, "rszStatsByFurnace", u"Ofen"},
    {rszStatsFigure, "rszStatsFigure", u"Kennzahl"},
    {rszStatsFigureHold, "rszStatsFigureHold", u"Abweichung beim Halten"},
    {rszStatsFigureRamp, "rszStatsFigureRamp", u"Anstiegsverhältnis"},
    {rszStatsFigureVacuum, "rszStatsFigureVacuum", u"Vakuumverhältnis"},
    {rszStatsFigureRms, "rszStatsFigureRms", u"RMS-Abweichung"},
    {rszStatsColGroup, "rszStatsColGroup", u"Gruppe"},
    {rszStatsColCount, "rszStatsColCount", u"Brände"},
    {rszStatsColWarnings, "rszStatsColWarnings", u"mit Warnung"},
    {rszStatsColMedian, "rszStatsColMedian", u"Median"},
    {rszStatsColP10, "rszStatsColP10", u"10 %"},
    {rszStatsColP90, "rszStatsColP90", u"90 %"},
    {rszStatsColTrend, "rszStatsColTrend", u"Trend je 30 Tage"},
    {rszStatsColFlag, "rszStatsColFlag", u"Drift"},
    {rszStatsRefresh, "rszStatsRefresh", u"Aktualisieren"},
    {rszStatsCancelled, "rszStatsCancelled", u"Abgebrochen"},
    {rszStatsUnreadable, "rszStatsUnreadable", u"%d Datensätze konnten nicht gelesen werden"},
    {rszSetupTrendRamp, "rszSetupTrendRamp", u"Drift Anstiegsverhältnis: größte Abweichung"},
    {rszSetupTrendHold, "rszSetupTrendHold", u"Drift Haltestufe: größte Abweichung [°C]"},
    {rszSetupTrendVacuum, "rszSetupTrendVacuum", u"Drift Vakuumverhältnis: größte Abweichung"},
    {rszStatsRecordGone, "rszStatsRecordGone", u"Der Datensatz ist nicht mehr in der Datenbank"},
    {rszReportTitle, "rszReportTitle", u"Brennprotokoll"},
    {rszReportSourceFile, "rszReportSourceFile", u"Quelldatei"},
    {rszReportChecked, "rszReportChecked", u"Geprüft / checked"},
    {rszReportDate, "rszReportDate", u"Datum"},
    {rszReportPage, "rszReportPage", u"Seite %s"},
    {rszReportNoProgram, "rszReportNoProgram", u"Kein Programm"},
    {rszReportNoWarnings, "rszReportNoWarnings", u"Keine Warnungen"},
    {rszReportGraph, "rszReportGraph", u"Brennkurve"},
    {rszSMenuReportPdf, "rszSMenuReportPdf", u"Brennbericht (PDF)…"},
    {rszSMenuReportPrint, "rszSMenuReportPrint", u"Brennbericht drucken…"},
    {rszSMenuReportsPdf, "rszSMenuReportsPdf", u"Brennberichte (PDF)…"},
    {rszSMenuExportCsv, "rszSMenuExportCsv", u"Messwerte exportieren (CSV)…"},
    {rszSMenuGraphImage, "rszSMenuGraphImage", u"Kurve als Bild…"},
    {rszReportOpenAfterSave, "rszReportOpenAfterSave", u"Nach dem Speichern öffnen"},
    {rszReportRangeAll, "rszReportRangeAll", u"Alle Datensätze"},
    {rszReportRangeDates, "rszReportRangeDates", u"Zeitraum (dd.mm.yyyy)"},
    {rszReportRangeSearch, "rszReportRangeSearch", u"Aktuelles Suchergebnis"},
    {rszReportProgress, "rszReportProgress", u"Brennberichte werden geschrieben…"},
    {rszSetupLabName, "rszSetupLabName", u"Laborname"},
    {rszSetupLabAddress, "rszSetupLabAddress", u"Laboranschrift"},
    {rszFilterPdf, "rszFilterPdf", u"PDF-Dokument *.pdf|*.pdf"},
    {rszFilterCsv, "rszFilterCsv", u"CSV-Datei *.csv|*.csv"},
    {rszFilterImage, "rszFilterImage", u"PNG-Bild *.png|*.png|SVG-Bild *.svg|*.svg"},
    {rszCsvTime, "rszCsvTime", u"Zeit [s]"},
    {rszCsvTemperature, "rszCsvTemperature", u"Temperatur [%s]"},
    {rszCsvVacuum, "rszCsvVacuum", u"Vakuum [%]"},
    {rszCsvPressure, "rszCsvPressure", u"Pressdruck [bar]"},
    {rszCsvTravel, "rszCsvTravel", u"Pressweg [%s]"},
    {rszCsvSetPoint, "rszCsvSetPoint", u"Solltemperatur [%s]"},
    {rszImageSize, "rszImageSize", u"Bildgröße (Breite x Höhe in Pixeln)"},
    {rszReportNoRecords, "rszReportNoRecords", u"Keine Datensätze für den Bericht"},
    {rszReportNotWritten, "rszReportNotWritten", u"Der Bericht wurde nicht geschrieben."},
    {rszSMenuDBRepair, "rszSMenuDBRepair", u"Datenbank reparieren…"},
    {rszMsgRepairConfirm, "rszMsgRepairConfirm", u"Datenbank\n\r<%s>\n\rprüfen und reparieren?\n\rEin beschädigter Index wird aus den Datensatzdateien neu aufgebaut; der alte bleibt als Sicherung erhalten."},
    {rszMsgRepairDone, "rszMsgRepairDone", u"Index neu aufgebaut: %d Datensätze behalten, %d wiederhergestellt."},
    {rszMsgRepairUnreadable, "rszMsgRepairUnreadable", u"Nicht lesbare Dateien (sie bleiben unverändert im Datensatzordner):"},
    {rszMsgRepairIntact, "rszMsgRepairIntact", u"Der Index der Datenbank ist unbeschädigt."},
    {rszMsgRepairOrphans, "rszMsgRepairOrphans", u"%d Datensatzdateien stehen nicht im Index.\n\rAm Ende anfügen?"},
    {rszMsgRepairOrphansAdded, "rszMsgRepairOrphansAdded", u"%d Datensätze am Ende angefügt."},
    {rszMsgRepairBackup, "rszMsgRepairBackup", u"Der alte Index ist gesichert als\n\r<%s>"},
    {rszImportCountDuplicates, "rszImportCountDuplicates", u"%d bereits in der Datenbank"},
    {rszImportDuplicateFile, "rszImportDuplicateFile", u"Bereits in der Datenbank: %s"},
    {rszSetupSkipImportedFiles, "rszSetupSkipImportedFiles", u"Bereits importierte Dateien überspringen"},
    {rszSetupTabImport, "rszSetupTabImport", u"Importordner"},
    {rszSetupImportFolder, "rszSetupImportFolder", u"Neue Dateien aus diesem Ordner importieren (leer: aus):"},
    {rszSetupImportFolderChoose, "rszSetupImportFolderChoose", u"Wählen…"},
    {rszSetupMoveImported, "rszSetupMoveImported", u"Importierte Dateien in den Unterordner „importiert“ verschieben"},
    {rszSMenuImportLog, "rszSMenuImportLog", u"Importprotokoll…"},
    {rszImportLogTitle, "rszImportLogTitle", u"Importprotokoll"},
    {rszImportLogClear, "rszImportLogClear", u"Leeren"},
    {rszImportLogClose, "rszImportLogClose", u"Schließen"},
    {rszImportFolderImported, "rszImportFolderImported", u"Importiert: %s"},
    {rszImportFolderUnreachable, "rszImportFolderUnreachable", u"Der Importordner ist nicht erreichbar: %s"},
    {rszImportFolderReachable, "rszImportFolderReachable", u"Der Importordner ist wieder erreichbar: %s"},
    {rszImportFolderRefused, "rszImportFolderRefused", u"Der Importordner %s gehört zur Datenbank und wird nicht überwacht."},
    {rszImportFolderRetry, "rszImportFolderRetry", u"%s wurde nicht gespeichert; der Import wird später wiederholt."},
    {rszImportFolderMoveFailed, "rszImportFolderMoveFailed", u"%s ließ sich nicht in den Unterordner „importiert“ verschieben."},
    {rszImportFolderStatus, "rszImportFolderStatus", u"Importordner: %s"},
    {rszImportFolderSeeLog, "rszImportFolderSeeLog", u"%d Fehler, siehe Importprotokoll"},
    {rszDialogTitleImportFolder, "rszDialogTitleImportFolder", u"Importordner wählen"},
    {rszMsgRepairUnopened, "rszMsgRepairUnopened", u"Im Datensatzordner liegen noch %d Dateien.\n\rSoll der Index aus ihnen neu aufgebaut werden?"},
};

// QHash::insert replaces an existing key, so if a number appeared twice in the array the later
// text would win.
QHash<int, QString> GermanTable()
{
    QHash<int, QString> table;
    for (const TResStringEntry &entry : kGermanStrings)
        table.insert(entry.Number, QString::fromUtf16(entry.German));
    return table;
}

// A function-local static built on first use from the German texts; the returned reference is
// mutable, so the overwrites made by LoadLanguageModule and ResetStringTable are what every later
// LoadResString sees.
QHash<int, QString> &CurrentTable()
{
    static QHash<int, QString> table = GermanTable();
    return table;
}

// A second, never modified copy of the German texts: ResetStringTable copies it back, and
// CheckLanguageModule uses it to recognise valid numbers whatever module is loaded.
const QHash<int, QString> &German()
{
    static const QHash<int, QString> table = GermanTable();
    return table;
}

// Only 1 to 32 letters, digits, underscores or hyphens pass, so the code cannot add a dot, slash,
// backslash or drive colon to the module path; "ENU" passes, "../x" and an empty code fail.
bool IsPlainCode(const QString &code)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return plain.match(code).hasMatch();
}

// Turns the text after "=" into the string to store, accepting the escapes \n, \r, \t, \s (blank)
// and \\; for example "a\sb" becomes "a b". Any other escape letter fails, as does a trailing lone
// backslash. The caller discards the partly filled text on failure.
bool Unescape(QStringView raw, QString &text)
{
    text.clear();
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // Raw control characters, tab included, and DEL are refused, so a line feed or tab in a
        // text must be written as its escape.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        if (c != u'\\') {
            text.append(c);
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (++i == raw.size())
            return false;
        switch (raw[i].unicode()) {
        case 'n': text.append(u'\n'); break;
        case 'r': text.append(u'\r'); break;
        case 't': text.append(u'\t'); break;
        case 's': text.append(u' '); break;
        case '\\': text.append(u'\\'); break;
        default: return false;
        }
    }
    return true;
}

// Writes a text in the form Unescape reads back: line feed, carriage return, tab and backslash
// become escapes, and blanks stay literal except the trailing run, which becomes \s. For example
// "über " is written "über\s", while "a b" stays "a b".
QString Escape(const QString &text)
{
    // keep ends up as the index just after the last non-blank character, so every blank at or
    // beyond it belongs to the trailing run; an all-blank text gives 0, and all its blanks become
    // \s.
    qsizetype keep = text.size();
    while (keep > 0 && text[keep - 1] == u' ')
        --keep;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case ' ': out += i >= keep ? QStringLiteral("\\s") : QStringLiteral(" "); break;
        default: out += c;
        }
    }
    return out;
}

// Lists each %s and %d in the order they occur, for example "<%s> ... %s ... %s" gives three %s
// entries. CheckLanguageModule compares these lists directly, so order and count both matter.
QStringList Placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    return found;
}

// Gives "none" for a text without placeholders, so the problem message never shows an empty list.
QString PlaceholderList(const QString &text)
{
    const QStringList found = Placeholders(text);
    return found.isEmpty() ? QStringLiteral("none") : found.join(u' ');
}

// Counts blanks from the end only; an all-blank text counts every character, and the bound stops
// the loop at the string's size.
qsizetype TrailingBlanks(const QString &text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == u' ')
        ++count;
    return count;
}

// Only the first occurrence is replaced; a text with three %s keeps the other two, and a text
// without the placeholder comes back unchanged.
QString ReplaceFirst(QString text, QStringView placeholder, const QString &by)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), by);
    return text;
}

} // namespace

// A number missing from the table yields an empty string, the default of QHash::value.
QString LoadResString(int number)
{
    return CurrentTable().value(number);
}

// Discards every text a module installed by copying the German table back over the current one.
void ResetStringTable()
{
    CurrentTable() = German();
}

// The module name is a fixed prefix with the language code as its extension, so "ENU" names a file
// ending in ".ENU".
QString LanguageModuleFileName(const QString &languageCode)
{
    return QStringLiteral("Kavisto.") + languageCode;
}

// The reset comes before every check, so each failure below leaves the German texts, not a
// previously loaded language. On success, numbers absent from the module keep their German text,
// and module numbers unknown to the table are ignored.
bool LoadLanguageModule(const QString &folder, const QString &languageCode)
{
    ResetStringTable();
    // The code comes from the settings store: never let it point elsewhere.
    if (!IsPlainCode(languageCode))
        return false;
    QString path = folder;
    // A separator is added only to a non-empty folder that lacks one; an empty folder leaves a
    // bare file name, which QFile resolves against the current directory.
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    QFile file(path + LanguageModuleFileName(languageCode));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also counts as failure, so a partly read file is never
    // parsed.
    if (file.error() != QFileDevice::NoError)
        return false;
    std::map<int, QString> texts;
    // Parsing is all-or-nothing: one bad line means no text of the module is applied.
    if (!ParseLanguageModule(bytes, texts))
        return false;
    // Checking contains before assigning keeps the table's key set fixed at the German numbers.
    QHash<int, QString> &table = CurrentTable();
    for (const auto &[number, text] : texts)
        if (table.contains(number))
            table[number] = text;
    return true;
}

// Fills the first %s with the text, for example "Übersprungen: %s" with "a.txt" gives
// "Übersprungen: a.txt".
QString FormatResString(int number, const QString &text)
{
    return ReplaceFirst(LoadResString(number), u"%s", text);
}

// Fills the first %d with the decimal value, for example "%d importiert" with 3 gives "3
// importiert".
QString FormatResString(int number, int value)
{
    return ReplaceFirst(LoadResString(number), u"%d", QString::number(value));
}

// A view on the static array, so it stays valid for the program's lifetime and lists entries in
// array order.
std::span<const TResStringEntry> ResStringEntries()
{
    return kGermanStrings;
}

// Reads the unchanged German table, so the result does not depend on any loaded module.
QString GermanResString(int number)
{
    return German().value(number);
}

// texts is cleared first, so a failed parse never leaves entries from an earlier call. The error,
// when a pointer is given, reads "line N: reason", with N 0 for an encoding error.
bool ParseLanguageModule(const QByteArray &bytes, std::map<int, QString> &texts, QString *error)
{
    texts.clear();
    auto fail = [error](int lineNumber, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
        return false;
    };
    // A stateless decoder sees the whole file at once, and hasError reports any invalid UTF-8
    // sequence in it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString whole = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(0, QStringLiteral("not UTF-8 text"));
    QStringView rest(whole);
    // A UTF-8 byte-order mark decodes to U+FEFF and is dropped, so the first line's number is not
    // preceded by it.
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.mid(1);
    int lineNumber = 0;
    // Lines split at LF with one CR before it dropped, so LF and CR LF files both work. Blank and
    // comment lines are counted too, so reported numbers match an editor's, and a final LF leaves
    // rest empty instead of adding a line.
    while (!rest.isEmpty()) {
        ++lineNumber;
        qsizetype end = rest.indexOf(u'\n');
        QStringView line = end < 0 ? rest : rest.left(end);
        rest = end < 0 ? QStringView() : rest.mid(end + 1);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // -1 means no "=" at all and 0 means an empty number before it; both are rejected.
        if (equals <= 0)
            return fail(lineNumber, QStringLiteral("expected number=text"));
        const QStringView numberText = line.left(equals);
        bool ok = false;
        const int number = numberText.toInt(&ok);
        // The number must be bare digits: no sign, no surrounding blanks, at most nine characters.
        // Nine digits stay below the int limit (999999999 < 2147483647). "12=x" passes, while
        // "+12=x", " 12=x" and "-1=x" fail.
        if (!ok || number < 0 || numberText.size() > 9 || numberText.trimmed() != numberText
            || numberText.startsWith(u'+'))
            return fail(lineNumber, QStringLiteral("bad string number"));
        QString text;
        // Only the first "=" separates, so "5=a=b" stores "a=b" for number 5.
        if (!Unescape(line.mid(equals + 1), text))
            return fail(lineNumber, QStringLiteral("bad escape or control character"));
        // emplace does not overwrite, so a second line with the same number fails the whole parse
        // instead of silently winning.
        if (!texts.emplace(number, text).second)
            return fail(lineNumber, QStringLiteral("number %1 appears twice").arg(number));
    }
    return true;
}

// Writes the texts in ascending number order, as the map iterates. Each line is preceded by a
// blank line and a comment naming the entry when the number is in the German array. The header and
// name lines start with "#", so ParseLanguageModule skips them when the output is read back.
QByteArray LanguageModuleBytes(const std::map<int, QString> &texts)
{
    QString out = QStringLiteral("# Kavisto language module: number=text, UTF-8.\n"
                                 "# Escapes: \\n line feed, \\r carriage return, \\t tab, \\s blank, \\\\ backslash.\n");
    for (const auto &[number, text] : texts) {
        for (const TResStringEntry &entry : kGermanStrings)
            if (entry.Number == number)
                out += QStringLiteral("\n# %1\n").arg(QLatin1StringView(entry.Name));
        out += QStringLiteral("%1=%2\n").arg(number).arg(Escape(text));
    }
    return out.toUtf8();
}

// A parse error comes back as a one-element list holding the error text. Otherwise the list names
// every German number that is missing, differs in its placeholder sequence or trailing blank
// count, and every module number the German table lacks. An empty list means no problem was found.
QStringList CheckLanguageModule(const QByteArray &bytes)
{
    std::map<int, QString> texts;
    QString error;
    if (!ParseLanguageModule(bytes, texts, &error))
        return {error};
    QStringList problems;
    for (const TResStringEntry &entry : kGermanStrings) {
        const QString german = QString::fromUtf16(entry.German);
        const auto found = texts.find(entry.Number);
        if (found == texts.end()) {
            problems.append(QStringLiteral("%1 (%2) is missing").arg(entry.Number).arg(QLatin1StringView(entry.Name)));
            continue;
        }
        // The lists are compared in order, so a module text "%s %d" against German "%d %s" is
        // reported although both hold one of each.
        if (Placeholders(found->second) != Placeholders(german))
            problems.append(QStringLiteral("%1 (%2) has placeholders %3 instead of %4")
                                .arg(entry.Number)
                                .arg(QLatin1StringView(entry.Name), PlaceholderList(found->second),
                                     PlaceholderList(german)));
        // Trailing blanks are compared exactly; German "über " has one, so a translation ending
        // without a blank is reported.
        if (TrailingBlanks(found->second) != TrailingBlanks(german))
            problems.append(QStringLiteral("%1 (%2) ends with %3 blanks instead of %4")
                                .arg(entry.Number)
                                .arg(QLatin1StringView(entry.Name))
                                .arg(TrailingBlanks(found->second))
                                .arg(TrailingBlanks(german)));
    }
    // Uses the German table, not the current one, so the check is the same whatever module is
    // loaded.
    for (const auto &[number, text] : texts)
        if (!German().contains(number))
            problems.append(QStringLiteral("%1 is not a string number").arg(number));
    return problems;
}
