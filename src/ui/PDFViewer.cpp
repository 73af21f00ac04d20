/*
 * Shows a PDF file in a window of its own: a QPdfView draws the owned QPdfDocument as a run of
 * pages, and a tool row above it steps pages, jumps to a typed page number and zooms. The
 * navigator's page changes and the document's page count changes both go to UpdatePageControls,
 * which keeps the spin box, the count label and the step buttons in line. Zooming starts from
 * ShownZoom, which works out the fitted factor itself while the view fits the page, then switches
 * the view to a fixed factor.
 */
#include "PDFViewer.h"

#include "core/ResourceStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the first viewer made and cleared when that viewer is destroyed; later viewers leave it
// alone.
TfrmPDFViewer *frmPDFViewer = nullptr;

namespace {

// Each press multiplies or divides the factor by 1.25, kept within 0.1 to 8: 1.0 becomes 1.25,
// then 1.5625.
constexpr double kZoomStep = 1.25;
constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 8.0;

// The same resource text serves as caption and tooltip, so buttons later shown as an icon or
// symbol keep a readable tooltip.
QToolButton *TextButton(QWidget *parent, const QString &objectName, int textString)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(LoadResString(textString));
    button->setToolTip(LoadResString(textString));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// An empty text means the document loaded; errors not listed here get the general unknown-error
// text.
QString PdfLoadErrorText(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return {};
    case QPdfDocument::Error::FileNotFound:
        return LoadResString(rszPdfErrorFileNotFound);
    case QPdfDocument::Error::InvalidFileFormat:
        return LoadResString(rszPdfErrorInvalidFormat);
    case QPdfDocument::Error::IncorrectPassword:
        return LoadResString(rszPdfErrorPassword);
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return LoadResString(rszPdfErrorSecurity);
    default:
        return LoadResString(rszPdfErrorUnknown);
    }
}

TfrmPDFViewer::TfrmPDFViewer(QWidget *parent)
    : TDocumentViewer(rszTitlePDFViewer, {&TSettings::PDFViewerLeft, &TSettings::PDFViewerTop,
                                          &TSettings::PDFViewerWidth, &TSettings::PDFViewerHeight},
                      parent)
{
    setObjectName(QStringLiteral("frmPDFViewer"));
    if (!frmPDFViewer)
        frmPDFViewer = this;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlPdfTools"));
    CreateToolBar(bar);
    layout->addWidget(bar);

    FView = new QPdfView(this);
    FView->setObjectName(QStringLiteral("AcroPDF"));
    FView->setPageMode(QPdfView::PageMode::MultiPage);
    FView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    FView->setDocument(&FDocument);
    layout->addWidget(FView, 1);

    connect(FView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &TfrmPDFViewer::UpdatePageControls);
    connect(&FDocument, &QPdfDocument::pageCountChanged, this, &TfrmPDFViewer::UpdatePageControls);
    // Called once so the controls start in their empty-document state.
    UpdatePageControls();
}

TfrmPDFViewer::~TfrmPDFViewer()
{
    // The view must let go of the document before the document goes.
    FView->setDocument(nullptr);
    if (frmPDFViewer == this)
        frmPDFViewer = nullptr;
}

void TfrmPDFViewer::CreateToolBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    FPrevious = TextButton(bar, QStringLiteral("sbtnPreviousPage"), rszViewerPreviousPage);
    FPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    FPrevious->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FNext = TextButton(bar, QStringLiteral("sbtnNextPage"), rszViewerNextPage);
    FNext->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    FNext->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FPage = new QSpinBox(bar);
    FPage->setObjectName(QStringLiteral("edPage"));
    // Without keyboard tracking the value changes only when typing ends or the arrows are used,
    // not at each digit typed.
    FPage->setKeyboardTracking(false);
    FPageCount = new QLabel(bar);
    FPageCount->setObjectName(QStringLiteral("lblPageCount"));
    QToolButton *zoomOut = TextButton(bar, QStringLiteral("sbtnZoomOut"), rszViewerZoomOut);
    // The caption is the minus sign, U+2212, not a hyphen.
    zoomOut->setText(QStringLiteral("\u2212"));
    QToolButton *zoomIn = TextButton(bar, QStringLiteral("sbtnZoomIn"), rszViewerZoomIn);
    zoomIn->setText(QStringLiteral("+"));
    QToolButton *fitWidth = TextButton(bar, QStringLiteral("sbtnFitWidth"), rszViewerFitWidth);
    QToolButton *fitPage = TextButton(bar, QStringLiteral("sbtnFitPage"), rszViewerFitPage);
    for (QWidget *widget : {static_cast<QWidget *>(FPrevious), static_cast<QWidget *>(FNext),
                            static_cast<QWidget *>(FPage), static_cast<QWidget *>(FPageCount)})
        row->addWidget(widget);
    row->addStretch(1);
    for (QToolButton *button : {zoomOut, zoomIn, fitWidth, fitPage})
        row->addWidget(button);

    // ShowPage bounds the step, so pressing at the first or last page stays there.
    connect(FPrevious, &QToolButton::clicked, this, [this] { ShowPage(FView->pageNavigator()->currentPage() - 1); });
    connect(FNext, &QToolButton::clicked, this, [this] { ShowPage(FView->pageNavigator()->currentPage() + 1); });
    connect(FPage, &QSpinBox::valueChanged, this, [this](int value) {
        // The spin box counts from 1, the navigator from 0; equal values mean the page is already
        // shown and no jump is made.
        if (value - 1 != FView->pageNavigator()->currentPage())
            ShowPage(value - 1);
    });
    connect(zoomIn, &QToolButton::clicked, this, [this] { Zoom(kZoomStep); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { Zoom(1.0 / kZoomStep); });
    connect(fitWidth, &QToolButton::clicked, this, [this] { FView->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { FView->setZoomMode(QPdfView::ZoomMode::FitInView); });
}

QString TfrmPDFViewer::CannotDisplayReason(const QString &fileName) const
{
    // Loading into a throwaway document leaves the shown one untouched; an empty reason means the
    // file would load.
    QPdfDocument trial;
    return PdfLoadErrorText(trial.load(fileName));
}

void TfrmPDFViewer::LoadDocument(const QString &fileName)
{
    FDocument.load(fileName);
    // When the load fails the document has no pages, and ShowPage then does nothing.
    ShowPage(0);
    UpdatePageControls();
}

void TfrmPDFViewer::ClearDocument()
{
    FDocument.close();
    UpdatePageControls();
}

void TfrmPDFViewer::ShowPage(int page)
{
    const int count = FDocument.pageCount();
    if (count <= 0)
        return;
    // Out-of-range pages are bounded: with 3 pages, page 5 becomes 2 and -1 becomes 0. The jump
    // keeps the current zoom.
    page = qBound(0, page, count - 1);
    FView->pageNavigator()->jump(page, QPointF(), FView->pageNavigator()->currentZoom());
}

void TfrmPDFViewer::UpdatePageControls()
{
    const int count = FDocument.pageCount();
    const int current = FView ? FView->pageNavigator()->currentPage() : 0;
    // Blocking the spin box keeps the value set here from firing valueChanged and jumping back to
    // a page.
    const QSignalBlocker blocker(FPage);
    // With no pages both range and value are 0.
    FPage->setRange(count > 0 ? 1 : 0, qMax(count, 0));
    FPage->setValue(count > 0 ? current + 1 : 0);
    FPage->setEnabled(count > 1);
    FPageCount->setText(QStringLiteral("/ %1").arg(qMax(count, 0)));
    FPrevious->setEnabled(count > 0 && current > 0);
    FNext->setEnabled(count > 0 && current < count - 1);
}

double TfrmPDFViewer::ShownZoom() const
{
    // The view keeps its zoom factor at what was last set while it fits the
    // page itself; the fitted size is worked out the way the view does it.
    if (FView->zoomMode() == QPdfView::ZoomMode::Custom || FDocument.pageCount() <= 0)
        return FView->zoomFactor();
    const QScreen *screen = FView->screen();
    // Logical pixels per PDF point, with 96 dpi when the view has no screen: 96/72 is about 1.333,
    // so an A4 width of 595 points is about 793 pixels.
    const double pixelsPerPoint = (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
    const QSizeF page = FDocument.pagePointSize(FView->pageNavigator()->currentPage()) * pixelsPerPoint;
    const QMargins margins = FView->documentMargins();
    const QSize available = FView->viewport()->size().shrunkBy(margins);
    if (page.width() <= 0 || page.height() <= 0 || available.isEmpty())
        return FView->zoomFactor();
    // With 600 pixels free beside the margins, that A4 page fits its width at about 0.757.
    const double toWidth = available.width() / page.width();
    if (FView->zoomMode() == QPdfView::ZoomMode::FitToWidth)
        return toWidth;
    // Fitting the whole page takes the smaller of the width and height factors.
    return qMin(toWidth, available.height() / page.height());
}

void TfrmPDFViewer::Zoom(double factor)
{
    // From a fitted 0.757, one zoom-in gives about 0.946.
    const double zoom = qBound(kMinimumZoom, ShownZoom() * factor, kMaximumZoom);
    // Switching to Custom before setting the factor makes the view hold this factor, so the next
    // ShownZoom returns it directly.
    FView->setZoomMode(QPdfView::ZoomMode::Custom);
    FView->setZoomFactor(zoom);
}
