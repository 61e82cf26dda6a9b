// The table of points for a push (or an ultra fart) by how long it lasted.
#include "scoring/score.h"

#include <cmath>

namespace {

// Upper bounds (inclusive) and their points, in order; longer than the last bound earns 80.
struct Band {
    float upTo;
    int points;
};
constexpr Band kBands[] = {{0.5f, 1}, {1, 3}, {2, 10}, {3, 30}, {4, 40}, {5, 50}, {6, 60}};
constexpr int kLongest = 80;

} // namespace

int PointsForPush(float elapsed) {
    if (std::isnan(elapsed)) return 0;
    for (const Band& band : kBands)
        if (elapsed <= band.upTo) return band.points;
    return kLongest;
}
