#pragma once
// The search window: a small tool window on top of the main window, used
// modelessly. It holds the criteria, "Suchen" and "Abbrechen", four buttons
// to step through the records found and the position among them. It does no
// searching itself: its three events (search, navigation, cancel or close)
// are handled by the main window, which reads the criteria controls directly.

#include "search/SearchCriteria.h"

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Ui { class TfrmDBSearch; }

class QLineEdit;
class QCheckBox;
class QPushButton;
class QToolButton;
class QLabel;

// Navigation codes of OnNavigationClick.
enum : uint8_t {
    kSearchNavFirst = 1,
    kSearchNavPrevious = 2,
    kSearchNavNext = 4,
    kSearchNavLast = 8,
};

// The window's height in full and shrunk to its top rows; shrinking moves it
// down by the difference so that its lower edge stays in place.
inline constexpr int kSearchWindowHeight = 426;
inline constexpr int kSearchWindowShrunkHeight = 64;

// The top after shrinking (moved down, but never below the desktop's bottom
// edge: then 54 pixels above it) and after growing (moved up, but never above
// the desktop's top edge: then 10 pixels below it).
int SearchWindowShrunkTop(int top, const QRect &desktop);
int SearchWindowGrownTop(int top, const QRect &desktop);

class TfrmDBSearch : public QWidget {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    using TNavigationEvent = std::function<void(QObject *sender, uint8_t code)>;

    explicit TfrmDBSearch(QWidget *parent = nullptr);
    ~TfrmDBSearch() override;

    void InitAllStrings();
    void UpdateNavigation();

    int Position() const { return FPosition; }
    // Limited to 0 .. MaxPosition.
    void SetPosition(int value);
    int MaxPosition() const { return FMaxPosition; }
    // Negative values become 0; a larger Position is lowered to it.
    void SetMaxPosition(int value);

    void SetOnCancelClick(TNotifyEvent event) { FOnCancelClick = std::move(event); }
    void SetOnSearchClick(TNotifyEvent event) { FOnSearchClick = std::move(event); }
    void SetOnNavigationClick(TNavigationEvent event) { FOnNavigationClick = std::move(event); }

    // The criteria as the controls hold them now.
    TSearchCriteria Criteria() const;
    QPushButton *btnDBSearchContinue() const;
    bool IsShrunk() const;
    // The desktop the shrink and grow rules keep the window on; the virtual
    // desktop unless set (tests give their own).
    void SetDesktopRect(const QRect &desktop) { FDesktop = desktop; }
    QRect DesktopRect() const;

public slots:
    void btnDBSearchContinueClick();
    void btnDBSearchCancelClick();
    void sbtnNavigationClick();
    void sbtnShrinkClick();
    void sbtnGrowClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormHide();
    void SetWindowHeight(int height);

    Ui::TfrmDBSearch *ui;
    int FPosition = 0;
    int FMaxPosition = 0;
    TNotifyEvent FOnCancelClick;
    TNotifyEvent FOnSearchClick;
    TNavigationEvent FOnNavigationClick;
    QRect FDesktop;
};

// The one search window of the program; null before it is created.
extern TfrmDBSearch *frmDBSearch;
