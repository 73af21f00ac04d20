#pragma once
// The debug window: a list that collects the debug lines of the modules while
// debug output is switched on, and a button that empties it.

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class TDebugTarget;
class TGradient;

class TDbgWin : public QWidget {
    Q_OBJECT
public:
    explicit TDbgWin(QWidget *parent = nullptr);
    ~TDbgWin() override;

    QPlainTextEdit *Memo1() const { return FMemo1; }
    // The target through which the debug channels append to Memo1.
    TDebugTarget *Target() const;
    QStringList Lines() const;

public slots:
    void Button1Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void FormResize();

    QPlainTextEdit *FMemo1;
    QPushButton *FButton1;
    TGradient *FGradient1;
    class TMemoTarget;
    TMemoTarget *FTarget;
};

// The one debug window of the program; null before it is created.
extern TDbgWin *DbgWin;
