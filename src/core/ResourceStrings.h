#pragma once
// The numbered string table. Every text the user reads is looked up here by
// its number. German is built in; a language module ("Kavisto.ENU",
// "Kavisto.FRA", ...) replaces the texts of the numbers it holds.
//
// Language module file format (plain text, so translators can edit it):
// - UTF-8, an optional byte-order mark is skipped; lines end with LF or CR LF.
// - Blank lines and lines starting with '#' are ignored.
// - Every other line is one entry: the decimal string number, '=', the text.
//   The text is everything after the first '=' up to the line end, blanks
//   included. Escapes: \n line feed, \r carriage return, \t tab, \s blank,
//   \\ backslash. "\s" lets a text end with a visible blank that no editor
//   strips ("OVEL KAV\s"). Raw control characters are not allowed.
// - A number may appear once. Numbers the table does not know are ignored
//   by the loader (the checker reports them).
// A module that breaks any of these rules is rejected as a whole: a half-read
// translation would mix languages without anyone noticing.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <span>

constexpr int rszProgRise1 = 65040;
constexpr int rszProgRise2 = 65041;
constexpr int rszSearchDate = 65042;
constexpr int rszSearchFrom = 65043;
constexpr int rszSearchTo = 65044;
constexpr int rszSearchFind = 65046;
constexpr int rszSearchCancel = 65047;
constexpr int rszSearchUpperCase = 65048;
constexpr int rszSearchWholeWord = 65049;
constexpr int rszSetupTemperatureUnit = 65050;
constexpr int rszSetupLengthUnit = 65051;
constexpr int rszProgBurnTime = 65056;
constexpr int rszProgVacuumTime = 65057;
constexpr int rszProgVacuum = 65058;
constexpr int rszProgCoolTemperature = 65059;
constexpr int rszProgCoolTime = 65060;
constexpr int rszProgVkrBurnTemp = 65061;
constexpr int rszProgVkrBurnTime = 65062;
constexpr int rszProgVkrLiftPos = 65063;
constexpr int rszProgPressureStartTemperature = 65064;
constexpr int rszProgPressureTemperature = 65065;
constexpr int rszProgPressureTime = 65066;
constexpr int rszProgPressure = 65067;
constexpr int rszProgPressureTemperature2 = 65068;
constexpr int rszProgPressureTime2 = 65069;
constexpr int rszProgPressure2 = 65070;
constexpr int rszProgParameter = 65071;
constexpr int rszDataMaterial = 65072;
constexpr int rszDataProgram = 65073;
constexpr int rszDataSaveDate = 65074;
constexpr int rszDataSaveTime = 65075;
constexpr int rszDataDeviceType = 65076;
constexpr int rszDataDeviceNo = 65077;
constexpr int rszDataName = 65078;
constexpr int rszDataNotice = 65079;
constexpr int rszComment = 65080;
constexpr int rszProgPreDryTemperature = 65081;
constexpr int rszProgPreDryTime = 65082;
constexpr int rszProgPreVacuumTime = 65083;
constexpr int rszProgSlewRate = 65084;
constexpr int rszProgRiseTime = 65085;
constexpr int rszProgVacuumOnTemperature = 65086;
constexpr int rszProgBurnTemperature = 65087;
constexpr int rszReadoutTime = 65089;
constexpr int rszReadoutTemperature = 65090;
constexpr int rszReadoutPressure = 65091;
constexpr int rszReadoutTravel = 65092;
constexpr int rszReadoutVacuum = 65093;
constexpr int rszUnitMinutes = 65094;
constexpr int rszUnitCelsius = 65095;
constexpr int rszUnitFahrenheit = 65096;
constexpr int rszUnitVacuum = 65097;
constexpr int rszUnitMillimetre = 65098;
constexpr int rszUnitInch = 65099;
constexpr int rszUnitPressure = 65100;
constexpr int rszUnitLiftPos = 65101;
constexpr int rszDataOperator = 65102;
constexpr int rszDataOrderNo = 65103;
constexpr int rszSMenuHandleDelete = 65104;
constexpr int rszMMenuSetup = 65105;
constexpr int rszSMenuSetupHelpOn = 65106;
constexpr int rszSMenuSetupLang = 65107;
constexpr int rszSSMenuSetupLangGER = 65108;
constexpr int rszSSMenuSetupLangENU = 65109;
constexpr int rszSSMenuSetupLangFRA = 65110;
constexpr int rszSMenuSetupDebugOn = 65111;
constexpr int rszSMenuSetupOptions = 65112;
constexpr int rszMMenuInfo = 65113;
constexpr int rszSMenuInfoHelp = 65114;
constexpr int rszSMenuInfoInfo = 65115;
constexpr int rszSMenuInfoEula = 65116;
constexpr int rszAboutVersion = 65117;
constexpr int rszDialogTitleHelp = 65120;
constexpr int rszDialogTitleEula = 65121;
constexpr int rszDialogTitleImport = 65122;
constexpr int rszDataSet = 65123;
constexpr int rszMMenuDataBase = 65124;
constexpr int rszSMenuDBNew = 65125;
constexpr int rszSMenuDBOpen = 65126;
constexpr int rszSMenuDBClose = 65127;
constexpr int rszSMenuImportProcessData = 65128;
constexpr int rszSMenuExportProcessData = 65129;
constexpr int rszSMenuDBPrinterSetup = 65130;
constexpr int rszSMenuDBPageSetup = 65131;
constexpr int rszSMenuDBPrint = 65132;
constexpr int rszSMenuDBExit = 65133;
constexpr int rszMMenuHandle = 65134;
constexpr int rszSMenuHandleSeek = 65135;
constexpr int rszTitleDBSearch = 65136;
constexpr int rszTitlePDFViewer = 65137;
constexpr int rszTitleHTMViewer = 65138;
constexpr int rszTitleRTFViewer = 65139;
constexpr int rszErrorHeader = 65140;
constexpr int rszErrorCreateFolder = 65141;
constexpr int rszErrorReadFile = 65142;
constexpr int rszErrorWriteFile = 65143;
constexpr int rszMsgLanguageChange = 65144;
constexpr int rszMsgDeleteRecord = 65145;
constexpr int rszFilterAllFiles = 65146;
constexpr int rszFilterDatabase = 65147;
constexpr int rszFilterHelp = 65148;
constexpr int rszFilterEula = 65149;
constexpr int rszDialogTitleNewDatabase = 65150;
constexpr int rszDialogTitleOpenDatabase = 65151;
constexpr int rszApplicationTitle = 65163;
constexpr int rszProgramCaption = 65164;
constexpr int rszTitleAbout = 65165;
constexpr int rszTitleDebug = 65166;
constexpr int rszTitleSetup = 65167;
constexpr int rszErrorFileTooLarge = 65200;
constexpr int rszMsgDatabaseLocked = 65220;
constexpr int rszTitleReadOnly = 65221;
constexpr int rszMsgDatabaseLockFailed = 65222;
constexpr int rszLockHolderUnknown = 65223;
constexpr int rszPdfErrorUnknown = 65230;
constexpr int rszPdfErrorFileNotFound = 65231;
constexpr int rszPdfErrorInvalidFormat = 65232;
constexpr int rszPdfErrorPassword = 65233;
constexpr int rszPdfErrorSecurity = 65234;
constexpr int rszViewerPreviousPage = 65235;
constexpr int rszViewerNextPage = 65236;
constexpr int rszViewerZoomOut = 65237;
constexpr int rszViewerZoomIn = 65238;
constexpr int rszViewerFitWidth = 65239;
constexpr int rszViewerFitPage = 65240;
constexpr int rszButtonCreate = 65270;
constexpr int rszButtonCancel = 65271;
constexpr int rszSetupTabDisplay = 65272;
constexpr int rszImportCountImported = 65273;
constexpr int rszImportCountSkipped = 65274;
constexpr int rszImportCountWithoutData = 65275;
constexpr int rszImportSkippedFile = 65276;
constexpr int rszImportReasonFewLines = 65277;
constexpr int rszImportReasonNoBlock = 65278;
constexpr int rszImportWithoutDataFile = 65279;
constexpr int rszSMenuDBRecent = 65280;
constexpr int rszMsgRecentMissing = 65281;
constexpr int rszSetupTabStart = 65282;
constexpr int rszSetupOpenLastDatabase = 65283;
constexpr int rszGraphShowSetPoint = 65300;
constexpr int rszReadoutSetPoint = 65301;
constexpr int rszSetupTabAnalysis = 65302;
constexpr int rszSetupHoldDeviation = 65303;
constexpr int rszSetupSlowRamp = 65304;
constexpr int rszSetupVacuumShortfall = 65305;
constexpr int rszAnalysisTitle = 65306;
constexpr int rszAnalysisStep = 65307;
constexpr int rszAnalysisKind = 65308;
constexpr int rszAnalysisTemperature = 65309;
constexpr int rszAnalysisProgrammedRate = 65310;
constexpr int rszAnalysisAchievedRate = 65311;
constexpr int rszAnalysisMeanDeviation = 65312;
constexpr int rszAnalysisMaxDeviation = 65313;
constexpr int rszAnalysisMinDeviation = 65314;
constexpr int rszAnalysisVacuum = 65315;
constexpr int rszAnalysisWarning = 65316;
constexpr int rszAnalysisKindEmpty = 65317;
constexpr int rszAnalysisKindHold = 65318;
constexpr int rszAnalysisKindRamp = 65319;
constexpr int rszAnalysisWarnHold = 65320;
constexpr int rszAnalysisWarnSlowRamp = 65321;
constexpr int rszAnalysisWarnVacuum = 65322;
constexpr int rszAnalysisSummary = 65323;
constexpr int rszAnalysisNoProgram = 65324;
constexpr int rszSMenuHandleCompare = 65325;
constexpr int rszSMenuHandleCompareOff = 65326;
constexpr int rszCompareAsk = 65327;
constexpr int rszCompareName = 65328;
constexpr int rszAnalysisRamps = 65329;
constexpr int rszMMenuEvaluation = 65330;
constexpr int rszSMenuEvalStatistics = 65331;
constexpr int rszTitleStatistics = 65332;
constexpr int rszStatsGrouping = 65333;
constexpr int rszStatsByFurnace = 65334;
constexpr int rszStatsFigure = 65335;
constexpr int rszStatsFigureHold = 65336;
constexpr int rszStatsFigureRamp = 65337;
constexpr int rszStatsFigureVacuum = 65338;
constexpr int rszStatsFigureRms = 65339;
constexpr int rszStatsColGroup = 65340;
constexpr int rszStatsColCount = 65341;
constexpr int rszStatsColWarnings = 65342;
constexpr int rszStatsColMedian = 65343;
constexpr int rszStatsColP10 = 65344;
constexpr int rszStatsColP90 = 65345;
constexpr int rszStatsColTrend = 65346;
constexpr int rszStatsColFlag = 65347;
constexpr int rszStatsRefresh = 65348;
constexpr int rszStatsCancelled = 65349;
constexpr int rszStatsUnreadable = 65350;
constexpr int rszSetupTrendRamp = 65351;
constexpr int rszSetupTrendHold = 65352;
constexpr int rszSetupTrendVacuum = 65353;
constexpr int rszStatsRecordGone = 65354;
constexpr int rszReportTitle = 65360;
constexpr int rszReportSourceFile = 65361;
constexpr int rszReportChecked = 65362;
constexpr int rszReportDate = 65363;
constexpr int rszReportPage = 65364;
constexpr int rszReportNoProgram = 65365;
constexpr int rszReportNoWarnings = 65366;
constexpr int rszReportGraph = 65367;
constexpr int rszSMenuReportPdf = 65368;
constexpr int rszSMenuReportPrint = 65369;
constexpr int rszSMenuReportsPdf = 65370;
constexpr int rszSMenuExportCsv = 65371;
constexpr int rszSMenuGraphImage = 65372;
constexpr int rszReportOpenAfterSave = 65373;
constexpr int rszReportRangeAll = 65374;
constexpr int rszReportRangeDates = 65375;
constexpr int rszReportRangeSearch = 65376;
constexpr int rszReportProgress = 65377;
constexpr int rszSetupLabName = 65378;
constexpr int rszSetupLabAddress = 65379;
constexpr int rszFilterPdf = 65380;
constexpr int rszFilterCsv = 65381;
constexpr int rszFilterImage = 65382;
constexpr int rszCsvTime = 65383;
constexpr int rszCsvTemperature = 65384;
constexpr int rszCsvVacuum = 65385;
constexpr int rszCsvPressure = 65386;
constexpr int rszCsvTravel = 65387;
constexpr int rszCsvSetPoint = 65388;
constexpr int rszImageSize = 65389;
constexpr int rszReportNoRecords = 65390;
constexpr int rszReportNotWritten = 65391;
constexpr int rszSMenuDBRepair = 65400;
constexpr int rszMsgRepairConfirm = 65401;
constexpr int rszMsgRepairDone = 65402;
constexpr int rszMsgRepairUnreadable = 65403;
constexpr int rszMsgRepairIntact = 65404;
constexpr int rszMsgRepairOrphans = 65405;
constexpr int rszMsgRepairOrphansAdded = 65406;
constexpr int rszMsgRepairBackup = 65407;
constexpr int rszImportCountDuplicates = 65408;
constexpr int rszImportDuplicateFile = 65409;
constexpr int rszSetupSkipImportedFiles = 65410;
constexpr int rszSetupTabImport = 65411;
constexpr int rszSetupImportFolder = 65412;
constexpr int rszSetupImportFolderChoose = 65413;
constexpr int rszSetupMoveImported = 65414;
constexpr int rszSMenuImportLog = 65415;
constexpr int rszImportLogTitle = 65416;
constexpr int rszImportLogClear = 65417;
constexpr int rszImportLogClose = 65418;
constexpr int rszImportFolderImported = 65419;
constexpr int rszImportFolderUnreachable = 65420;
constexpr int rszImportFolderReachable = 65421;
constexpr int rszImportFolderRefused = 65422;
constexpr int rszImportFolderRetry = 65423;
constexpr int rszImportFolderMoveFailed = 65424;
constexpr int rszImportFolderStatus = 65425;
constexpr int rszImportFolderSeeLog = 65426;
constexpr int rszDialogTitleImportFolder = 65427;
constexpr int rszMsgRepairUnopened = 65428;

constexpr int kFirstResString = 65040;
constexpr int kLastResString = 65428;

// The text of the number in the current table (German or the loaded module);
// empty for a number the table does not hold.
QString LoadResString(int number);

// Replaces the German texts by those of the module for the language code,
// read from the folder (a file system folder or a Qt resource folder such as
// ":/ui/lang"). Returns false and keeps the German table when the module is
// missing, unreadable or malformed, or when the code is not a plain name.
bool LoadLanguageModule(const QString &folder, const QString &languageCode);

// Back to the built-in German table.
void ResetStringTable();

// The file name of the module for a language code: "Kavisto." + code.
QString LanguageModuleFileName(const QString &languageCode);

// The text of the number with its first "%s" replaced by the text, or its
// first "%d" by the value. The substitution is literal (no printf), so a
// translated text with wrong placeholders cannot crash the program.
QString FormatResString(int number, const QString &text);
QString FormatResString(int number, int value);

// The built-in table, in number order.
struct TResStringEntry {
    int Number;
    const char *Name;      // the rsz identifier
    const char16_t *German;
};
std::span<const TResStringEntry> ResStringEntries();
// The built-in German text of a number (empty when unknown).
QString GermanResString(int number);

// Reads a module's bytes into number -> text. On a format fault returns false
// with a message naming the line.
bool ParseLanguageModule(const QByteArray &bytes, std::map<int, QString> &texts, QString *error = nullptr);
// The module file image of the texts, with comments naming each entry; the
// inverse of ParseLanguageModule.
QByteArray LanguageModuleBytes(const std::map<int, QString> &texts);
// Everything wrong with a module: format faults, numbers missing or unknown,
// placeholders ("%s", "%d") that differ from the German text in kind or
// order, trailing blanks that differ. Empty when the module is complete.
QStringList CheckLanguageModule(const QByteArray &bytes);
