// The help and licence documents of the Info menu and the viewer each one is
// shown in.
#include "Main.h"

#include "DialogService.h"
#include "HTMViewer.h"
#include "PDFViewer.h"
#include "RTFViewer.h"
#include "SystemOpener.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

// Shows the stored help file when it exists; otherwise asks for one with a file dialog and stores
// only the first file picked, leaving the setting as it was on cancel.
void TfrmKAVMain::mnSMenuInfoHelpClick()
{
    TSettings &settings = Settings();
    if (QFileInfo(settings.ViewerHelpFile).isFile()) {
        ShowDocument(settings.ViewerHelpFile);
        return;
    }
    // The chosen file is remembered, not shown: the next Help shows it.
    TFileDialogRequest request;
    PrepareFileDialog(request, TFileDialogPurpose::HelpDocument);
    const QStringList files = Dialogs().OpenFiles(this, request);
    if (!files.isEmpty())
        settings.ViewerHelpFile = files.first();
}

// Unlike Help, the licence is shown right after picking; on cancel ShowDocument gets the old path,
// finds no file and returns silently.
void TfrmKAVMain::mnSMenuInfoEulaClick()
{
    TSettings &settings = Settings();
    if (!QFileInfo(settings.ViewerEULAFile).isFile()) {
        TFileDialogRequest request;
        PrepareFileDialog(request, TFileDialogPurpose::LicenceDocument);
        const QStringList files = Dialogs().OpenFiles(this, request);
        if (!files.isEmpty())
            settings.ViewerEULAFile = files.first();
    }
    ShowDocument(settings.ViewerEULAFile);
}

void TfrmKAVMain::ShowDocument(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return;
    // Upper-cased suffix after the last dot: "Manual.v2.pdf" gives ".PDF" and "guide.html" gives
    // ".HTML", which still matches HTM; a name without a dot gives an empty string and reaches no
    // viewer.
    const QString extension = file.fileName().contains(QLatin1Char('.'))
                                  ? (QStringLiteral(".") + file.suffix()).toUpper()
                                  : QString();
    // Each test stands on its own: a name can match more than one viewer.
    if (extension.contains(QLatin1String("PDF"))) {
        // Without a PDF viewer the reason is the text for an unknown load error; with one it is
        // the viewer's own reason, empty when it can display the file.
        const QString reason = frmPDFViewer ? frmPDFViewer->CannotDisplayReason(fileName)
                                            : PdfLoadErrorText(QPdfDocument::Error::Unknown);
        if (reason.isEmpty()) {
            frmPDFViewer->SetFileToDisplay(fileName);
        } else if (!OpenWithSystem(QUrl::fromLocalFile(file.absoluteFilePath()))) {
            // The error appears only if the system opener fails too, with the path in angle
            // brackets on its own line.
            const QString text = LoadResString(rszErrorHeader) + reason + QStringLiteral("\n\r<")
                                 + QDir::toNativeSeparators(fileName) + QStringLiteral(">");
            Dialogs().Message(this, TMessageKind::Error, text, TMessageButton::Ok, TMessageButton::Ok);
        }
    }
    // With no HTM or RTF viewer there is neither a display nor a message.
    if (extension.contains(QLatin1String("HTM")) && frmHTMViewer)
        frmHTMViewer->SetFileToDisplay(fileName);
    if (extension.contains(QLatin1String("RTF")) && frmRTFViewer)
        frmRTFViewer->SetFileToDisplay(fileName);
}
