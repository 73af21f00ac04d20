/*
 * Shows a file as rich text in a read-only box. The constructor builds a margin-free layout
 * holding one text edit with an 11-pixel default font, and registers the first instance in
 * frmRTFViewer; the destructor clears that pointer. LoadDocument reads the whole file and lets
 * ReadRtf fill the edit's document; when ReadRtf reports failure, the raw bytes are shown as UTF-8
 * plain text. A file that cannot be opened empties the box.
 */
#include "RTFViewer.h"

#include "core/ResourceStrings.h"
#include "rtf/RtfReader.h"

#include <QFile>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmRTFViewer *frmRTFViewer = nullptr;

TfrmRTFViewer::TfrmRTFViewer(QWidget *parent)
    : TDocumentViewer(rszTitleRTFViewer, {&TSettings::RTFViewerLeft, &TSettings::RTFViewerTop,
                                          &TSettings::RTFViewerWidth, &TSettings::RTFViewerHeight},
                      parent)
{
    setObjectName(QStringLiteral("frmRTFViewer"));
    // Only the first viewer built becomes the global one; later instances leave the pointer alone.
    if (!frmRTFViewer)
        frmRTFViewer = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FRichEdit = new QTextEdit(this);
    FRichEdit->setObjectName(QStringLiteral("RichEdit1"));
    FRichEdit->setReadOnly(true);
    FRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    FRichEdit->document()->setDefaultFont(font);
    layout->addWidget(FRichEdit);
    FRichEdit->clear();
}

TfrmRTFViewer::~TfrmRTFViewer()
{
    if (frmRTFViewer == this)
        frmRTFViewer = nullptr;
}

void TfrmRTFViewer::LoadDocument(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file leaves an empty box rather than the previous document.
        ClearDocument();
        return;
    }
    const QByteArray bytes = file.readAll();
    QTextDocument *document = FRichEdit->document();
    // The default font is saved before reading and set again afterwards, so the document ends with
    // the constructor's 11-pixel font whichever path filled it.
    const QFont font = document->defaultFont();
    if (!ReadRtf(bytes, *document))
        FRichEdit->setPlainText(QString::fromUtf8(bytes));
    document->setDefaultFont(font);
}

void TfrmRTFViewer::ClearDocument()
{
    FRichEdit->clear();
}
