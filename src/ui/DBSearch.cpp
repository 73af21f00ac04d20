/*
 * Loads the criteria and the window position from the settings each time the window is shown, and
 * writes them back each time it is hidden. Before saving, it first grows back to full height. The
 * buttons only forward to callbacks the main window installs. Each navigation button carries its
 * code as a property, so one slot serves all four. Shrinking and growing swap which of two tool
 * buttons is visible, and that visibility is the shrink state that IsShrunk reports. Position and
 * MaxPosition drive the "n / m" label and which navigation buttons are enabled.
 */
#include "DBSearch.h"
#include "ui_DBSearch.h"

#include "DateField.h"
#include "core/ResourceStrings.h"
#include "settings/SettingsStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

// Set by the first window constructed and cleared only by that window's destructor; any later
// instance leaves it untouched.
TfrmDBSearch *frmDBSearch = nullptr;

namespace {

// The fixed client width. Every height change goes through SetWindowHeight with this width.
constexpr int kClientWidth = 304;
constexpr int kHeightDifference = kSearchWindowHeight - kSearchWindowShrunkHeight; // 362

// The settings form of a date: its first ten characters in angle brackets, so a blank field
// "__.__.____" is stored as "<__.__.____>".
QString storedDate(const QString &text)
{
    return QLatin1Char('<') + text.left(10) + QLatin1Char('>');
}

// The inverse of storedDate: it skips the leading '<' and takes up to ten characters.
QString dateOfSetting(const QString &setting)
{
    return setting.mid(1, 10);
}

} // namespace

// Example with a desktop at top 0 and height 1000: top 500 moves to 862; top 700 would move to
// 1062, below the bottom edge 1000, so it becomes 946.
int SearchWindowShrunkTop(int top, const QRect &desktop)
{
    const int moved = top + kHeightDifference;
    const int bottom = desktop.top() + desktop.height();
    return moved > bottom ? bottom - 54 : moved;
}

// Example with a desktop top of 0: top 400 moves to 38; top 300 would move to -62, above the edge,
// so it becomes 10.
int SearchWindowGrownTop(int top, const QRect &desktop)
{
    const int moved = top - kHeightDifference;
    return moved < desktop.top() ? desktop.top() + 10 : moved;
}

TfrmDBSearch::TfrmDBSearch(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::TfrmDBSearch)
{
    ui->setupUi(this);
    // The database commands find the window by this name to close it.
    setObjectName(QStringLiteral("frmDBSearch"));
    if (!frmDBSearch)
        frmDBSearch = this;
    FormCreate();
}

TfrmDBSearch::~TfrmDBSearch()
{
    if (frmDBSearch == this)
        frmDBSearch = nullptr;
    delete ui;
}

void TfrmDBSearch::FormCreate()
{
    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(rszTitleDBSearch));
    // The window starts at full height; hiding the grow button below makes it start unshrunk.
    SetWindowHeight(kSearchWindowHeight);
    SetUpDateField(ui->medDBSearchDate_S);
    SetUpDateField(ui->medDBSearchDate_E);
    const QIcon icons[] = {QIcon(QStringLiteral(":/ui/pictures/nav-first.svg")),
                           QIcon(QStringLiteral(":/ui/pictures/nav-prev.svg")),
                           QIcon(QStringLiteral(":/ui/pictures/nav-next.svg")),
                           QIcon(QStringLiteral(":/ui/pictures/nav-last.svg"))};
    // The three arrays are indexed together: entry i gives the button, its icon and its navigation
    // code.
    QToolButton *buttons[] = {ui->sbtnLeftAll, ui->sbtnLeftOne, ui->sbtnRightOne, ui->sbtnRightAll};
    const uint8_t codes[] = {kSearchNavFirst, kSearchNavPrevious, kSearchNavNext, kSearchNavLast};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setIcon(icons[i]);
        // The code is read back from this property in sbtnNavigationClick.
        buttons[i]->setProperty("navigationCode", codes[i]);
        connect(buttons[i], &QToolButton::clicked, this, &TfrmDBSearch::sbtnNavigationClick);
    }
    ui->sbtnShrink->setIcon(QIcon(QStringLiteral(":/ui/pictures/search-shrink.svg")));
    ui->sbtnGrow->setIcon(QIcon(QStringLiteral(":/ui/pictures/search-grow.svg")));
    // The grow button's visibility is the shrink state. The whole-word box stays hidden, but
    // FormShow and FormHide still restore and save its check state.
    ui->sbtnGrow->hide();
    ui->cbWholeWord->hide();
    connect(ui->sbtnShrink, &QToolButton::clicked, this, &TfrmDBSearch::sbtnShrinkClick);
    connect(ui->sbtnGrow, &QToolButton::clicked, this, &TfrmDBSearch::sbtnGrowClick);
    connect(ui->btnDBSearchContinue, &QPushButton::clicked, this, &TfrmDBSearch::btnDBSearchContinueClick);
    connect(ui->btnDBSearchCancel, &QPushButton::clicked, this, &TfrmDBSearch::btnDBSearchCancelClick);
    // The position starts at "0 / 0", so every navigation button starts disabled once
    // InitAllStrings has run UpdateNavigation.
    FPosition = 0;
    FMaxPosition = 0;
    InitAllStrings();
}

void TfrmDBSearch::InitAllStrings()
{
    ui->lblDBSearchUser->setText(LoadResString(rszDataOperator));
    ui->lblDBSearchMaterial->setText(LoadResString(rszDataMaterial));
    ui->lblDBSearchProgram->setText(LoadResString(rszDataProgram));
    ui->lblDBSearchDate->setText(LoadResString(rszSearchDate));
    ui->lblDBSearchFrom->setText(LoadResString(rszSearchFrom));
    // The end-date label is deliberately left blank.
    ui->lblDBSearchDateEnd->setText(QString());
    ui->lblDBSearchTo->setText(LoadResString(rszSearchTo));
    ui->lblDBSearchDeviceType->setText(LoadResString(rszDataDeviceType));
    ui->lblDBSearchSerialNo->setText(LoadResString(rszDataDeviceNo));
    ui->lblDBSearchOrderNo->setText(LoadResString(rszDataOrderNo));
    ui->lblDBSearchName->setText(LoadResString(rszDataName));
    ui->lblDBSearchNotice->setText(LoadResString(rszDataNotice));
    ui->lblDBSearchComment->setText(LoadResString(rszComment));
    ui->cbCaseSensitive->setText(LoadResString(rszSearchUpperCase));
    ui->cbWholeWord->setText(LoadResString(rszSearchWholeWord));
    ui->lblDataSet->setText(LoadResString(rszDataSet));
    ui->btnDBSearchContinue->setText(LoadResString(rszSearchFind));
    ui->btnDBSearchCancel->setText(LoadResString(rszSearchCancel));
    UpdateNavigation();
}

void TfrmDBSearch::UpdateNavigation()
{
    ui->lblValDataSet->setText(QStringLiteral("%1 / %2").arg(FPosition).arg(FMaxPosition));
    bool left = false;
    bool right = false;
    // With fewer than two records, all four buttons stay disabled. Otherwise the back buttons are
    // enabled unless on the first record, and the forward buttons unless on the last. So 1 / 3
    // enables only forward, and 3 / 3 only back.
    if (FMaxPosition >= 2) {
        left = FPosition > 1;
        right = FPosition < FMaxPosition;
    }
    ui->sbtnLeftAll->setEnabled(left);
    ui->sbtnLeftOne->setEnabled(left);
    ui->sbtnRightOne->setEnabled(right);
    ui->sbtnRightAll->setEnabled(right);
}

void TfrmDBSearch::SetPosition(int value)
{
    // With a maximum of 5, a value of 9 becomes 5 and a value of -2 becomes 0.
    FPosition = std::clamp(value, 0, FMaxPosition);
    UpdateNavigation();
}

void TfrmDBSearch::SetMaxPosition(int value)
{
    // Lowering the maximum also pulls the position down. For example, at 7 / 9, SetMaxPosition(4)
    // gives 4 / 4.
    FMaxPosition = std::max(value, 0);
    if (FPosition > FMaxPosition)
        FPosition = FMaxPosition;
    UpdateNavigation();
}

TSearchCriteria TfrmDBSearch::Criteria() const
{
    TSearchCriteria criteria;
    criteria.User = ui->edDBSearchUser->text();
    criteria.Material = ui->edDBSearchMaterial->text();
    criteria.Program = ui->edDBSearchProgram->text();
    // displayText keeps the mask's separators and "_" blanks, so the search reads the day, month
    // and year parts by position.
    criteria.DateStart = ui->medDBSearchDate_S->displayText();
    criteria.DateEnd = ui->medDBSearchDate_E->displayText();
    criteria.DeviceType = ui->edDBSearchDeviceType->text();
    criteria.SerialNo = ui->edDBSearchSerialNo->text();
    criteria.OrderNo = ui->edDBSearchOrderNo->text();
    criteria.Name = ui->edDBSearchName->text();
    criteria.Notice = ui->edDBSearchNotice->text();
    criteria.Comment = ui->edDBSearchComment->text();
    criteria.CaseSensitive = ui->cbCaseSensitive->isChecked();
    return criteria;
}

QPushButton *TfrmDBSearch::btnDBSearchContinue() const
{
    return ui->btnDBSearchContinue;
}

bool TfrmDBSearch::IsShrunk() const
{
    // isVisibleTo(this) keeps the answer correct while the window itself is hidden. const_cast is
    // needed because that call takes a non-const pointer.
    return ui->sbtnGrow->isVisibleTo(const_cast<TfrmDBSearch *>(this));
}

QRect TfrmDBSearch::DesktopRect() const
{
    // A valid rectangle from SetDesktopRect wins. Otherwise the primary screen's virtual geometry
    // is used, or an empty rectangle when no screen exists.
    if (FDesktop.isValid())
        return FDesktop;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

void TfrmDBSearch::SetWindowHeight(int height)
{
    // A fixed size keeps the user from resizing the window; only shrink and grow change its
    // height.
    setFixedSize(kClientWidth, height);
}

void TfrmDBSearch::btnDBSearchContinueClick()
{
    if (FOnSearchClick)
        FOnSearchClick(this);
}

void TfrmDBSearch::btnDBSearchCancelClick()
{
    if (FOnCancelClick)
        FOnCancelClick(this);
    // close() leads to closeEvent, which calls FOnCancelClick as well, so the cancel handler may
    // run twice for one click.
    close();
}

void TfrmDBSearch::sbtnNavigationClick()
{
    // sender() is null when the slot is called directly rather than through a signal; then nothing
    // happens.
    QObject *button = sender();
    if (!button || !FOnNavigationClick)
        return;
    FOnNavigationClick(button, static_cast<uint8_t>(button->property("navigationCode").toUInt()));
}

void TfrmDBSearch::sbtnShrinkClick()
{
    // Returns early when already shrunk, so a repeated call changes nothing.
    if (!ui->sbtnShrink->isVisibleTo(this))
        return;
    // Moving down by the height difference before shrinking keeps the lower edge where it was,
    // within the desktop limits.
    move(x(), SearchWindowShrunkTop(y(), DesktopRect()));
    SetWindowHeight(kSearchWindowShrunkHeight);
    ui->sbtnShrink->hide();
    ui->sbtnGrow->show();
}

void TfrmDBSearch::sbtnGrowClick()
{
    // Returns early when already at full height, so FormHide can call this unconditionally.
    if (!ui->sbtnGrow->isVisibleTo(this))
        return;
    move(x(), SearchWindowGrownTop(y(), DesktopRect()));
    SetWindowHeight(kSearchWindowHeight);
    ui->sbtnGrow->hide();
    ui->sbtnShrink->show();
}

void TfrmDBSearch::showEvent(QShowEvent *event)
{
    // Only when the window itself is shown, not when the system restores it.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TfrmDBSearch::FormShow()
{
    const TSettings &settings = Settings();
    // Each show restores the saved position at full height. The stored dates lose their angle
    // brackets through dateOfSetting.
    move(settings.DBSearchLeft, settings.DBSearchTop);
    SetWindowHeight(kSearchWindowHeight);
    ui->edDBSearchUser->setText(settings.DBSearchUser);
    ui->edDBSearchMaterial->setText(settings.DBSearchMaterial);
    ui->edDBSearchProgram->setText(settings.DBSearchProgram);
    ui->medDBSearchDate_S->setText(dateOfSetting(settings.DBSearchDate_S));
    ui->medDBSearchDate_E->setText(dateOfSetting(settings.DBSearchDate_E));
    ui->edDBSearchDeviceType->setText(settings.DBSearchDeviceType);
    ui->edDBSearchSerialNo->setText(settings.DBSearchSerialNo);
    ui->edDBSearchOrderNo->setText(settings.DBSearchOrderNo);
    ui->edDBSearchName->setText(settings.DBSearchName);
    ui->edDBSearchNotice->setText(settings.DBSearchNotice);
    ui->edDBSearchComment->setText(settings.DBSearchComment);
    ui->cbCaseSensitive->setChecked(settings.DBSearchUpperCase);
    ui->cbWholeWord->setChecked(settings.DBSearchWholeWord);
}

void TfrmDBSearch::hideEvent(QHideEvent *event)
{
    // As with showing, only hides the window itself causes are saved, not spontaneous ones from
    // the system.
    if (!event->spontaneous())
        FormHide();
    QWidget::hideEvent(event);
}

void TfrmDBSearch::FormHide()
{
    // Growing first makes the saved top the full window's top. FormShow restores at full height,
    // so a shrunk top would leave the window 362 pixels too low next time.
    sbtnGrowClick();
    TSettings &settings = Settings();
    settings.DBSearchLeft = x();
    settings.DBSearchTop = y();
    settings.DBSearchUser = ui->edDBSearchUser->text();
    settings.DBSearchMaterial = ui->edDBSearchMaterial->text();
    settings.DBSearchProgram = ui->edDBSearchProgram->text();
    // Dates are saved wrapped in angle brackets; FormShow strips them again.
    settings.DBSearchDate_S = storedDate(ui->medDBSearchDate_S->displayText());
    settings.DBSearchDate_E = storedDate(ui->medDBSearchDate_E->displayText());
    settings.DBSearchDeviceType = ui->edDBSearchDeviceType->text();
    settings.DBSearchSerialNo = ui->edDBSearchSerialNo->text();
    settings.DBSearchOrderNo = ui->edDBSearchOrderNo->text();
    settings.DBSearchName = ui->edDBSearchName->text();
    settings.DBSearchNotice = ui->edDBSearchNotice->text();
    settings.DBSearchComment = ui->edDBSearchComment->text();
    settings.DBSearchUpperCase = ui->cbCaseSensitive->isChecked();
    settings.DBSearchWholeWord = ui->cbWholeWord->isChecked();
}

void TfrmDBSearch::closeEvent(QCloseEvent *event)
{
    // However the window is closed, the main window learns of it.
    if (FOnCancelClick)
        FOnCancelClick(this);
    // The base handler accepts the close. Hiding the window then goes through hideEvent, so the
    // criteria are saved there.
    QWidget::closeEvent(event);
}
