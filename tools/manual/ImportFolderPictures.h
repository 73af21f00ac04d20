#pragma once
// Pictures of the watched import folder for the user manual: the import log
// after a run over a furnace PC's inbox, and the options window on its
// "Importordner" tab with that folder set.

#include <QDir>
#include <QString>

class TfrmKAVMain;
class TScriptedDialogs;

// Makes a database of its own in workFolder with one sample firing, lets
// the main window watch a temporary folder holding two new firings, a copy
// of the one already imported and a note that is no furnace file, and saves
// import-log.png and options-import.png in output once the batch is done.
// The database is closed again and the folder no longer watched afterwards.
bool SaveImportFolderPictures(TfrmKAVMain &main, TScriptedDialogs &dialogs, const QDir &samples,
                              const QString &workFolder, const QString &output);
