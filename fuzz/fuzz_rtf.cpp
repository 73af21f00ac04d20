// Rich text documents come from outside the program (a licence or help file
// the user picks): any bytes must be read without crashing, the reader must
// give the same document every time, and no unpaired surrogate may reach the
// text.
#include "rtf/RtfReader.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    const bool read = ReadRtf(bytes, first);
    if (read != LooksLikeRtf(bytes))
        std::abort();
    const QString text = first.toRawText();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()))
            std::abort();
        if (c.isLowSurrogate() && (i == 0 || !text.at(i - 1).isHighSurrogate()))
            std::abort();
        if (c.isHighSurrogate())
            ++i;
    }
    QTextDocument second;
    ReadRtf(bytes, second);
    if (second.toRawText() != text)
        std::abort();
    return 0;
}
