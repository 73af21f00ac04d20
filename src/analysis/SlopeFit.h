#pragma once
// Least-squares slope of y over x, gathered one pair at a time. Uses running
// means, so long firings with large time stamps lose no precision to the
// difference of two huge sums.

#include <optional>

class TSlopeFit {
public:
    void Add(double x, double y)
    {
        ++FCount;
        const double dx = x - FMeanX;
        FMeanX += dx / FCount;
        FMeanY += (y - FMeanY) / FCount;
        FCoXY += dx * (y - FMeanY);
        FSpreadX += dx * (x - FMeanX);
    }
    int Count() const { return FCount; }
    // None with fewer than AMinimum pairs or when all x are the same.
    std::optional<double> Slope(int AMinimum) const
    {
        if (FCount < AMinimum || FSpreadX <= 0)
            return std::nullopt;
        return FCoXY / FSpreadX;
    }

private:
    int FCount = 0;
    double FMeanX = 0;
    double FMeanY = 0;
    double FCoXY = 0;
    double FSpreadX = 0;
};
