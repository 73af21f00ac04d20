#pragma once
// What an import run did with the files it was given: which were imported,
// which were skipped and why, and which became records without any measured
// data. It counts and formats only; the main window's import and the watched
// import folder show the texts where they belong.

#include "processdata/FurnaceText.h"

#include <QString>
#include <QStringList>
#include <vector>

class TImportSummary {
public:
    // A file that became a record; without measured data it has neither data
    // points nor program steps.
    void AddImported(const QString &fileName, bool hasMeasuredData);
    void AddSkipped(const QString &fileName, TImportSkipReason reason);
    // A file whose firing is already a record, left out on request.
    void AddDuplicate(const QString &fileName);

    int ImportedCount() const { return FImported; }
    int SkippedCount() const { return int(FSkipped.size()); }
    int WithoutDataCount() const { return int(FWithoutData.size()); }
    int DuplicateCount() const { return int(FDuplicates.size()); }

    // "4 importiert, 2 übersprungen", followed by ", 1 ohne Messdaten" when
    // there is such a record and ", 1 bereits in der Datenbank" when a file
    // was left out as already imported; in the language of the string table.
    QString StatusText() const;
    // One line per skipped file with its reason, then one per record without
    // measured data.
    QStringList DetailLines() const;

private:
    struct TSkippedFile {
        QString FileName;
        TImportSkipReason Reason;
    };
    int FImported = 0;
    std::vector<TSkippedFile> FSkipped;
    QStringList FWithoutData;
    QStringList FDuplicates;
};
