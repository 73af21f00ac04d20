#pragma once
// The about box: title, pictures and the program version. A click anywhere in
// it closes it.

#include <QDialog>

namespace Ui { class TfrmAboutBox; }

class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBox(QWidget *parent = nullptr);
    ~TfrmAboutBox() override;

    void SetVersionLine(const QString &text);

public slots:
    void AboutClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();

    Ui::TfrmAboutBox *ui;
};

// The one about box of the program; null before it is created.
extern TfrmAboutBox *frmAboutBox;
