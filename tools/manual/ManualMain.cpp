// kavisto-manual: builds one language's user manual as a PDF file from its
// Markdown source and the pictures taken by kavisto-screenshots.
//
//   kavisto-manual SOURCE.md IMAGE-FOLDER OUTPUT.pdf
#include "ManualBook.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kavisto-manual SOURCE.md IMAGE-FOLDER OUTPUT.pdf\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kavisto-manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const TManualSource source = ParseManualSource(QString::fromUtf8(file.readAll()));
    const QString error = WriteManualPdf(source, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "kavisto-manual: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
