/*
 * A tool window listing timestamped import messages, errors in red, keeping only the newest
 * kMaxLines. Clear empties the list, and Close or Escape closes the window. ShowQuietly shows it
 * without activating it.
 */
#include "ImportLog.h"
#include "ui_ImportLog.h"

#include "core/ResourceStrings.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QListWidgetItem>

namespace {

// A furnace PC runs for weeks: the oldest lines go first.
constexpr int kMaxLines = 2000;

} // namespace

TfrmImportLog::TfrmImportLog(QWidget *parent)
    : QWidget(parent, Qt::Tool), ui(new Ui::TfrmImportLog)
{
    ui->setupUi(this);
    connect(ui->btnImportLogClear, &QPushButton::clicked, ui->lstImportLog, &QListWidget::clear);
    connect(ui->btnImportLogClose, &QPushButton::clicked, this, &QWidget::close);
    InitAllStrings();
}

TfrmImportLog::~TfrmImportLog()
{
    delete ui;
}

void TfrmImportLog::InitAllStrings()
{
    setWindowTitle(LoadResString(rszImportLogTitle));
    ui->btnImportLogClear->setText(LoadResString(rszImportLogClear));
    ui->btnImportLogClose->setText(LoadResString(rszImportLogClose));
}

void TfrmImportLog::Add(const QString &text, bool isError)
{
    auto *item = new QListWidgetItem(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss  "))
                                     + text);
    if (isError)
        item->setForeground(Qt::red);
    ui->lstImportLog->addItem(item);
    // Trims from the front after each add, so the 2001st line drops the oldest one. takeItem hands
    // the item back to the caller, hence the delete.
    while (ui->lstImportLog->count() > kMaxLines)
        delete ui->lstImportLog->takeItem(0);
    ui->lstImportLog->scrollToBottom();
}

void TfrmImportLog::ShowQuietly()
{
    if (isVisible())
        return;
    // The attribute is cleared again after show, so it applies to this one showing only.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

int TfrmImportLog::LineCount() const
{
    return ui->lstImportLog->count();
}

void TfrmImportLog::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape closes; Escape with modifiers and all other keys go to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
