/*
 * A fixed-size about dialog with a white panel, a large bold title and a version line set through
 * SetVersionLine. A mouse release on the panel or any of its labels and pictures closes it. Every
 * showing centres it on the primary screen.
 */
#include "About.h"
#include "ui_About.h"

#include "core/ResourceStrings.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

// Points at the first live about box, or is null.
TfrmAboutBox *frmAboutBox = nullptr;

TfrmAboutBox::TfrmAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , ui(new Ui::TfrmAboutBox)
{
    ui->setupUi(this);
    if (!frmAboutBox)
        frmAboutBox = this;
    FormCreate();
}

TfrmAboutBox::~TfrmAboutBox()
{
    // Cleared only by the box it points at, so a second box's destruction leaves it alone.
    if (frmAboutBox == this)
        frmAboutBox = nullptr;
    delete ui;
}

void TfrmAboutBox::FormCreate()
{
    setWindowTitle(LoadResString(rszProgramCaption) + LoadResString(rszTitleAbout));
    ui->lblApplicationTitle->setText(LoadResString(rszApplicationTitle));
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(40);
    ui->lblApplicationTitle->setFont(titleFont);
    QFont lineFont = font();
    lineFont.setBold(true);
    lineFont.setPixelSize(13);
    ui->Label1->setFont(lineFont);
    ui->lblVersion->setFont(lineFont);
    setFixedSize(725, 470);
    // The panel covers the whole dialog, so a click anywhere reaches a filtered widget.
    ui->Panel1->setGeometry(0, 0, 725, 470);
    QPalette white = ui->Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    ui->Panel1->setPalette(white);
    ui->Panel1->setAutoFillBackground(true);
    // The pictures are drawn with a transparent background already.
    for (QWidget *clickable : {static_cast<QWidget *>(ui->Panel1), static_cast<QWidget *>(ui->Image1),
                               static_cast<QWidget *>(ui->imgAboutLogo), static_cast<QWidget *>(ui->lblApplicationTitle),
                               static_cast<QWidget *>(ui->Label1), static_cast<QWidget *>(ui->lblVersion)})
        clickable->installEventFilter(this);
}

void TfrmAboutBox::SetVersionLine(const QString &text)
{
    ui->lblVersion->setText(text);
}

void TfrmAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAboutBox::FormShow()
{
    // Centred on the screen; the window stays on top of the others while
    // shown (its flags say so from the start).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TfrmAboutBox::AboutClick()
{
    accept();
}

bool TfrmAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only while shown does a release close the dialog; the event is consumed so the clicked
    // widget does not act on it.
    if (event->type() == QEvent::MouseButtonRelease && isVisible()) {
        AboutClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
