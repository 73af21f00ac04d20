#include "Main.h"

TfrmKAVMain::TfrmKAVMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmKAVMain"));
    setWindowTitle(QStringLiteral("OVEL KAV "));
}
