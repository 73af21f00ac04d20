#pragma once
// Turns a manual written in Markdown into an A4 PDF book: a title page with
// the table of contents and page numbers, the chapters, pictures scaled to the text width, and the page
// number at the foot of every page. The text stays text, so that it can be
// searched and copied in any PDF reader.
//
// The source begins with a few header lines, each "% key: value":
//   % title: Kavisto            the title on the first page
//   % subtitle: User manual     the line under it
//   % contents: Contents        the heading of the table of contents
//   % page: Page                the word before the page number at the foot

#include <QHash>
#include <QString>

struct TManualSource {
    QHash<QString, QString> Header;
    QString Markdown;
};

// Splits the header lines from the Markdown body.
TManualSource ParseManualSource(const QString &text);

// Writes the book; pictures named in the Markdown are looked up in the image
// folder. Returns an empty text, or what went wrong.
QString WriteManualPdf(const TManualSource &source, const QString &imageFolder, const QString &pdfPath);
