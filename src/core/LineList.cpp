#include "LineList.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace {

// Windows-1252 bytes 80..9F; the unassigned ones map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

// Returns -1 when the character has no Windows-1252 byte.
int encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);

} // namespace

namespace TextCodec {

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeByte(in[i]);
    return text;
}

bool EncodeWindows1252(QStringView text, QByteArray &out)
{
    out.reserve(out.size() + text.size());
    for (QChar c : text) {
        const int b = encodeChar(c.unicode());
        if (b < 0)
            return false;
        out.append(static_cast<char>(b));
    }
    return true;
}

bool IsWindows1252(QStringView text)
{
    for (QChar c : text)
        if (encodeChar(c.unicode()) < 0)
            return false;
    return true;
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *p = text.data();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

} // namespace TextCodec

namespace {

QString decodeFileText(QByteArrayView bytes, TTextEncoding &encoding)
{
    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        encoding = TTextEncoding::Utf8;
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (bytes.startsWith(kUtf16LEBom)) {
        encoding = TTextEncoding::Utf16LE;
        QStringDecoder decoder(QStringConverter::Utf16LE);
        text = decoder(bytes.sliced(2));
    } else if (bytes.startsWith(kUtf16BEBom)) {
        encoding = TTextEncoding::Utf16BE;
        QStringDecoder decoder(QStringConverter::Utf16BE);
        text = decoder(bytes.sliced(2));
    } else {
        encoding = TTextEncoding::Ansi;
        text = TextCodec::DecodeWindows1252(bytes);
    }
    return text;
}

// Calls found(start, length) for every line of the text, split as SplitLines does.
template <typename Found>
void forEachLine(QStringView text, Found found)
{
    const qsizetype n = text.size();
    const QChar *p = text.data();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        found(start, i - start);
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        found(start, n - start);
}

} // namespace

TLineViews::TLineViews(QByteArray &&bytes)
{
    {
        const QByteArray held = std::move(bytes);
        FText = decodeFileText(held, Encoding);
    }
    QStringView text(FText);
    if (text.size() > qsizetype(UINT32_MAX))
        text = text.first(qsizetype(UINT32_MAX));
    size_t count = 0;
    forEachLine(text, [&count](qsizetype, qsizetype) { ++count; });
    FLines.reserve(count);
    forEachLine(text, [this](qsizetype start, qsizetype length) {
        FLines.push_back(TSpan{static_cast<quint32>(start), static_cast<quint32>(length)});
    });
}

void TLineList::LoadFromBytes(QByteArrayView bytes)
{
    Lines = TextCodec::SplitLines(decodeFileText(bytes, Encoding));
}

TLineList TLineList::FromBytes(QByteArrayView bytes)
{
    TLineList list;
    list.LoadFromBytes(bytes);
    return list;
}

TTextEncoding TLineList::EffectiveEncoding() const
{
    if (Encoding != TTextEncoding::Ansi)
        return Encoding;
    // Windows-1252 text that begins with the characters of a byte-order mark
    // would read back in another encoding; UTF-8 with a mark keeps it intact.
    if (!Lines.isEmpty()) {
        const QString &first = Lines.first();
        if (first.startsWith(u"\u00EF\u00BB\u00BF") || first.startsWith(u"\u00FF\u00FE") || first.startsWith(u"\u00FE\u00FF"))
            return TTextEncoding::Utf8;
    }
    for (const QString &line : Lines)
        if (!TextCodec::IsWindows1252(line))
            return TTextEncoding::Utf8;
    return TTextEncoding::Ansi;
}

QByteArray TLineList::ToBytes() const
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : Lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : Lines) {
        text += line;
        text += u"\r\n";
    }

    QByteArray bytes;
    switch (EffectiveEncoding()) {
    case TTextEncoding::Ansi:
        TextCodec::EncodeWindows1252(text, bytes);
        break;
    case TTextEncoding::Utf8:
        bytes = kUtf8Bom + text.toUtf8();
        break;
    case TTextEncoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        bytes = kUtf16LEBom + QByteArray(encoder(text));
        break;
    }
    case TTextEncoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        bytes = kUtf16BEBom + QByteArray(encoder(text));
        break;
    }
    }
    return bytes;
}
