#pragma once
// A picture control. It shows either a vector picture, drawn crisp at the
// control's size (stretched, or proportional and centred), or a bitmap
// picture drawn unscaled from the top-left corner, as the graph needs it.

#include <QImage>
#include <QString>
#include <QWidget>

class QSvgRenderer;

class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString svgSource READ SvgSource WRITE SetSvgSource)
    Q_PROPERTY(bool stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool proportional READ Proportional WRITE SetProportional)
public:
    explicit TImage(QWidget *parent = nullptr);

    QString SvgSource() const { return FSvgSource; }
    void SetSvgSource(const QString &source);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool proportional);

    // The bitmap picture; after drawing into it call update().
    QImage &Picture() { return FPicture; }
    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A picture takes the clicks on it for itself, so that the press and the
    // release reach the same control.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString FSvgSource;
    QSvgRenderer *FRenderer = nullptr;
    bool FStretch = false;
    bool FProportional = false;
    QImage FPicture;
};
