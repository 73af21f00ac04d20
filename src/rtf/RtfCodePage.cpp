#include "RtfCodePage.h"

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; undefined positions
// are left as they are in Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

void TRtfCodePage::Select(int codePage)
{
    if (codePage == FCodePage)
        return;
    FDecoder.reset();
    FCodePage = 1252;
    if (codePage == 1252 || codePage <= 0)
        return;
    // Qt knows other code pages only when it was built with ICU; without it
    // the document is read as Windows-1252, which keeps ASCII right.
    const QByteArray names[] = {"windows-" + QByteArray::number(codePage), "CP" + QByteArray::number(codePage),
                                "IBM" + QByteArray::number(codePage)};
    for (const QByteArray &name : names) {
        auto decoder = std::make_unique<QStringDecoder>(name.constData());
        if (decoder->isValid()) {
            FDecoder = std::move(decoder);
            FCodePage = codePage;
            return;
        }
    }
}

QString TRtfCodePage::Decode(unsigned char byte)
{
    if (FDecoder) {
        const char c = static_cast<char>(byte);
        // A lead byte of a multi-byte code page gives nothing yet; the
        // decoder keeps it until its second byte arrives.
        return FDecoder->decode(QByteArrayView(&c, 1));
    }
    if (byte >= 0x80 && byte < 0xA0)
        return QString(QChar(kWindows1252High[byte - 0x80]));
    return QString(QChar(byte));
}
