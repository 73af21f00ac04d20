// The record view: job data, the editable fields, the comment and the program
// parameters in one of five panel layouts (no program, one rise, two rises,
// press, sintering program).
#include "RecordView.h"
#include "ui_Main.h"

#include "core/Utilities.h"
#include "processdata/ProcessData.h"
#include "report/ProgramValueText.h"
#include "settings/SettingsStore.h"

namespace {

// The mark for a value that does not exist. The slew-rate lambda in ShowProgramValues also
// compares the stored text against it, so a record that already holds this mark keeps it instead
// of getting a number.
const QString kMissing = QStringLiteral("---");

// Panels stand at top 2 of the program area.
constexpr int kPanelTop = 2;
// The sintering panel's design width and its columns.
constexpr int kVelkoraLeft = 4;
// Lower bound of the sintering panel's width in FitVelkoraPanel; with kVelkoraLeft it makes the
// program area at least 290 pixels wide.
constexpr int kVelkoraWidth = 286;

QString TimeText(int32_t seconds)
{
    return ProgramTimeText(seconds);
}

QString IntegerText(int32_t value)
{
    return ProgramIntegerText(value);
}

QString PressureText(int32_t thousandths)
{
    return ProgramPressureText(thousandths);
}

// Both sintering helpers pass the record's stored text, its number and the current display units
// together; the report functions pick the result.
QString VelkoraTemperature(const QString &text, int32_t number)
{
    return SinteringTemperatureText(text, number, DisplayUnits());
}

QString VelkoraSlewRate(const QString &text, int32_t number)
{
    return SinteringSlewRateText(text, number, DisplayUnits());
}

// Lets the rows of a column panel follow its width: fields and captions span
// it, pictures stay centred.
void FitColumnChildren(QWidget *panel)
{
    const int width = panel->width();
    // Only direct children are laid out; widgets nested deeper keep their geometry.
    for (QWidget *child : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A picture is centred: a 16-pixel picture in a 40-pixel column moves to x 12. Every other
        // child keeps its x and stretches to end 2 pixels before the right edge: a child at x 2 in
        // a 156-pixel column gets width 152.
        if (child->inherits("TImage"))
            child->move((width - child->width()) / 2, child->y());
        else
            child->setGeometry(child->x(), child->y(), width - 2 - child->x(), child->height());
    }
}

// Puts a column panel in place.
void PlaceColumn(QWidget *panel, int left, int width)
{
    // The panel keeps its own height; only its left, top and width are set.
    panel->setGeometry(left, kPanelTop, width, panel->height());
    FitColumnChildren(panel);
}

// The widest text among the labels of a panel, in pixels.
int WidestText(const QWidget *panel)
{
    int widest = 0;
    // Only labels that are direct children count; an empty panel gives 0.
    for (const QLabel *label : panel->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(label->text()));
    return widest;
}

// A unit column is as wide as the design says, or wider when the unit texts
// of the interface font need it.
int UnitColumnWidth(const QWidget *panel)
{
    // The 6 pixels are added to the widest unit text: a 40-pixel text gives 46, while a 20-pixel
    // text gives 26 and so the design's 38.
    return qMax(38, WidestText(panel) + 6);
}

} // namespace

TRecordView::TRecordView(QWidget *parent)
    : QFrame(parent)
{
}

void TRecordView::Attach(Ui::TfrmKAVMain *form)
{
    // Every other method dereferences ui, which starts as nullptr, so Attach must come before any
    // Show, Clear or Fit call.
    ui = form;
}

QString TRecordView::TemperatureText(int32_t celsius) const
{
    return ProgramTemperatureText(celsius, DisplayUnits());
}

QString TRecordView::SlewRateText(int32_t celsiusPerMinute) const
{
    // The result of ProgramSlewRate for the display units is printed with QString::number's
    // default format.
    return QString::number(ProgramSlewRate(celsiusPerMinute, DisplayUnits()));
}

void TRecordView::ShowRecord(const TKAV &kav)
{
    ui->lblValDeviceNo->setText(kav.str60serial_number);
    ui->lblValSaveDate->setText(kav.strSaveDate);
    ui->lblValSaveTime->setText(kav.strSaveTime);
    ui->lblValDeviceType->setText(kav.strDeviceType);
    ui->edDataNotice->setText(kav.str60job_comment);
    ui->edDataName->setText(kav.str60job_name);
    ui->edDataOrderNo->setText(kav.str60job_number);
    ui->lblValMaterial->setText(kav.str60material_name);
    ui->lblValProgram->setText(kav.str60program_name);
    ui->lblValOperator->setText(kav.str60user_name);
    // The comment box is emptied first so no lines of the previous record remain; each string in
    // Comments becomes one paragraph.
    ui->memoNotiz->clear();
    for (const QString &line : kav.Comments)
        ui->memoNotiz->appendPlainText(line);

    // Without a firing program, the one-rise ceramic layout is shown. The first rise's fields are
    // emptied, and then every label named lblVal... that is a direct child of the first value
    // column shows the missing mark.
    if (!kav.bBurnProgramExists) {
        ShowCeramicLayout(false);
        ClearFirstRiseValues();
        for (QLabel *value : ui->pnlProgValuesSlew1->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (value->objectName().startsWith(QLatin1String("lblVal")))
                value->setText(kMissing);
        return;
    }
    // A sintering program takes precedence over the press and rise flags. The ceramic and press
    // labels are not refilled in that case, but ShowVelkoraProgram hides their panels.
    if (kav.bVelkoraExists) {
        ShowVelkoraProgram(kav);
        return;
    }
    // All ceramic and press labels are filled before the layout decides which of their panels are
    // visible.
    ShowProgramValues(kav);
    // Press data takes precedence over a second rise.
    if (kav.bPressureExists)
        ShowPressLayout();
    else
        ShowCeramicLayout(kav.bRise2Exists);
}

void TRecordView::ClearFirstRiseValues()
{
    for (QLabel *value : {ui->lblValPreDryTemperature, ui->lblValPreDryTime, ui->lblValPreVacuumTime,
                          ui->lblValSlewRate, ui->lblValRiseTime, ui->lblValVacuumOnTemperature,
                          ui->lblValBurnTemperature, ui->lblValBurnTime, ui->lblValVacuumTime, ui->lblValVacuum,
                          ui->lblValCoolTemperature, ui->lblValCoolTime})
        value->clear();
}

void TRecordView::ShowProgramValues(const TKAV &kav)
{
    // When the record's slew-rate text is the missing mark, that mark is shown instead of a number
    // formatted from the stored value.
    const auto slewRate = [this](const QString &text, int32_t number) {
        return text == kMissing ? kMissing : SlewRateText(number);
    };
    ui->lblValPreDryTemperature->setText(TemperatureText(kav.dPreDryTemperature));
    ui->lblValPreDryTime->setText(TimeText(kav.dPreDryTime));
    ui->lblValPreVacuumTime->setText(TimeText(kav.dPreVacuumTime));
    ui->lblValSlewRate->setText(slewRate(kav.strSlewRate, kav.dSlewRate));
    ui->lblValRiseTime->setText(TimeText(kav.dRiseTime));
    ui->lblValVacuumOnTemperature->setText(TemperatureText(kav.dVacuumOnTemperature));
    ui->lblValBurnTemperature->setText(TemperatureText(kav.dBurnTemperature));
    ui->lblValBurnTime->setText(TimeText(kav.dBurnTime));
    ui->lblValVacuumTime->setText(TimeText(kav.dVacuumTime));
    ui->lblValVacuum->setText(IntegerText(kav.dVacuum));
    ui->lblValCoolTemperature->setText(TemperatureText(kav.dCoolTemperature));
    ui->lblValCoolTime->setText(TimeText(kav.dCoolTime));

    ui->lblValSlewRate2->setText(slewRate(kav.strSlewRate2, kav.dSlewRate2));
    ui->lblValRiseTime2->setText(TimeText(kav.dRiseTime2));
    ui->lblValVacuumOnTemperature2->setText(TemperatureText(kav.dVacuumOnTemperature2));
    ui->lblValBurnTemperature2->setText(TemperatureText(kav.dBurnTemperature2));
    ui->lblValBurnTime2->setText(TimeText(kav.dBurnTime2));
    ui->lblValVacuumTime2->setText(TimeText(kav.dVacuumTime2));
    ui->lblValVacuum2->setText(IntegerText(kav.dVacuum2));

    // The press panel has no start, vacuum or cooling fields of its own. It shows the pre-dry
    // temperature as the start temperature and reuses the first rise's vacuum time, vacuum, cool
    // temperature and cool time.
    ui->lblValPressureStartTemperature->setText(TemperatureText(kav.dPreDryTemperature));
    ui->lblValPressureTemperature->setText(TemperatureText(kav.dPressureTemperature));
    ui->lblValPressure->setText(PressureText(kav.dPressure));
    ui->lblvalPressureTime->setText(TimeText(kav.dPressureTime));
    ui->lblValPressureTemperature2->setText(TemperatureText(kav.dPressureTemperature2));
    ui->lblValPressure2->setText(PressureText(kav.dPressure2));
    ui->lblValPressureTime2->setText(TimeText(kav.dPressureTime2));
    ui->lblValPressureVacuumTime->setText(TimeText(kav.dVacuumTime));
    ui->lblValPressureVacuum->setText(IntegerText(kav.dVacuum));
    ui->lblValPressureCoolTemperature->setText(TemperatureText(kav.dCoolTemperature));
    ui->lblValPressureCoolTime->setText(TimeText(kav.dCoolTime));
}

void TRecordView::HideProgramPanels()
{
    // All eight program panels are hidden, so each layout method only has to show its own.
    for (QWidget *panel : {ui->pnlProgParameter, ui->pnlProgValuesSlew1, ui->pnlProgValuesSlew2, ui->pnlProgUnits,
                           ui->pnlProgPressure, ui->pnlProgValuePressure, ui->pnlProgPressureUnits,
                           ui->pnlVelkora})
        panel->hide();
}

void TRecordView::ShowCeramicLayout(bool twoRises)
{
    HideProgramPanels();
    for (QWidget *header : {ui->lblProgParameter, ui->lblProgRise1, ui->lblProgRise2, ui->lblProgUnits})
        header->hide();
    // With two rises the columns span x 2–157, 159–198 and 200–239. With one rise they span 2–187
    // and 190–239. The unit column starts at 241 in both cases.
    if (twoRises) {
        PlaceColumn(ui->pnlProgParameter, 2, 156);
        PlaceColumn(ui->pnlProgValuesSlew1, 159, 40);
        PlaceColumn(ui->pnlProgValuesSlew2, 200, 40);
        ui->Image1->show();
        ui->Image2->show();
        ui->pnlProgValuesSlew2->show();
    } else {
        PlaceColumn(ui->pnlProgParameter, 2, 186);
        PlaceColumn(ui->pnlProgValuesSlew1, 190, 50);
        ui->Image1->hide();
    }
    PlaceColumn(ui->pnlProgUnits, 241, UnitColumnWidth(ui->pnlProgUnits));
    ui->pnlProgParameter->show();
    ui->pnlProgValuesSlew1->show();
    ui->pnlProgUnits->show();
    // The scroll contents get a minimum of the unit column's right edge plus 3, and the panel
    // height plus twice the top. Example: a 38-pixel unit column at 241 has its right edge at 278,
    // giving a width of 281.
    ui->sbDataContents->setMinimumSize(ui->pnlProgUnits->geometry().right() + 3,
                                       ui->pnlProgParameter->height() + 2 * kPanelTop);
}

void TRecordView::ShowPressLayout()
{
    HideProgramPanels();
    for (QWidget *header : {ui->lblProgPressureParameter, ui->lblProgPressureValues, ui->lblProgPressureUnits})
        header->hide();
    // The press layout uses the same column geometry as the one-rise ceramic layout.
    PlaceColumn(ui->pnlProgPressure, 2, 186);
    PlaceColumn(ui->pnlProgValuePressure, 190, 50);
    PlaceColumn(ui->pnlProgPressureUnits, 241, UnitColumnWidth(ui->pnlProgPressureUnits));
    ui->pnlProgPressure->show();
    ui->pnlProgValuePressure->show();
    ui->pnlProgPressureUnits->show();
    ui->sbDataContents->setMinimumSize(ui->pnlProgPressureUnits->geometry().right() + 3,
                                       ui->pnlProgPressure->height() + 2 * kPanelTop);
}

void TRecordView::ShowVelkoraProgram(const TKAV &kav)
{
    HideProgramPanels();
    // The casts give the initializer list one element type, since the lift-position row mixes
    // labels with other widget types; the whole row stays hidden in this layout.
    for (QWidget *liftRow : {static_cast<QWidget *>(ui->lblProgVkrLiftPos), static_cast<QWidget *>(ui->lblVkrValLiftPos1),
                             static_cast<QWidget *>(ui->lblVkrValLiftPos2), static_cast<QWidget *>(ui->lblVkrValLiftPos3),
                             static_cast<QWidget *>(ui->shpVkrValLiftPos1), static_cast<QWidget *>(ui->shpVkrValLiftPos2),
                             static_cast<QWidget *>(ui->shpVkrValLiftPos3), static_cast<QWidget *>(ui->lblUnitVkrLiftPos)})
        liftRow->hide();

    // Binds one rise's flag, its five value labels, the record's texts and the two numbers that go
    // through the unit formatters. The references point into kav, so the array lives only within
    // this call.
    struct TRiseColumn {
        bool Exists;
        QLabel *SlewRate, *RiseTime, *BurnTemp, *BurnTime, *LiftPos;
        const QString &SlewRateText, &RiseTimeText, &BurnTempText, &BurnTimeText, &LiftPosText;
        int32_t SlewRateNumber, BurnTempNumber;
    };
    const TRiseColumn rises[] = {
        {kav.bVelkoraRise1Exists, ui->lblVkrValSlewRate1, ui->lblVkrValRiseTime1, ui->lblVkrValBurnTemp1,
         ui->lblVkrValBurnTime1, ui->lblVkrValLiftPos1, kav.strSlewRate, kav.strRiseTime, kav.strBurnTemperature,
         kav.strBurnTime, kav.strRiseLiftPos, kav.dSlewRate, kav.dBurnTemperature},
        {kav.bVelkoraRise2Exists, ui->lblVkrValSlewRate2, ui->lblVkrValRiseTime2, ui->lblVkrValBurnTemp2,
         ui->lblVkrValBurnTime2, ui->lblVkrValLiftPos2, kav.strSlewRate2, kav.strRiseTime2, kav.strBurnTemperature2,
         kav.strBurnTime2, kav.strRiseLiftPos2, kav.dSlewRate2, kav.dBurnTemperature2},
        {kav.bVelkoraRise3Exists, ui->lblVkrValSlewRate3, ui->lblVkrValRiseTime3, ui->lblVkrValBurnTemp3,
         ui->lblVkrValBurnTime3, ui->lblVkrValLiftPos3, kav.strSlewRate3, kav.strRiseTime3, kav.strBurnTemperature3,
         kav.strBurnTime3, kav.strRiseLiftPos3, kav.dSlewRate3, kav.dBurnTemperature3},
    };
    for (const TRiseColumn &rise : rises) {
        // For an existing rise, slew rate and burn temperature pass through the sintering
        // formatters, while rise time, burn time and lift position are shown as stored. A missing
        // rise shows the mark in all five labels.
        if (rise.Exists) {
            rise.SlewRate->setText(VelkoraSlewRate(rise.SlewRateText, rise.SlewRateNumber));
            rise.RiseTime->setText(rise.RiseTimeText);
            rise.BurnTemp->setText(VelkoraTemperature(rise.BurnTempText, rise.BurnTempNumber));
            rise.BurnTime->setText(rise.BurnTimeText);
            rise.LiftPos->setText(rise.LiftPosText);
        } else {
            for (QLabel *value : {rise.SlewRate, rise.RiseTime, rise.BurnTemp, rise.BurnTime, rise.LiftPos})
                value->setText(kMissing);
        }
    }

    struct TCoolColumn {
        bool Cool, Hold;
        QLabel *LiftPos, *Temp, *Time, *HoldTime;
        const QString &LiftPosText, &TempText, &TimeText, &HoldTempText, &HoldTimeText;
        int32_t TempNumber, HoldTempNumber;
    };
    const TCoolColumn cools[] = {
        {kav.bVelkoraCool1Exists, kav.bVelkoraCoolHold1Exists, ui->lblVkrValCoolLiftPos1, ui->lblVkrValCoolTemp1,
         ui->lblVkrValCoolTime1, ui->lblVkrValCoolHoldTime1, kav.strCoolLiftPos, kav.strCoolTemperature,
         kav.strCoolTime, kav.strCoolHoldTemperature, kav.strCoolHoldTime, kav.dCoolTemperature,
         kav.dCoolHoldTemperature},
        {kav.bVelkoraCool2Exists, kav.bVelkoraCoolHold2Exists, ui->lblVkrValCoolLiftPos2, ui->lblVkrValCoolTemp2,
         ui->lblVkrValCoolTime2, ui->lblVkrValCoolHoldTime2, kav.strCoolLiftPos2, kav.strCoolTemperature2,
         kav.strCoolTime2, kav.strCoolHoldTemperature2, kav.strCoolHoldTime2, kav.dCoolTemperature2,
         kav.dCoolHoldTemperature2},
        {kav.bVelkoraCool3Exists, kav.bVelkoraCoolHold3Exists, ui->lblVkrValCoolLiftPos3, ui->lblVkrValCoolTemp3,
         ui->lblVkrValCoolTime3, ui->lblVkrValCoolHoldTime3, kav.strCoolLiftPos3, kav.strCoolTemperature3,
         kav.strCoolTime3, kav.strCoolHoldTemperature3, kav.strCoolHoldTime3, kav.dCoolTemperature3,
         kav.dCoolHoldTemperature3},
    };
    for (const TCoolColumn &cool : cools) {
        // Each cooling column starts with all four labels at the mark. The cooling step fills lift
        // position, temperature and time; the hold step fills lift position, temperature and hold
        // time. When both exist, the hold temperature overwrites the cooling temperature in the
        // same label.
        for (QLabel *value : {cool.LiftPos, cool.Temp, cool.Time, cool.HoldTime})
            value->setText(kMissing);
        if (cool.Cool) {
            cool.LiftPos->setText(cool.LiftPosText);
            cool.Temp->setText(VelkoraTemperature(cool.TempText, cool.TempNumber));
            cool.Time->setText(cool.TimeText);
        }
        if (cool.Hold) {
            cool.LiftPos->setText(cool.LiftPosText);
            cool.Temp->setText(VelkoraTemperature(cool.HoldTempText, cool.HoldTempNumber));
            cool.HoldTime->setText(cool.HoldTimeText);
        }
    }

    // The panel is shown before fitting because FitVelkoraPanel changes nothing unless the panel
    // is visible to the window.
    ui->pnlVelkora->show();
    FitVelkoraPanel();
}

void TRecordView::WidenLeftHalfFor(int contentWidth)
{
    // The left half starts narrower than it may be; when a program panel
    // needs more room it grows, up to its maximum, rather than showing a
    // scroll bar under cut-off columns. It does not shrink back by itself,
    // so paging through records does not make the graph jump.
    const int missing = contentWidth - ui->sbData->viewport()->width();
    QList<int> sizes = ui->Splitter1->sizes();
    if (missing <= 0 || sizes.size() != 2)
        return;
    const int left = qMin(sizes[0] + missing, ui->pnlLeft->maximumWidth());
    // When the left half already stands at its maximum, left is not larger than sizes[0] and
    // nothing changes.
    if (left <= sizes[0])
        return;
    sizes[1] -= left - sizes[0];
    sizes[0] = left;
    ui->Splitter1->setSizes(sizes);
}

void TRecordView::FitVelkoraPanel()
{
    // The panel fills the program area, at least as wide as its design and
    // as its texts need. Value and unit columns stand at the right edge, the
    // captions take what is left.
    QWidget *area = ui->sbDataContents;
    QWidget *columns[] = {ui->pnlVkrVal1, ui->pnlVkrVal2, ui->pnlVkrVal3};
    // Every column's labels stand 2 pixels in from its left edge and end 2
    // before its right one; a value field adds its 1-pixel frame on each
    // side. Beyond that no pixel is spent, so that the long captions of the
    // sintering program still fit beside the three value columns.
    int columnWidth = 38;
    // Each value column is the widest needed by any of the three, at least 38: a 40-pixel value
    // text makes all three columns 46 wide.
    for (QWidget *column : columns)
        columnWidth = qMax(columnWidth, WidestText(column) + 6);
    const int unitWidth = qMax(40, WidestText(ui->pnlVkrUnits) + 4);
    // Counts every direct label of the panel, which are its captions, plus 5 pixels.
    const int captionWidth = WidestText(ui->pnlVelkora) + 5;
    // Example: a 150-pixel caption gives 155, three 46-pixel columns give 138, then 2 pixels of
    // gap and a 40-pixel unit column make 335. The minimum width is then 4 + max(286, 335) = 339.
    const int needed = captionWidth + 3 * columnWidth + 2 + unitWidth;
    const int height = ui->pnlVkrUnits->height();
    const int minimumWidth = kVelkoraLeft + qMax(kVelkoraWidth, needed);
    // The measurements are made in any case, but nothing is laid out while the panel would not be
    // visible with its window.
    if (!ui->pnlVelkora->isVisibleTo(window()))
        return;
    WidenLeftHalfFor(minimumWidth);
    area->setMinimumSize(minimumWidth, height + 2 * kPanelTop);
    // The panel fills the area's width beyond the left offset, never less than the minimum. Its
    // height is at least the unit column's and otherwise runs to the area's bottom.
    const int width = qMax(minimumWidth, area->width()) - kVelkoraLeft;
    ui->pnlVelkora->setGeometry(kVelkoraLeft, kPanelTop, width, qMax(height, area->height() - kPanelTop));
    const int unitsLeft = width - unitWidth;
    ui->pnlVkrUnits->setGeometry(unitsLeft, 0, unitWidth, height);
    FitColumnChildren(ui->pnlVkrUnits);
    for (int i = 0; i < 3; ++i) {
        // Example: a panel width of 335 and unit width of 40 put the units at 295. With 46-pixel
        // columns, column 0 starts at 295 − 2 − 138 = 155, column 1 at 201 and column 2 at 247,
        // ending 2 pixels before the units.
        columns[i]->setGeometry(unitsLeft - 2 - (3 - i) * columnWidth, 0, columnWidth, height);
        FitColumnChildren(columns[i]);
    }
    for (QLabel *caption : ui->pnlVelkora->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        caption->setGeometry(caption->x(), caption->y(), columns[0]->x() - 2 - caption->x(), caption->height());
}
