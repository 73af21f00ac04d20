#pragma once
// Helpers shared by the tests of the main window: a dialog service that
// records every question and answers from a script, a private settings
// folder, and finding widgets by their object names.

#include "KavistoApplication.h"
#include "Startup.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"
#include "QtWarningGuard.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// A fresh private settings folder for one test; German string table.
class TPrivateSettings {
public:
    TPrivateSettings()
    {
        TestSupport::UsePrivateSettings();
        SetSettingsFolder(FDir.path());
        ResetStringTable();
    }
    ~TPrivateSettings()
    {
        ResetStringTable();
        SetSettingsFolder(QString());
    }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};

template <typename T>
T *Find(const QObject *root, const QString &name)
{
    T *child = root->findChild<T *>(name);
    if (!child)
        qFatal("no child %s", qPrintable(name));
    return child;
}

// The program's application object for a test program with the program's look.
#define KAVISTO_GUI_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char **argv)                                                                                  \
    {                                                                                                                \
        TKavistoApplication app(argc, argv);                                                                         \
        ApplyKavistoLook(app);                                                                                       \
        TestClass test;                                                                                              \
        return QTest::qExec(&test, argc, argv);                                                                      \
    }
