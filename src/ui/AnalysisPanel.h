#pragma once
// The compact firing analysis of the record on screen: one row per program
// step and per heating ramp with what was programmed against what the furnace
// did, the whole-firing figures below, warnings in red. Temperatures and
// rates in the unit the options choose.

#include "analysis/FiringAnalysis.h"

#include <QWidget>

class QLabel;
class QTableWidget;

class TAnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAnalysisPanel(QWidget *parent = nullptr);

    void Show(const TFiringAnalysis &analysis);

private:
    void AddStepRow(const TStepAnalysis &step, const TFiringAnalysis &analysis);
    void AddRampRow(const TRampAnalysis &ramp, const TFiringAnalysis &analysis);
    void MarkRow(int row, const QString &warning);

    QTableWidget *FTable;
    QLabel *FSummary;
};
