#pragma once
#include <QMainWindow>

class TfrmKAVMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmKAVMain(QWidget *parent = nullptr);
};
