#pragma once
// The background of the main window: a soft gradient from a light start colour
// down to silver behind every panel that does not paint itself.

#include <QColor>
#include <QWidget>

class TGradient : public QWidget {
    Q_OBJECT
public:
    explicit TGradient(QWidget *parent = nullptr);

    void SetColors(const QColor &start, const QColor &end);
    QColor StartColor() const { return FStart; }
    QColor EndColor() const { return FEnd; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor FStart;
    QColor FEnd;
};
