#include "DateField.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// The separator of the system's short date format; a format without one (the
// C locale writes "d MMM yyyy") shows a full stop.
QChar systemDateSeparator()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (QChar c : format)
        if (c.isPunct())
            return c;
    return QLatin1Char('.');
}

} // namespace

void SetUpDateField(QLineEdit *AField)
{
    // The text keeps separators and blanks, so the search functions read the
    // parts by position.
    const QString separator = QStringLiteral("\\") + systemDateSeparator();
    AField->setInputMask(QStringLiteral("00") + separator + QStringLiteral("00") + separator
                         + QStringLiteral("0000;_"));
}
