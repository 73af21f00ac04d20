#pragma once
// A Qt warning during a window test is a fault in the program (a dialog used
// the wrong way, a font with no size, a widget in a bad state), not noise.
// Every GUI test function calls FailOnQtWarnings() from init(): any warning
// then fails the test function, except the few that Qt itself gives on the
// offscreen platform the tests run on. A test that provokes a warning on
// purpose says so with QTest::ignoreMessage, which takes precedence.

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

struct TAllowedQtWarning {
    const char *Pattern; // regular expression, anchored at the start
    const char *Reason;
};

inline const TAllowedQtWarning kAllowedQtWarnings[] = {
    {"This plugin does not support propagateSizeHints\\(\\)",
     "shown for every top-level window: offscreen there is no window manager to pass sizes to"},
    {"This plugin does not support raise\\(\\)", "shown when a dialog is brought to the front: offscreen windows have no stacking order"},
};

inline void FailOnQtWarnings()
{
    QStringList allowed;
    for (const TAllowedQtWarning &warning : kAllowedQtWarnings)
        allowed.append(QString::fromLatin1(warning.Pattern));
    // Everything that does not start like one of the allowed texts.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!(?:%1)).*").arg(allowed.join(QLatin1Char('|'))),
                                            QRegularExpression::DotMatchesEverythingOption));
}
