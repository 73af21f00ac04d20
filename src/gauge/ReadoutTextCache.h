#pragma once
// Pictures of short texts on white, drawn once and copied afterwards. The
// read-out line is rewritten at every pointer move, mostly with texts it has
// shown before; copying a ready picture costs a fraction of laying out and
// drawing the text again.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <utility>

class TReadoutTextCache {
public:
    // Sets the font and the kind of surface for the texts that follow; what
    // was kept for another font, format or resolution is forgotten.
    void Use(const QFont &font, const QImage &surface);
    // The text in `colour` on white, as wide as its advance and as high as
    // the font's line.
    const QImage &Picture(const QString &text, QRgb colour);
    // The text's advance width.
    int Width(const QString &text);
    // The height of a line of text.
    int Height() const { return FHeight; }

private:
    void Forget();

    QHash<std::pair<QRgb, QString>, QImage> FPictures;
    QHash<QString, int> FWidths;
    QFont FFont;
    QImage::Format FFormat = QImage::Format_Invalid;
    int FDotsPerMeterX = 0;
    int FDotsPerMeterY = 0;
    int FAscent = 0;
    int FHeight = 0;
};
