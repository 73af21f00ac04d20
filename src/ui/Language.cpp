/*
 * Picks the interface language at start-up and applies it to the program's strings, the
 * message-box texts and Qt's own dialogs. LoadInterfaceLanguage reads the stored code, tries each
 * folder from LanguageModuleFolders in order, records the result in a function-local static that
 * InterfaceLanguageInUse reads, and then calls the two Select functions with that code.
 */
#include "Language.h"

#include "DialogService.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef KAVISTO_DATA_FROM_BIN
#define KAVISTO_DATA_FROM_BIN "../share/kavisto"
#endif

QStringList LanguageModuleFolders(const QString &programPath)
{
    const QString programFolder = QFileInfo(programPath).absolutePath();
    // E.g. program "/opt/k/bin/kavisto" gives "/opt/k/bin", then "/opt/k/share/kavisto" once
    // cleanPath folds the "..".
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/") + QStringLiteral(KAVISTO_DATA_FROM_BIN))};
}

namespace {
QString &LanguageInUse()
{
    static QString code = QStringLiteral("de-DE");
    return code;
}
} // namespace

QString InterfaceLanguageInUse()
{
    return LanguageInUse();
}

QString LoadInterfaceLanguage(const QString &programPath, const QStringList &folders)
{
    // Reset before any module loads, so a load that fails for every folder leaves no earlier
    // module's strings behind.
    ResetStringTable();
    const QString code = ReadLocaleOverride(programPath);
    QString inUse = QStringLiteral("de-DE");
    // "de-DE" is built in and needs no module search; the first folder that loads wins, and if
    // none does, inUse stays "de-DE".
    if (code != inUse) {
        for (const QString &folder : folders) {
            if (LoadLanguageModule(folder, code)) {
                inUse = code;
                break;
            }
        }
    }
    LanguageInUse() = inUse;
    SelectMessageBoxLanguage(inUse);
    SelectQtDialogLanguage(inUse);
    return inUse;
}

bool SelectQtDialogLanguage(const QString &code)
{
    // One translator for the whole run, replaced when the language changes.
    static QTranslator *translator = nullptr;
    // Without an application object no translator can be installed, and the previous one is kept.
    if (!QCoreApplication::instance())
        return false;
    // The old translator goes before the new code is checked, so switching to "ENU" or a failed
    // load leaves none installed.
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    QString locale = QStringLiteral("de");
    if (code == QLatin1String("ENU"))
        return true; // Qt's own texts are English
    if (code == QLatin1String("FRA"))
        locale = QStringLiteral("fr");
    auto *candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}

void SelectMessageBoxLanguage(const QString &code)
{
    TMessageBoxTexts &texts = MessageBoxTexts();
    if (code == QLatin1String("ENU")) {
        texts.ErrorTitle = QStringLiteral("Error");
        texts.ConfirmationTitle = QStringLiteral("Confirmation");
        texts.InformationTitle = QStringLiteral("Information");
        texts.Ok = QStringLiteral("OK");
        texts.Cancel = QStringLiteral("Cancel");
        texts.Yes = QStringLiteral("Yes");
        texts.No = QStringLiteral("No");
    } else if (code == QLatin1String("FRA")) {
        texts.ErrorTitle = QStringLiteral("Erreur");
        texts.ConfirmationTitle = QStringLiteral("Confirmation");
        texts.InformationTitle = QStringLiteral("Information");
        texts.Ok = QStringLiteral("OK");
        texts.Cancel = QStringLiteral("Annuler");
        texts.Yes = QStringLiteral("Oui");
        texts.No = QStringLiteral("Non");
    } else {
        // Any other code resets every title and button to the default-constructed texts.
        texts = TMessageBoxTexts();
    }
}
