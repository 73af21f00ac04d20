#include "DocumentViewer.h"

#include "core/ResourceStrings.h"

#include <QFileInfo>

TDocumentViewer::TDocumentViewer(int titleString, const TViewerPlacement &placement, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , FTitleString(titleString)
    , FPlacement(placement)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    // The design's client area.
    resize(592, 366);
    FormCreate();
}

void TDocumentViewer::FormCreate()
{
    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(FTitleString));
}

void TDocumentViewer::SetFileToDisplay(const QString &fileName)
{
    FFileToDisplay = fileName;
    if (isVisible()) {
        LoadFileToDisplay();
        raise();
        activateWindow();
        return;
    }
    show();
}

void TDocumentViewer::setVisible(bool visible)
{
    const bool wasVisible = isVisible();
    if (visible && !wasVisible)
        FormShow();
    QWidget::setVisible(visible);
    if (!visible && wasVisible)
        FormHide();
}

void TDocumentViewer::FormShow()
{
    const TSettings &settings = Settings();
    move(settings.*FPlacement.Left, settings.*FPlacement.Top);
    resize(settings.*FPlacement.Width, settings.*FPlacement.Height);
    LoadFileToDisplay();
}

void TDocumentViewer::FormHide()
{
    // Position of the frame, size of the client area: the pair the window is
    // placed with, so that it does not creep from one showing to the next.
    TSettings &settings = Settings();
    settings.*FPlacement.Left = x();
    settings.*FPlacement.Top = y();
    settings.*FPlacement.Width = width();
    settings.*FPlacement.Height = height();
}

void TDocumentViewer::LoadFileToDisplay()
{
    if (QFileInfo(FFileToDisplay).isFile())
        LoadDocument(FFileToDisplay);
    else
        ClearDocument();
}
