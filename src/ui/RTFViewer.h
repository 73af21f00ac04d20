#pragma once
// The viewer of rich text documents: a read-only text box filled by our own
// rich text reader. A file that is not rich text is shown as plain text.

#include "DocumentViewer.h"

class QTextEdit;

class TfrmRTFViewer : public TDocumentViewer {
    Q_OBJECT
public:
    explicit TfrmRTFViewer(QWidget *parent = nullptr);
    ~TfrmRTFViewer() override;

    QTextEdit *RichEdit() { return FRichEdit; }

protected:
    void LoadDocument(const QString &fileName) override;
    void ClearDocument() override;

private:
    QTextEdit *FRichEdit;
};

extern TfrmRTFViewer *frmRTFViewer;
