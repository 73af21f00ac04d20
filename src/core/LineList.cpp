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

// Windows-1252 byte of every character below U+0300 and of U+2000..U+213F;
// -1 where there is none. All other characters have none.
struct TEncodeTables {
    std::array<short, 0x300> Low{};
    std::array<short, 0x140> Punctuation{};
};

constexpr TEncodeTables makeEncodeTables()
{
    TEncodeTables tables;
    for (auto &b : tables.Low)
        b = -1;
    for (auto &b : tables.Punctuation)
        b = -1;
    for (int c = 0; c < 0x100; ++c)
        if (c < 0x80 || c >= 0xA0)
            tables.Low[c] = static_cast<short>(c);
    for (int i = 0; i < 32; ++i) {
        const char16_t c = kHighControls[i];
        if (c < 0x300)
            tables.Low[c] = static_cast<short>(0x80 + i);
        else
            tables.Punctuation[c - 0x2000] = static_cast<short>(0x80 + i);
    }
    return tables;
}

constexpr TEncodeTables kEncodeTables = makeEncodeTables();

// Returns -1 when the character has no Windows-1252 byte.
inline int encodeChar(char16_t c)
{
    if (c < 0x300)
        return kEncodeTables.Low[c];
    if (c >= 0x2000 && c < 0x2140)
        return kEncodeTables.Punctuation[c - 0x2000];
    return -1;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LEBom("\xFF\xFE", 2);
const QByteArray kUtf16BEBom("\xFE\xFF", 2);

// Calls found(start, length) for every line of the text: lines end at CR LF,
// a lone CR or a lone LF; a last line without an end counts too.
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
    const qsizetype start = out.size();
    const qsizetype n = text.size();
    out.resize(start + n);
    char *d = out.data() + start;
    const char16_t *s = text.utf16();
    // Spans of pure ASCII, the bulk of every furnace file and index, are
    // narrowed in one go; only a span holding another character goes
    // through the table.
    constexpr qsizetype kSpan = 16;
    qsizetype i = 0;
    for (; i + kSpan <= n; i += kSpan) {
        char16_t any = 0;
        for (qsizetype k = 0; k < kSpan; ++k)
            any |= s[i + k];
        if (any < 0x80) {
            for (qsizetype k = 0; k < kSpan; ++k)
                d[i + k] = static_cast<char>(s[i + k]);
            continue;
        }
        for (qsizetype k = 0; k < kSpan; ++k) {
            const int b = encodeChar(s[i + k]);
            if (b < 0) {
                out.truncate(start);
                return false;
            }
            d[i + k] = static_cast<char>(b);
        }
    }
    for (; i < n; ++i) {
        const int b = encodeChar(s[i]);
        if (b < 0) {
            out.truncate(start);
            return false;
        }
        d[i] = static_cast<char>(b);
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
    forEachLine(text, [&](qsizetype start, qsizetype length) { lines.append(text.sliced(start, length).toString()); });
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

namespace {

// Windows-1252 text that begins with the characters of a byte-order mark
// would read back in another encoding; UTF-8 with a mark keeps it intact.
bool startsLikeByteOrderMark(const QStringList &lines)
{
    if (lines.isEmpty())
        return false;
    const QString &first = lines.first();
    return first.startsWith(u"\u00EF\u00BB\u00BF") || first.startsWith(u"\u00FF\u00FE") || first.startsWith(u"\u00FE\u00FF");
}

} // namespace

TTextEncoding TLineList::EffectiveEncoding() const
{
    if (Encoding != TTextEncoding::Ansi)
        return Encoding;
    if (startsLikeByteOrderMark(Lines))
        return TTextEncoding::Utf8;
    for (const QString &line : Lines)
        if (!TextCodec::IsWindows1252(line))
            return TTextEncoding::Utf8;
    return TTextEncoding::Ansi;
}

QByteArray TLineList::ToBytes() const
{
    qsizetype size = 0;
    for (const QString &line : Lines)
        size += line.size() + 2;
    if (Encoding == TTextEncoding::Ansi && !startsLikeByteOrderMark(Lines)) {
        // One pass: the lines are encoded straight into the file image; the
        // first character outside Windows-1252 ends it, and the whole text
        // is then written as UTF-8 instead.
        QByteArray bytes;
        bytes.reserve(size);
        bool fits = true;
        for (const QString &line : Lines) {
            if (!TextCodec::EncodeWindows1252(line, bytes)) {
                fits = false;
                break;
            }
            bytes += "\r\n";
        }
        if (fits)
            return bytes;
    }
    QString text;
    text.reserve(size);
    for (const QString &line : Lines) {
        text += line;
        text += u"\r\n";
    }

    QByteArray bytes;
    switch (Encoding) {
    case TTextEncoding::Ansi:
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
