/*
 * Classifies the decrypted lines of a file opened as an index. A NUL anywhere makes it Foreign
 * before anything else. No lines make it Empty. A first line that contains the magic gives Empty
 * when it stands alone and Current otherwise. Anything left is Legacy or Foreign, depending on the
 * two-paths-then-names test.
 */
#include "IndexShape.h"

const QString kIndexMagic = QStringLiteral("KAV-DB-Version1");

namespace {

bool holdsNul(const TLineList &lines)
{
    for (const QString &line : lines.Lines)
        if (line.contains(QChar(u'\0')))
            return true;
    return false;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Only trailing empty lines are dropped, and never below the two path lines. An empty line between
// names fails IsLetterName. Example: "/a", "C:\b", "KQ", "", "" is Legacy, while "/a", "C:\b", "",
// "KQ" is Foreign.
bool looksLikeLegacy(const TLineList &lines)
{
    if (lines.Count() < 2 || !IsAbsolutePathOfAnyPlatform(lines[0]) || !IsAbsolutePathOfAnyPlatform(lines[1]))
        return false;
    // Empty lines may only end the file.
    int end = lines.Count();
    while (end > 2 && lines[end - 1].isEmpty())
        --end;
    for (int i = 2; i < end; ++i)
        if (!IsLetterName(lines[i]))
            return false;
    return true;
}

} // namespace

bool IsAbsolutePathOfAnyPlatform(const QString &path)
{
    if (path.startsWith(u'/'))
        return true;
    if (path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/'))
        return true;
    // Two leading backslashes count only when a third character follows that is no backslash:
    // "\\srv" passes, while "\\" and "\\\srv" fail.
    return path.size() > 2 && path.startsWith(QLatin1String("\\\\")) && path[2] != u'\\';
}

bool IsLetterName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!isAsciiLetter(c))
            return false;
    return true;
}

TIndexShape IndexShape(const TLineList &lines)
{
    if (holdsNul(lines))
        return TIndexShape::Foreign;
    if (lines.Count() == 0)
        return TIndexShape::Empty;
    // The magic may stand anywhere in the first line, since contains and not equality is tested.
    if (lines[0].contains(kIndexMagic))
        return lines.Count() == 1 ? TIndexShape::Empty : TIndexShape::Current;
    return looksLikeLegacy(lines) ? TIndexShape::Legacy : TIndexShape::Foreign;
}
