#pragma once
// The options window: the temperature unit the user can choose, and three
// settings (length unit, slider direction, encryption) that it carries in
// controls that are never shown. It copies the settings into its controls
// each time it is shown and back each time it is hidden.

#include <QDialog>

class QButtonGroup;
namespace Ui { class TfrmSetup; }

class TfrmSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetup(QWidget *parent = nullptr);
    ~TfrmSetup() override;

    void setVisible(bool visible) override;

    // A radio group's selected item, -1 for none. Setting a negative index
    // selects no item, an index past the last item selects the last one.
    static int ItemIndex(const QButtonGroup *group);
    static void SetItemIndex(QButtonGroup *group, int index);

private:
    void FormShow();
    void FormHide();

    Ui::TfrmSetup *ui;
    QButtonGroup *FTemperatureItems;
    QButtonGroup *FLengthItems;
    QButtonGroup *FSliderItems;
};

// The one options window of the program, created at start-up; null before.
extern TfrmSetup *frmSetup;
