#pragma once
// The graph view: the graph panel of the main window with the firing curve,
// the zoom track bars and scroll bars over it and the read-out under the
// mouse pointer. It draws the firing it is given into the off-screen graph
// bitmap and shows that in the graph image.

#include "core/DataTypes.h"

#include <QFrame>

namespace Ui { class TfrmKAVMain; }

class TGraphView : public QFrame {
    Q_OBJECT
public:
    explicit TGraphView(QWidget *parent = nullptr);

    // The controls of the view, created with the main window's form.
    void Attach(Ui::TfrmKAVMain *form);

    // Lays the image and the controls out over the panel.
    void PlaceGraphControls();
    // Sizes the graph area and its bitmap to the graph image.
    void SetUpGraphArea();
    // Draws the firing into the bitmap and shows it.
    void UpdateGraph(const TKAV &kav);
    // Shows the bitmap as it is in the graph image.
    void DrawGraphBitmapIntoImage();
    // The read-out of the point under (x, y), a bitmap position.
    void ShowReadout(const TKAV &kav, int x, int y);

    // The scroll values handed to the graph for the current controls and
    // slider direction (in plot widths and plot heights).
    double GraphXScroll() const;
    double GraphYScroll() const;
    // Hands zoom and scroll to the renderer and redraws.
    void ScaleChange(const TKAV &kav);
    // The zoom factors as shown beside the track bars.
    void ShowXZoom();
    void ShowYZoom();

private:
    Ui::TfrmKAVMain *ui = nullptr;
};
