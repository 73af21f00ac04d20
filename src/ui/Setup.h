#pragma once
// The options window: on its first tab the temperature unit the user can
// choose, and three settings (length unit, slider direction, encryption) that
// it carries in controls that are never shown; further tabs hold the settings
// added since. It copies the settings into its controls each time it is shown
// and back each time it is hidden, unless the user cancelled.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildTabsAndButtons();
    QWidget *BuildAnalysisTab();
    QWidget *BuildReportTab();
    QWidget *BuildImportTab();
    void ChooseImportFolder();
    void Cancel();
    void FormShow();
    void FormHide();

    Ui::TfrmSetup *ui;
    QButtonGroup *FTemperatureItems;
    QButtonGroup *FLengthItems;
    QButtonGroup *FSliderItems;
    QTabWidget *FTabs = nullptr;
    QPushButton *FCancel = nullptr;
    QCheckBox *FOpenLastDatabase = nullptr;
    QCheckBox *FSkipImportedFiles = nullptr;
    QLineEdit *FImportFolder = nullptr;
    QCheckBox *FMoveImportedFiles = nullptr;
    QDoubleSpinBox *FHoldDeviation = nullptr;
    QLineEdit *FLabName = nullptr;
    QPlainTextEdit *FLabAddress = nullptr;
    QDoubleSpinBox *FSlowRampPercent = nullptr;
    QDoubleSpinBox *FVacuumShortfall = nullptr;
    QDoubleSpinBox *FTrendRampRatio = nullptr;
    QDoubleSpinBox *FTrendHoldDeviation = nullptr;
    QDoubleSpinBox *FTrendVacuumRatio = nullptr;
    bool FCancelled = false; // closed with Abbrechen or Escape: nothing is taken over
};

// The one options window of the program, created at start-up; null before.
extern TfrmSetup *frmSetup;
