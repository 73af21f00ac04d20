#pragma once
// The viewer of PDF documents: Qt's PDF view with page navigation and zoom.

#include "DocumentViewer.h"

#include <QPdfDocument>

class QLabel;
class QPdfView;
class QSpinBox;
class QToolButton;

class TfrmPDFViewer : public TDocumentViewer {
    Q_OBJECT
public:
    explicit TfrmPDFViewer(QWidget *parent = nullptr);
    ~TfrmPDFViewer() override;

    // Tries the file: an empty text when it can be shown here, otherwise the
    // reason why not, in the interface language.
    QString CannotDisplayReason(const QString &fileName) const;

    QPdfDocument *Document() { return &FDocument; }
    QPdfView *View() { return FView; }

protected:
    void LoadDocument(const QString &fileName) override;
    void ClearDocument() override;

private:
    void CreateToolBar(QWidget *bar);
    void ShowPage(int page);
    void UpdatePageControls();
    void Zoom(double factor);
    double ShownZoom() const;

    QPdfDocument FDocument;
    QPdfView *FView = nullptr;
    QToolButton *FPrevious = nullptr;
    QToolButton *FNext = nullptr;
    QSpinBox *FPage = nullptr;
    QLabel *FPageCount = nullptr;
};

// The text of a load error of Qt's PDF document, in the interface language.
QString PdfLoadErrorText(QPdfDocument::Error error);

extern TfrmPDFViewer *frmPDFViewer;
