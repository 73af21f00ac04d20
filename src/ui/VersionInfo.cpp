#include "VersionInfo.h"

#include <QFile>
#include <QRegularExpression>

#ifndef KAVISTO_VERSION_TEXT
#error "KAVISTO_VERSION_TEXT must be defined by the build"
#endif

namespace {

// The mark: a fixed prefix, the version and a terminating zero. The prefix is
// built from two halves at run time when searching, so the search key itself
// never occurs in the file as one piece except here.
#define KAVISTO_VERSION_MARK_PREFIX "KAVISTO-FILE-VERSION:"
[[gnu::used]] const char VersionMark[] = KAVISTO_VERSION_MARK_PREFIX KAVISTO_VERSION_TEXT;

bool ParseVersion(const QByteArray &text, QString &result)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})\\.(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return false;
    QStringList parts;
    for (int i = 1; i <= 4; ++i) {
        const uint part = match.captured(i).toUInt();
        if (part > 0xFFFF)
            return false;
        parts << QString::number(part);
    }
    result = parts.join(QLatin1Char('.'));
    return true;
}

} // namespace

QString GetVersionText(const QString &fileName)
{
    QString result = QStringLiteral("Unknown");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    const QByteArray key = QByteArray("KAVISTO-FILE-") + QByteArray("VERSION:");
    for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
        const qsizetype start = at + key.size();
        const qsizetype end = bytes.indexOf('\0', start);
        if (end < 0 || end - start > 23)
            continue;
        if (ParseVersion(bytes.mid(start, end - start), result))
            return result;
    }
    return result;
}

QString EmbeddedVersionText()
{
    return QString::fromLatin1(VersionMark + sizeof(KAVISTO_VERSION_MARK_PREFIX) - 1);
}
