#pragma once
// Prints what a window shows: the image of its client area on one page,
// scaled to the largest size that fits the printable area with its aspect
// ratio kept, at the page's top left corner.

class QPrinter;
class QWidget;

// Windows lower than this are printed as if they were this high, so the
// graph and the program panels have room on paper; the height is restored after.
constexpr int kMinimumPrintHeight = 768;

// The client area of a main window is everything below its menu bar.
// Returns false when nothing could be drawn (no page, empty window).
bool PrintWindowImage(QWidget &window, QPrinter &printer);
