#pragma once
// The record view: the left half of the main window (job data, editable job
// fields, the program parameters in one of five panel layouts) and the
// comment beside the graph. It shows a firing already read; reading it and
// the graph belong to the window.

#include "core/DataTypes.h"

#include <QFrame>
#include <cstdint>

namespace Ui { class TfrmKAVMain; }

class TRecordView : public QFrame {
    Q_OBJECT
public:
    explicit TRecordView(QWidget *parent = nullptr);

    // The controls of the view, created with the main window's form.
    void Attach(Ui::TfrmKAVMain *form);

    // Job data, comment and the program panels of the firing.
    void ShowRecord(const TKAV &kav);
    // The values of the ceramic and press panels.
    void ShowProgramValues(const TKAV &kav);
    // The sintering panel with its rise and cooling columns.
    void ShowVelkoraProgram(const TKAV &kav);
    // Empties the value fields of the first rise.
    void ClearFirstRiseValues();
    // Lays the sintering panel out over the program area again.
    void FitVelkoraPanel();

private:
    void HideProgramPanels();
    void ShowCeramicLayout(bool twoRises);
    void ShowPressLayout();
    void WidenLeftHalfFor(int contentWidth);
    QString TemperatureText(int32_t celsius) const;
    QString SlewRateText(int32_t celsiusPerMinute) const;

    Ui::TfrmKAVMain *ui = nullptr;
};
