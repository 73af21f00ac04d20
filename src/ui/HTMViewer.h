#pragma once
// The viewer of HTML documents. It reads local files only: no scripts, no
// requests to the network. A link to an outside address opens in the
// system's browser when it is clicked; links inside the document and to
// other local files are followed in the viewer.

#include "DocumentViewer.h"

#include <QTextBrowser>

// A text browser that never fetches anything that is not a local file.
class TLocalTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TLocalTextBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void FollowLink(const QUrl &link);
};

class TfrmHTMViewer : public TDocumentViewer {
    Q_OBJECT
public:
    explicit TfrmHTMViewer(QWidget *parent = nullptr);
    ~TfrmHTMViewer() override;

    QTextBrowser *Browser() { return FBrowser; }

protected:
    void LoadDocument(const QString &fileName) override;
    void ClearDocument() override;

private:
    TLocalTextBrowser *FBrowser;
};

extern TfrmHTMViewer *frmHTMViewer;
