/*
 * Keeps pictures of read-out texts and their advance widths for one font and one kind of surface,
 * so that a repeated text is copied rather than laid out and drawn again. Use must come first: it
 * records the font, image format and resolution, and through Forget it empties both tables and
 * measures the ascent and line height at that resolution. Width measures a text on a 1×1 image of
 * the same format and resolution and keeps the result per text. Picture takes its size from Width
 * and FHeight and keeps each image per colour and text.
 */
#include "gauge/ReadoutTextCache.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Pointer moves over a long firing meet many time texts; beyond this the
// pictures are dropped and drawn anew as needed.
constexpr qsizetype kMaxEntries = 1024;
} // namespace

void TReadoutTextCache::Use(const QFont &font, const QImage &surface)
{
    // Both tables are kept only when nothing has changed and neither has reached kMaxEntries, so a
    // full table is emptied at the next Use, even with the same font and surface.
    if (font == FFont && surface.format() == FFormat && surface.dotsPerMeterX() == FDotsPerMeterX
        && surface.dotsPerMeterY() == FDotsPerMeterY && FPictures.size() < kMaxEntries && FWidths.size() < kMaxEntries)
        return;
    FFont = font;
    FFormat = surface.format();
    FDotsPerMeterX = surface.dotsPerMeterX();
    FDotsPerMeterY = surface.dotsPerMeterY();
    Forget();
}

void TReadoutTextCache::Forget()
{
    FPictures.clear();
    FWidths.clear();
    // Metrics at the surface's resolution: a small image of the same kind.
    QImage probe(1, 1, FFormat == QImage::Format_Invalid ? QImage::Format_RGB888 : FFormat);
    probe.setDotsPerMeterX(FDotsPerMeterX > 0 ? FDotsPerMeterX : 3780);
    probe.setDotsPerMeterY(FDotsPerMeterY > 0 ? FDotsPerMeterY : 3780);
    const QFontMetrics fm(FFont, &probe);
    FAscent = fm.ascent();
    FHeight = fm.height();
}

int TReadoutTextCache::Width(const QString &text)
{
    auto found = FWidths.constFind(text);
    if (found != FWidths.constEnd())
        return *found;
    QImage probe(1, 1, FFormat);
    probe.setDotsPerMeterX(FDotsPerMeterX);
    probe.setDotsPerMeterY(FDotsPerMeterY);
    const int width = QFontMetrics(FFont, &probe).horizontalAdvance(text);
    FWidths.insert(text, width);
    return width;
}

const QImage &TReadoutTextCache::Picture(const QString &text, QRgb colour)
{
    const std::pair<QRgb, QString> key{colour, text};
    auto found = FPictures.constFind(key);
    if (found != FPictures.constEnd())
        return *found;
    // The max with 1 keeps an empty text, whose advance is 0, from asking for a zero-width image.
    QImage picture(std::max(Width(text), 1), FHeight, FFormat);
    picture.setDotsPerMeterX(FDotsPerMeterX);
    picture.setDotsPerMeterY(FDotsPerMeterY);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setFont(FFont);
        p.setPen(QColor::fromRgb(colour));
        p.drawText(0, FAscent, text);
    }
    // insert returns an iterator to the stored image, so the reference points into FPictures.
    return *FPictures.insert(key, picture);
}
