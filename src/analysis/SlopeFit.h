#pragma once
// Least-squares slope of y over x, gathered one pair at a time. The sums are
// taken relative to an origin near the data (the start of the fitted window),
// so long firings with large time stamps lose no precision to the difference
// of two huge sums, and adding a pair costs no division.

#include <optional>

class TSlopeFit {
public:
    TSlopeFit(double AOriginX = 0, double AOriginY = 0) : FOriginX(AOriginX), FOriginY(AOriginY) {}
    void Add(double x, double y)
    {
        const double dx = x - FOriginX;
        const double dy = y - FOriginY;
        ++FCount;
        FSumX += dx;
        FSumY += dy;
        FSumXX += dx * dx;
        FSumXY += dx * dy;
    }
    int Count() const { return FCount; }
    // None with fewer than AMinimum pairs or when all x are the same.
    std::optional<double> Slope(int AMinimum) const
    {
        if (FCount < AMinimum)
            return std::nullopt;
        const double spreadX = FSumXX - FSumX * FSumX / FCount;
        // Pairs all at one time leave no spread, up to rounding of the sums.
        if (!(spreadX > FSumXX * 1e-12))
            return std::nullopt;
        return (FSumXY - FSumX * FSumY / FCount) / spreadX;
    }

private:
    double FOriginX;
    double FOriginY;
    int FCount = 0;
    double FSumX = 0;
    double FSumY = 0;
    double FSumXX = 0;
    double FSumXY = 0;
};
