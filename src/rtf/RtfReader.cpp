/*
 * Reads RTF bytes into a QTextDocument in a single pass of TRtfParser. Run sends each byte to
 * group handling, control words and symbols, or plain text. Opening a group pushes the current
 * TRtfState and closing it restores that state, so formatting set inside a group ends with it.
 * Text gathers in FPending under one character format and goes to the cursor when the format
 * changes, a paragraph ends or the document ends, all inside one edit block. The destination
 * decides whether bytes become shown text, colour table entries or nothing.
 */
#include "RtfReader.h"

#include "RtfCodePage.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <string_view>
#include <vector>

namespace {

// Groups nested deeper than this are read with the state of the deepest
// kept level: no real document comes near it, and a hostile one must not
// make the state stack grow without end.
constexpr int kMaxKeptDepth = 256;

// Skip drops everything, and ColourTable collects \red, \green and \blue, ending one entry at each
// semicolon.
enum class TDestination { Text, Skip, ColourTable };

struct TRtfState {
    TDestination Destination = TDestination::Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 24; // RTF's default of 12 pt
    int Colour = 0;      // index into the colour table; 0 is the text's own colour
    int FallbackCount = 1; // \uc: characters that follow \uN for readers without Unicode
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// Destinations whose content is never shown. Starred destinations ({\*\...})
// are skipped whatever their name.
constexpr std::array<std::string_view, 24> kSkippedDestinations = {
    "fonttbl",   "stylesheet", "info",          "pict",       "object",    "header",
    "headerl",   "headerr",    "headerf",       "footer",     "footerl",   "footerr",
    "footerf",   "footnote",   "listtable",     "listoverridetable", "revtbl", "filetbl",
    "rsidtbl",   "xmlnstbl",   "themedata",     "colorschememapping", "latentstyles", "datastore"};

bool IsSkippedDestination(std::string_view word)
{
    for (std::string_view name : kSkippedDestinations)
        if (name == word)
            return true;
    return false;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes and the document are held by reference and must outlive the parser.
class TRtfParser {
public:
    TRtfParser(const QByteArray &bytes, QTextDocument &document)
        : FBytes(bytes), FDocument(document), FCursor(&document)
    {
    }

    void Run()
    {
        FCursor.beginEditBlock();
        const qsizetype size = FBytes.size();
        while (FPos < size) {
            const char c = FBytes.at(FPos++);
            switch (c) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                ReadControl();
                break;
            // Line breaks in the source are not text; paragraphs come from \par or from a
            // backslash before a line break.
            case '\r':
            case '\n':
                break;
            default:
                PlainByte(static_cast<unsigned char>(c));
                break;
            }
        }
        FinishDocument();
        FCursor.endEditBlock();
    }

private:
    void OpenGroup()
    {
        FPendingFallback = 0;
        // Past kMaxKeptDepth only a counter grows, and CloseGroup takes from that counter before
        // the stack, so the deepest kept state stays in force.
        if (FStack.size() < kMaxKeptDepth)
            FStack.push_back(FState);
        else
            ++FExtraDepth;
        // Destination words count only as the first control of a group, which this flag marks.
        FGroupStart = true;
    }

    void CloseGroup()
    {
        FPendingFallback = 0;
        FGroupStart = false;
        if (FExtraDepth > 0) {
            --FExtraDepth;
            return;
        }
        if (FStack.empty())
            return; // a stray brace after the document's end
        FState = FStack.back();
        FStack.pop_back();
    }

    void ReadControl()
    {
        const qsizetype size = FBytes.size();
        if (FPos >= size)
            return;
        const char c = FBytes.at(FPos);
        if (!IsLetter(c)) {
            ++FPos;
            ControlSymbol(c);
            FGroupStart = false;
            return;
        }
        const qsizetype wordStart = FPos;
        // Names are cut at 32 letters, and any letters after that are then read as plain text.
        while (FPos < size && IsLetter(FBytes.at(FPos)) && FPos - wordStart < 32)
            ++FPos;
        const std::string_view word(FBytes.constData() + wordStart, static_cast<size_t>(FPos - wordStart));
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        // A minus counts only when a digit follows; otherwise it stays in the stream and is read
        // as text.
        if (FPos < size && FBytes.at(FPos) == '-' && FPos + 1 < size && FBytes.at(FPos + 1) >= '0'
            && FBytes.at(FPos + 1) <= '9') {
            negative = true;
            ++FPos;
        }
        int digits = 0;
        while (FPos < size && FBytes.at(FPos) >= '0' && FBytes.at(FPos) <= '9') {
            // Only the first ten digits accumulate, so the value stays within 9999999999 and
            // cannot overflow long long before the clamp to the int range below.
            if (digits < 10)
                parameter = parameter * 10 + (FBytes.at(FPos) - '0');
            ++digits;
            ++FPos;
            hasParameter = true;
        }
        if (FPos < size && FBytes.at(FPos) == ' ')
            ++FPos; // the blank that ends a control word belongs to it
        if (negative)
            parameter = -parameter;
        const bool groupStart = FGroupStart;
        FGroupStart = false;
        ControlWord(word, hasParameter, static_cast<int>(qBound<long long>(-2147483647LL, parameter, 2147483647LL)),
                    groupStart);
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            TextByte(static_cast<unsigned char>(c));
            break;
        case '\'': {
            // A \' needs two more bytes; when fewer remain, reading jumps to the end of the data.
            if (FPos + 2 > FBytes.size()) {
                FPos = FBytes.size();
                return;
            }
            const int high = HexValue(FBytes.at(FPos));
            const int low = HexValue(FBytes.at(FPos + 1));
            FPos += 2;
            // Bad hex digits drop the escape, but both bytes are still consumed.
            if (high < 0 || low < 0)
                return;
            if (ConsumeFallback())
                return;
            if (FState.Destination == TDestination::Text)
                AppendText(FCodePage.Decode(static_cast<unsigned char>(high * 16 + low)));
            break;
        }
        case '*':
            // An optional destination: this reader knows none of them.
            FState.Destination = TDestination::Skip;
            break;
        // \~ gives a non-breaking space and \_ a non-breaking hyphen.
        case '~':
            AppendText(QString(QChar(0x00A0)));
            break;
        case '_':
            AppendText(QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            NewParagraph();
            break;
        case '-': // an optional hyphen: the view breaks lines itself
        default:
            break;
        }
    }

    void ControlWord(std::string_view word, bool hasParameter, int parameter, bool groupStart)
    {
        // Destinations first: a skipped group ignores everything inside it.
        if (groupStart && IsSkippedDestination(word)) {
            FState.Destination = TDestination::Skip;
            return;
        }
        if (groupStart && word == "colortbl") {
            FState.Destination = TDestination::ColourTable;
            return;
        }
        // \bin is handled before the destination check, so its raw bytes are jumped over inside
        // skipped groups too; the jump is capped at the bytes that remain.
        if (word == "bin") {
            // Raw bytes follow (pictures); they must not be read as text.
            if (hasParameter && parameter > 0)
                FPos += qMin<qsizetype>(parameter, FBytes.size() - FPos);
            return;
        }
        if (FState.Destination == TDestination::Skip)
            return;
        if (FState.Destination == TDestination::ColourTable) {
            // Components are clamped to 0..255 and mark the entry as given; the entry itself is
            // stored at the next ';'.
            if (word == "red")
                FRed = qBound(0, parameter, 255), FColourGiven = true;
            else if (word == "green")
                FGreen = qBound(0, parameter, 255), FColourGiven = true;
            else if (word == "blue")
                FBlue = qBound(0, parameter, 255), FColourGiven = true;
            return;
        }
        // A toggle without a parameter, or with a nonzero one, switches on, so \b sets bold and
        // \b0 clears it.
        const bool on = !hasParameter || parameter != 0;
        if (word == "par" || word == "sect" || word == "page")
            NewParagraph();
        else if (word == "line")
            AppendText(QString(QChar(QChar::LineSeparator)));
        else if (word == "tab" || word == "cell" || word == "nestcell")
            AppendText(QStringLiteral("\t"));
        else if (word == "row" || word == "nestrow")
            EndTableRow();
        else if (word == "b")
            FState.Bold = on;
        else if (word == "i")
            FState.Italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth")
            FState.Underline = on;
        else if (word == "ulnone")
            FState.Underline = false;
        else if (word == "fs")
            FState.HalfPoints = hasParameter && parameter > 0 ? qMin(parameter, 3276) : 24;
        else if (word == "cf")
            FState.Colour = qMax(0, parameter);
        else if (word == "plain")
            ResetCharacterFormat();
        else if (word == "pard")
            FState.Alignment = Qt::AlignLeft;
        else if (word == "ql")
            FState.Alignment = Qt::AlignLeft;
        else if (word == "qc")
            FState.Alignment = Qt::AlignHCenter;
        else if (word == "qr")
            FState.Alignment = Qt::AlignRight;
        else if (word == "qj")
            FState.Alignment = Qt::AlignJustify;
        else if (word == "ansicpg")
            FCodePage.Select(parameter);
        else if (word == "uc")
            FState.FallbackCount = qBound(0, parameter, 16);
        else if (word == "u")
            UnicodeCharacter(parameter);
        else if (word == "emdash")
            AppendText(QString(QChar(0x2014)));
        else if (word == "endash")
            AppendText(QString(QChar(0x2013)));
        else if (word == "bullet")
            AppendText(QString(QChar(0x2022)));
        else if (word == "lquote")
            AppendText(QString(QChar(0x2018)));
        else if (word == "rquote")
            AppendText(QString(QChar(0x2019)));
        else if (word == "ldblquote")
            AppendText(QString(QChar(0x201C)));
        else if (word == "rdblquote")
            AppendText(QString(QChar(0x201D)));
        else if (word == "emspace" || word == "enspace" || word == "qmspace")
            AppendText(QStringLiteral(" "));
    }

    void ResetCharacterFormat()
    {
        FState.Bold = false;
        FState.Italic = false;
        FState.Underline = false;
        FState.HalfPoints = 24;
        FState.Colour = 0;
    }

    void UnicodeCharacter(int value)
    {
        // Values above 32767 are written as negative numbers.
        if (value < 0)
            value += 65536;
        if (value < 0 || value > 0xFFFF)
            return;
        const QChar character(static_cast<char16_t>(value));
        // A lone surrogate half is dropped; pairs arrive as two \u words.
        if (character.isHighSurrogate()) {
            // A second high half replaces a waiting one.
            FHighSurrogate = character;
        } else if (character.isLowSurrogate()) {
            if (!FHighSurrogate.isNull()) {
                const QChar pair[2] = {FHighSurrogate, character};
                AppendText(QString(pair, 2));
            }
            FHighSurrogate = QChar();
        } else if (value != 0) {
            AppendText(QString(character));
        }
        FPendingFallback = FState.FallbackCount;
    }

    // True when the character is one of those that stand in for the
    // preceding \uN and is to be dropped.
    bool ConsumeFallback()
    {
        if (FPendingFallback <= 0)
            return false;
        --FPendingFallback;
        return true;
    }

    void PlainByte(unsigned char byte)
    {
        // Text ends the group start, so a destination word after text in the same group is not
        // treated as a destination.
        FGroupStart = false;
        TextByte(byte);
    }

    void TextByte(unsigned char byte)
    {
        if (ConsumeFallback())
            return;
        if (FState.Destination == TDestination::ColourTable) {
            // Each ';' appends one entry, so the entry before the first ';' is index 0, which
            // CurrentFormat never applies.
            if (byte == ';')
                EndColour();
            return;
        }
        if (FState.Destination != TDestination::Text)
            return;
        if (byte < 0x20 && byte != '\t')
            return;
        // Bytes above 127 written directly belong to the code page as well.
        if (byte >= 0x80)
            AppendText(FCodePage.Decode(byte));
        else
            AppendText(QString(QChar(byte)));
    }

    void EndColour()
    {
        // An entry without any component becomes an invalid QColor, and CurrentFormat skips it, so
        // the text keeps its own colour.
        FColours.append(FColourGiven ? QColor(FRed, FGreen, FBlue) : QColor());
        FRed = FGreen = FBlue = 0;
        FColourGiven = false;
    }

    QTextCharFormat CurrentFormat() const
    {
        QTextCharFormat format;
        format.setFontWeight(FState.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(FState.Italic);
        format.setFontUnderline(FState.Underline);
        format.setFontPointSize(FState.HalfPoints / 2.0);
        if (FState.Colour > 0 && FState.Colour < FColours.size() && FColours.at(FState.Colour).isValid())
            format.setForeground(FColours.at(FState.Colour));
        return format;
    }

    void AppendText(const QString &text)
    {
        if (FState.Destination != TDestination::Text || text.isEmpty())
            return;
        const QTextCharFormat format = CurrentFormat();
        // Runs of equal format reach the cursor in one insertText; a change of format flushes the
        // previous run first.
        if (!FPending.isEmpty() && format != FPendingFormat)
            Flush();
        FPendingFormat = format;
        FPending += text;
        FBlockHasText = true;
    }

    void Flush()
    {
        if (FPending.isEmpty())
            return;
        FCursor.insertText(FPending, FPendingFormat);
        FPending.clear();
    }

    void ApplyAlignment()
    {
        // Alignment is set on the block just before it ends, so the last alignment seen in a
        // paragraph applies to the whole paragraph.
        QTextBlockFormat format = FCursor.blockFormat();
        format.setAlignment(FState.Alignment);
        FCursor.setBlockFormat(format);
    }

    void NewParagraph()
    {
        if (FState.Destination != TDestination::Text)
            return;
        Flush();
        ApplyAlignment();
        FCursor.insertBlock();
        FBlockHasText = false;
    }

    void EndTableRow()
    {
        // Only a tab still pending in FPending can be chopped; one already flushed stays in the
        // document.
        if (FState.Destination != TDestination::Text)
            return;
        // Every cell ends with a tab; the last one is not needed before the
        // row's end.
        if (FPending.endsWith(QLatin1Char('\t')))
            FPending.chop(1);
        NewParagraph();
    }

    void FinishDocument()
    {
        FState.Destination = TDestination::Text;
        Flush();
        ApplyAlignment();
        // Documents end with \par: the empty paragraph after it is not shown.
        if (!FBlockHasText && FDocument.blockCount() > 1) {
            // With the cursor in the empty last block, removing the previous character deletes the
            // block separator. The blockCount check keeps a single-block document intact.
            FCursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
            FCursor.removeSelectedText();
        }
    }

    const QByteArray &FBytes;
    QTextDocument &FDocument;
    QTextCursor FCursor;
    qsizetype FPos = 0;
    TRtfState FState;
    std::vector<TRtfState> FStack;
    // Groups opened beyond kMaxKeptDepth, counted instead of stacked.
    int FExtraDepth = 0;
    bool FGroupStart = false;
    int FPendingFallback = 0;
    QChar FHighSurrogate;
    TRtfCodePage FCodePage;
    QList<QColor> FColours;
    // Components of the colour table entry being read; EndColour resets them.
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColourGiven = false;
    // Text not yet inserted, and the format it will be inserted with.
    QString FPending;
    QTextCharFormat FPendingFormat;
    // Whether the current block received text; FinishDocument uses it to drop a trailing empty
    // paragraph.
    bool FBlockHasText = false;
};

} // namespace

bool LooksLikeRtf(const QByteArray &bytes)
{
    // Leading whitespace is ignored, and the "{\rtf" prefix must match exactly, case included.
    return bytes.trimmed().startsWith("{\\rtf");
}

bool ReadRtf(const QByteArray &bytes, QTextDocument &document)
{
    // The document is cleared before the check, so input that is not RTF also leaves it empty.
    document.clear();
    if (!LooksLikeRtf(bytes))
        return false;
    TRtfParser(bytes, document).Run();
    return true;
}
