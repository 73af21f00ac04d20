#pragma once
// Poppler's command-line tools read back what the report code wrote, the way
// any PDF viewer would: page count and size, the text, the fonts and the
// images of a file.

#include <QString>
#include <QStringList>

namespace PdfTools {

struct TToolRun {
    int ExitCode = -1;
    QString Out;
};

// Runs the tool (pdfinfo, pdftotext, pdffonts, pdfimages) with the arguments.
TToolRun Run(const QString &tool, const QStringList &arguments);

// pdfinfo's value of the key ("Pages", "Page size"), empty when missing.
QString Info(const QString &pdf, const QString &key);
// The text of the file, pages separated by form feeds.
QString Text(const QString &pdf);
// pdffonts' rows below its header: one per font.
QStringList FontRows(const QString &pdf);
// pdfimages -list's rows below its header: one per raster image.
QStringList ImageRows(const QString &pdf);

} // namespace PdfTools
