#include "ProcessHeaderExtent.h"

#include <array>

namespace {

// The keys ReadProcessHeader looks for, in the form a key line begins with.
// A key that no line begins with is searched for inside every line of the
// whole text, so the text's beginning cannot settle it.
constexpr std::array<QStringView, 11> kHeaderKeys = {
    u"serial_number", u"date_time", u"device_type", u"recover", u"job_comment", u"job_name",
    u"job_number", u"material_name", u"program_name", u"user_name", u"block;comment"};

char16_t upperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// As the reader finds a key line: only ASCII letters compared without case
// (a wider case folding would take lines the reader does not), after leading
// blanks and control characters.
bool beginsWithKey(QStringView line, QStringView key)
{
    qsizetype at = 0;
    while (at < line.size() && line[at].unicode() <= u' ')
        ++at;
    if (line.size() - at < key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (upperAscii(line[at + i].unicode()) != upperAscii(key[i].unicode()))
            return false;
    return true;
}

int firstLineBeginningWith(const QStringList &lines, QStringView key)
{
    for (int i = 0; i < lines.size(); ++i)
        if (beginsWithKey(lines[i], key))
            return i;
    return -1;
}

} // namespace

bool ProcessHeaderComplete(const QStringList &ALines)
{
    int commentBlock = -1;
    for (QStringView key : kHeaderKeys) {
        commentBlock = firstLineBeginningWith(ALines, key);
        if (commentBlock < 0)
            return false;
    }
    // The last key is "block;comment": its remarks must end inside the lines.
    for (int i = commentBlock + 1; i < ALines.size(); ++i)
        if (!ALines[i].contains(u"comment;"))
            return true;
    return false;
}
