#pragma once
// A list of text lines as it is stored in a file: process-data texts, record
// files and index files. The list remembers the text encoding its file had,
// so a file read with a byte-order mark is written back with the same mark.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

enum class TTextEncoding {
    Ansi,    // Windows-1252, no byte-order mark (what furnaces write)
    Utf8,    // UTF-8 with byte-order mark
    Utf16LE, // UTF-16 little endian with byte-order mark
    Utf16BE, // UTF-16 big endian with byte-order mark
};

class TLineList {
public:
    TLineList() = default;
    explicit TLineList(QStringList lines, TTextEncoding encoding = TTextEncoding::Ansi)
        : Lines(std::move(lines)), Encoding(encoding) {}

    QStringList Lines;
    TTextEncoding Encoding = TTextEncoding::Ansi;

    int Count() const { return static_cast<int>(Lines.size()); }
    const QString &operator[](int i) const { return Lines[i]; }
    void Add(const QString &line) { Lines.append(line); }
    // Empties the lines; the encoding stays for the next save.
    void Clear() { Lines.clear(); }

    // Replaces the lines (and the encoding) by the decoded bytes of a file.
    void LoadFromBytes(QByteArrayView bytes);
    static TLineList FromBytes(QByteArrayView bytes);

    // The file image: every line followed by CR LF, in the list's encoding.
    // An Ansi list holding a character that Windows-1252 cannot represent is
    // written as UTF-8 with a byte-order mark rather than losing the character.
    QByteArray ToBytes() const;
    // The encoding ToBytes() really uses.
    TTextEncoding EffectiveEncoding() const;

    friend bool operator==(const TLineList &, const TLineList &) = default;
};

// The lines of a file as views into its one decoded text, for reading a large
// file once (an import): the text costs two bytes per character plus eight
// bytes per line, where a TLineList holds a string of its own per line (about
// four times the file for short lines). Encoding and line splitting are those
// of TLineList::LoadFromBytes. Texts beyond 4 G characters are cut there
// (files are read only up to 256 MB).
class TLineViews {
public:
    // Decodes the bytes and releases them before the lines are found.
    explicit TLineViews(QByteArray &&bytes);

    qsizetype size() const { return static_cast<qsizetype>(FLines.size()); }
    QStringView operator[](qsizetype i) const
    {
        const TSpan &span = FLines[static_cast<size_t>(i)];
        return QStringView(FText).sliced(span.Start, span.Length);
    }
    TTextEncoding Encoding = TTextEncoding::Ansi;

private:
    struct TSpan {
        quint32 Start;
        quint32 Length;
    };
    QString FText;
    std::vector<TSpan> FLines;
};

namespace TextCodec {
// Every byte maps to one character and back: the five bytes Windows-1252
// leaves unassigned (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value.
QString DecodeWindows1252(QByteArrayView bytes);
// Appends the Windows-1252 bytes of text to out. False when a character has
// no Windows-1252 byte; out is then left as it was.
bool EncodeWindows1252(QStringView text, QByteArray &out);
bool IsWindows1252(QStringView text);
// Splits at CR LF, lone CR or lone LF; a final line break ends the last line
// without starting an empty one.
QStringList SplitLines(QStringView text);
} // namespace TextCodec
