/*
 * Shows local HTML files in a viewer window. Its text browser loads only file and qrc resources
 * and handles clicked links itself: local targets open in the browser, others go to the system
 * opener. The first viewer created registers itself in the global frmHTMViewer pointer.
 */
#include "HTMViewer.h"

#include "SystemOpener.h"
#include "core/ResourceStrings.h"

#include <QVBoxLayout>

TfrmHTMViewer *frmHTMViewer = nullptr;

TLocalTextBrowser::TLocalTextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // With both switched off, every clicked link reaches FollowLink instead of being followed by
    // the browser itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TLocalTextBrowser::FollowLink);
}

QVariant TLocalTextBrowser::loadResource(int type, const QUrl &name)
{
    // A name without a scheme is a file beside the document.
    const QString scheme = source().resolved(name).scheme();
    // An http or other non-local scheme gets an empty result instead of being loaded.
    if (!scheme.isEmpty() && scheme != QLatin1String("file") && scheme != QLatin1String("qrc"))
        return {};
    return QTextBrowser::loadResource(type, name);
}

void TLocalTextBrowser::FollowLink(const QUrl &link)
{
    const QUrl resolved = source().resolved(link);
    if (resolved.isLocalFile()) {
        setSource(resolved);
        return;
    }
    OpenWithSystem(resolved);
}

TfrmHTMViewer::TfrmHTMViewer(QWidget *parent)
    : TDocumentViewer(rszTitleHTMViewer, {&TSettings::HTMViewerLeft, &TSettings::HTMViewerTop,
                                          &TSettings::HTMViewerWidth, &TSettings::HTMViewerHeight},
                      parent)
{
    setObjectName(QStringLiteral("frmHTMViewer"));
    // Only the first viewer becomes the global one, and the destructor clears the pointer only for
    // that viewer.
    if (!frmHTMViewer)
        frmHTMViewer = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FBrowser = new TLocalTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(FBrowser);
}

TfrmHTMViewer::~TfrmHTMViewer()
{
    if (frmHTMViewer == this)
        frmHTMViewer = nullptr;
}

void TfrmHTMViewer::LoadDocument(const QString &fileName)
{
    // Reloading the same file shows changes made to it since.
    FBrowser->clear();
    FBrowser->setSource(QUrl::fromLocalFile(fileName), QTextDocument::HtmlResource);
}

void TfrmHTMViewer::ClearDocument()
{
    FBrowser->setSource(QUrl());
    FBrowser->clear();
}
