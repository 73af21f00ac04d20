/*
 * Builds and runs the options dialog. The designed display panel becomes the first of five tabs;
 * the constructor adds start, analysis, report and import tabs, plus an OK/Cancel row, in a
 * fixed-size layout. Values travel between controls and the shared settings only through the
 * overridden setVisible. Showing calls FormShow, which loads every control and resets the cancel
 * flag. Hiding calls FormHide, which always stores the window frame and, unless Cancel or plain
 * Escape set FCancelled, writes every control back. So OK and the close box both keep the edits.
 */
#include "Setup.h"
#include "ui_Setup.h"

#include "DialogService.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QRadioButton>

// Only the first dialog built is registered here; the destructor clears the pointer only when it
// points to that dialog.
TfrmSetup *frmSetup = nullptr;

namespace {

// The display tab keeps the original 210 x 156 panel; the tabs and the
// button row around it give the window its size.
constexpr int kPanelWidth = 210;
constexpr int kPanelHeight = 156;
constexpr int kFontPixelHeight = 11;

// Button ids run from 0 in the order given, so a stored setting of 0 selects the first button
// listed and 1 the second.
QButtonGroup *MakeRadioGroup(QObject *owner, std::initializer_list<QRadioButton *> items)
{
    auto *group = new QButtonGroup(owner);
    int id = 0;
    for (QRadioButton *item : items)
        group->addButton(item, id++);
    return group;
}

QString UnitItem(int stringId)
{
    // Wraps the loaded unit text in square brackets for the radio button captions.
    return QStringLiteral("[") + LoadResString(stringId) + QStringLiteral("]");
}

void CenterHorizontallyIn(const QWidget *parent, QWidget *control)
{
    // Integer division truncates toward zero, also for a control wider than the panel.
    control->move((parent->width() - control->width()) / 2, control->y());
}

} // namespace

TfrmSetup::TfrmSetup(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , ui(new Ui::TfrmSetup)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSetup"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(kFontPixelHeight);
    // The font is set on the dialog and passes to children that set no font of their own.
    setFont(font);

    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(rszTitleSetup));
    ui->rgDisplayTemperatureAs->setTitle(LoadResString(rszSetupTemperatureUnit));
    ui->rgDisplayLengthAs->setTitle(LoadResString(rszSetupLengthUnit));

    // The panel is at least its design size and fills its tab when another
    // tab needs more width; its group stays centred (see eventFilter).
    ui->pnlMain->setMinimumSize(kPanelWidth, kPanelHeight);
    // The filter recentres the unit group whenever the panel is resized, for example when a wider
    // tab bar widens it.
    ui->pnlMain->installEventFilter(this);
    // The first centring uses the panel's design width, before the panel becomes a tab.
    CenterHorizontallyIn(ui->pnlMain, ui->rgDisplayTemperatureAs);
    // Must run before the Cancel connection below, since it creates FCancel, and before the groups
    // are used, since it moves pnlMain into the tab widget.
    BuildTabsAndButtons();

    ui->rbTemperatureCelsius->setText(UnitItem(rszUnitCelsius));
    ui->rbTemperatureFahrenheit->setText(UnitItem(rszUnitFahrenheit));
    ui->rbLengthMillimetre->setText(UnitItem(rszUnitMillimetre));
    ui->rbLengthInch->setText(UnitItem(rszUnitInch));

    // The carried settings lie below the window's height and are also kept
    // out of the focus chain, so they can never be changed unseen.
    ui->rgDisplayLengthAs->setVisible(false);
    ui->pnlToDeveloperOnly->setVisible(false);

    // The ID selector limits the gradient to the panel itself, so its children keep their own
    // backgrounds.
    ui->pnlMain->setStyleSheet(QStringLiteral(
        "#pnlMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #ffffff, stop:1 #c0c0c0); }"));

    FTemperatureItems = MakeRadioGroup(this, {ui->rbTemperatureCelsius, ui->rbTemperatureFahrenheit});
    FLengthItems = MakeRadioGroup(this, {ui->rbLengthMillimetre, ui->rbLengthInch});
    FSliderItems = MakeRadioGroup(this, {ui->rbSliderGraph, ui->rbSliderWindow});

    // OK accepts without setting FCancelled, so FormHide saves the values.
    connect(ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &TfrmSetup::Cancel);

    if (!frmSetup)
        frmSetup = this;
}

void TfrmSetup::BuildTabsAndButtons()
{
    // Each group of settings gets a tab of its own; the first one is the
    // display panel of the design.
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("tabOptions"));
    FTabs->addTab(ui->pnlMain, LoadResString(rszSetupTabDisplay));

    // The tab pages are created without a parent; addTab gives them to the tab widget.
    auto *start = new QWidget;
    start->setObjectName(QStringLiteral("tabStart"));
    FOpenLastDatabase = new QCheckBox(LoadResString(rszSetupOpenLastDatabase), start);
    FOpenLastDatabase->setObjectName(QStringLiteral("cbOpenLastDatabase"));
    FSkipImportedFiles = new QCheckBox(LoadResString(rszSetupSkipImportedFiles), start);
    FSkipImportedFiles->setObjectName(QStringLiteral("cbSkipImportedFiles"));
    auto *startLayout = new QVBoxLayout(start);
    startLayout->addWidget(FOpenLastDatabase);
    startLayout->addWidget(FSkipImportedFiles);
    startLayout->addStretch(1);
    FTabs->addTab(start, LoadResString(rszSetupTabStart));
    FTabs->addTab(BuildAnalysisTab(), LoadResString(rszSetupTabAnalysis));
    FTabs->addTab(BuildReportTab(), LoadResString(rszReportTitle));
    FTabs->addTab(BuildImportTab(), LoadResString(rszSetupTabImport));
    // Every tab's caption stays readable: the window grows to its tab bar
    // instead of hiding tabs behind scroll arrows.
    FTabs->tabBar()->setUsesScrollButtons(false);
    FTabs->tabBar()->setElideMode(Qt::ElideNone);

    FCancel = new QPushButton(LoadResString(rszButtonCancel), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, Cancel does not become the default button when it gets focus, so Enter
    // does not trigger it.
    FCancel->setAutoDefault(false);
    // OK leaves its design parent so it can stand in the new button row beside Cancel.
    ui->btnOk->setParent(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ui->btnOk);
    buttons->addWidget(FCancel);

    auto *layout = new QVBoxLayout(this);
    // The dialog's size is fixed to the layout's size hint and follows it when contents change;
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FTabs);
    layout->addLayout(buttons);
}

QWidget *TfrmSetup::BuildAnalysisTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabAnalysis"));
    auto *form = new QFormLayout(tab);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Each limit ranges from 0 to its maximum. The step is 0.01 when more than one decimal is
    // shown, otherwise 1: the ratios use 3 decimals in 0–1 with step 0.01.
    const auto addLimit = [&](const char *name, int caption, double maximum, int decimals = 1) {
        auto *box = new QDoubleSpinBox(tab);
        box->setObjectName(QLatin1StringView(name));
        box->setDecimals(decimals);
        box->setRange(0, maximum);
        box->setSingleStep(decimals > 1 ? 0.01 : 1);
        form->addRow(LoadResString(caption), box);
        return box;
    };
    FHoldDeviation = addLimit("sbHoldDeviation", rszSetupHoldDeviation, 200);
    FSlowRampPercent = addLimit("sbSlowRampPercent", rszSetupSlowRamp, 100);
    FVacuumShortfall = addLimit("sbVacuumShortfall", rszSetupVacuumShortfall, 100);
    // The drift limits of the statistics: ratios to the hundredth and beyond.
    FTrendRampRatio = addLimit("sbTrendRampRatio", rszSetupTrendRamp, 1, 3);
    FTrendHoldDeviation = addLimit("sbTrendHoldDeviation", rszSetupTrendHold, 200);
    FTrendVacuumRatio = addLimit("sbTrendVacuumRatio", rszSetupTrendVacuum, 1, 3);
    return tab;
}

QWidget *TfrmSetup::BuildReportTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabReport"));
    auto *form = new QFormLayout(tab);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    FLabName = new QLineEdit(tab);
    FLabName->setObjectName(QStringLiteral("edLabName"));
    form->addRow(LoadResString(rszSetupLabName), FLabName);
    FLabAddress = new QPlainTextEdit(tab);
    FLabAddress->setObjectName(QStringLiteral("memoLabAddress"));
    // Tab moves focus on instead of inserting a tab character.
    FLabAddress->setTabChangesFocus(true);
    // Room for four text lines plus 12 pixels for frame and margins: a line spacing of 14 gives
    // 68.
    FLabAddress->setFixedHeight(FLabAddress->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(LoadResString(rszSetupLabAddress), FLabAddress);
    return tab;
}

QWidget *TfrmSetup::BuildImportTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabImportFolder"));
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(LoadResString(rszSetupImportFolder), tab));
    auto *row = new QHBoxLayout;
    FImportFolder = new QLineEdit(tab);
    FImportFolder->setObjectName(QStringLiteral("edImportFolder"));
    FImportFolder->setClearButtonEnabled(true);
    auto *choose = new QPushButton(LoadResString(rszSetupImportFolderChoose), tab);
    choose->setObjectName(QStringLiteral("btnImportFolder"));
    // As with Cancel, focusing this button does not make it the default.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TfrmSetup::ChooseImportFolder);
    row->addWidget(FImportFolder, 1);
    row->addWidget(choose);
    layout->addLayout(row);
    FMoveImportedFiles = new QCheckBox(LoadResString(rszSetupMoveImported), tab);
    FMoveImportedFiles->setObjectName(QStringLiteral("cbMoveImportedFiles"));
    layout->addWidget(FMoveImportedFiles);
    layout->addStretch(1);
    return tab;
}

void TfrmSetup::ChooseImportFolder()
{
    const QString folder =
        Dialogs().ChooseFolder(this, LoadResString(rszDialogTitleImportFolder), FImportFolder->text());
    // An empty result keeps the current text. The field shows native separators; FormHide stores
    // the path with forward slashes.
    if (!folder.isEmpty())
        FImportFolder->setText(QDir::toNativeSeparators(folder));
}

void TfrmSetup::Cancel()
{
    // FormHide reads this flag when reject hides the dialog.
    FCancelled = true;
    reject();
}

bool TfrmSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->pnlMain && event->type() == QEvent::Resize)
        CenterHorizontallyIn(ui->pnlMain, ui->rgDisplayTemperatureAs);
    // The base filter's result is passed on, so the resize still reaches the panel.
    return QDialog::eventFilter(watched, event);
}

void TfrmSetup::keyPressEvent(QKeyEvent *event)
{
    // Escape is Abbrechen; the close box still takes the values over.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

TfrmSetup::~TfrmSetup()
{
    if (frmSetup == this)
        frmSetup = nullptr;
    // The form object is owned by the dialog and freed here.
    delete ui;
}

int TfrmSetup::ItemIndex(const QButtonGroup *group)
{
    // checkedId gives −1 when no button is checked, which is then stored as the setting.
    return group->checkedId();
}

void TfrmSetup::SetItemIndex(QButtonGroup *group, int index)
{
    // Indexes past the end are clamped to the last button: with 2 buttons, 5 becomes 1. An empty
    // group clamps to −1 and falls into the branch below.
    const int count = static_cast<int>(group->buttons().size());
    if (index >= count)
        index = count - 1;
    if (index < 0) {
        // An exclusive group never lets its last checked button go.
        group->setExclusive(false);
        for (QAbstractButton *button : group->buttons())
            button->setChecked(false);
        // Exclusivity is restored after all buttons are cleared, so the group still allows only
        // one checked button.
        group->setExclusive(true);
        return;
    }
    group->button(index)->setChecked(true);
}

void TfrmSetup::setVisible(bool visible)
{
    // Comparing with the previous visibility keeps repeated show or hide calls from reloading or
    // saving twice.
    const bool wasVisible = isVisible();
    // FormShow runs before the base class shows the window, so the first paint already has the
    // loaded values and the restored position.
    if (visible && !wasVisible)
        FormShow();
    QDialog::setVisible(visible);
    if (!visible && wasVisible)
        FormHide();
}

void TfrmSetup::FormShow()
{
    FCancelled = false;
    // Every opening starts on the display tab.
    FTabs->setCurrentIndex(0);
    TSettings &settings = Settings();
    // Only the position is restored; the size comes from the fixed-size layout.
    move(settings.SetupLeft, settings.SetupTop);
    SetItemIndex(FSliderItems, settings.SliderDirection);
    SetItemIndex(FTemperatureItems, settings.UnitsTemperature);
    SetItemIndex(FLengthItems, settings.UnitsLenght);
    ui->cbUseEncryption->setChecked(settings.UseEncryption);
    FOpenLastDatabase->setChecked(settings.OpenLastDatabase);
    FSkipImportedFiles->setChecked(settings.SkipImportedFiles);
    FImportFolder->setText(QDir::toNativeSeparators(settings.ImportFolder));
    FMoveImportedFiles->setChecked(settings.MoveImportedFiles);
    FHoldDeviation->setValue(settings.AnalysisHoldDeviation);
    FSlowRampPercent->setValue(settings.AnalysisSlowRampPercent);
    FVacuumShortfall->setValue(settings.AnalysisVacuumShortfall);
    FLabName->setText(settings.LabName);
    FLabAddress->setPlainText(settings.LabAddress);
    FTrendRampRatio->setValue(settings.StatsTrendRampRatio);
    FTrendHoldDeviation->setValue(settings.StatsTrendHoldDeviation);
    FTrendVacuumRatio->setValue(settings.StatsTrendVacuumRatio);
}

void TfrmSetup::FormHide()
{
    TSettings &settings = Settings();
    // The frame geometry includes the window frame, matching the frame position that move()
    // restores in FormShow.
    const QRect frame = frameGeometry();
    settings.SetupTop = frame.top();
    settings.SetupLeft = frame.left();
    settings.SetupHeight = frame.height();
    settings.SetupWidth = frame.width();
    // A cancelled dialog stores only its frame; every setting keeps its old value.
    if (FCancelled)
        return;
    settings.UnitsTemperature = ItemIndex(FTemperatureItems);
    settings.UnitsLenght = ItemIndex(FLengthItems);
    settings.SliderDirection = ItemIndex(FSliderItems);
    settings.UseEncryption = ui->cbUseEncryption->isChecked();
    settings.OpenLastDatabase = FOpenLastDatabase->isChecked();
    settings.SkipImportedFiles = FSkipImportedFiles->isChecked();
    // The folder is trimmed and stored with forward slashes, whatever separators were typed.
    settings.ImportFolder = QDir::fromNativeSeparators(FImportFolder->text().trimmed());
    settings.MoveImportedFiles = FMoveImportedFiles->isChecked();
    settings.AnalysisHoldDeviation = FHoldDeviation->value();
    settings.AnalysisSlowRampPercent = FSlowRampPercent->value();
    settings.AnalysisVacuumShortfall = FVacuumShortfall->value();
    settings.LabName = FLabName->text();
    settings.LabAddress = FLabAddress->toPlainText();
    settings.StatsTrendRampRatio = FTrendRampRatio->value();
    settings.StatsTrendHoldDeviation = FTrendHoldDeviation->value();
    settings.StatsTrendVacuumRatio = FTrendVacuumRatio->value();
}
