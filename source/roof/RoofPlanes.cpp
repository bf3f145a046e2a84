#include "roof/RoofPlanes.h"

#include <cmath>

#include "cad/Line.h"
#include "foundation/Location2.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"

double Roof::getSlopeAt(const Location2&, int32_t) const
{
    return std::tan(mPitch);
}

double Roof::getSurfaceHeightAt(const Location2& point, int32_t layer, int32_t) const
{
    const Line* baseline = getFirstLine();
    if (baseline == nullptr) {
        return mElevation;
    }
    const Location2 a = baseline->getEndPoint(STARTV);
    const Location2 b = baseline->getEndPoint(ENDV);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        return mElevation;
    }
    const double run = std::fabs((point.x - a.x) * dy - (point.y - a.y) * dx) / length;
    return mElevation + run * getSlopeAt(point, layer);
}

Roof* findRoofPlaneAbove(Document& document, const Location2& point, double& height, double lowerLimit,
                         bool ownOutline)
{
    height = 32766.0;
    Roof* best = nullptr;
    RoofPlaneIterator planes(document, -1);
    while (Roof* plane = planes.next()) {
        if (plane->numEdges() == 0 || (plane->getRoofFlags() & Roof::kNotAbove) != 0) {
            continue;
        }
        if (!(ownOutline ? plane->isInside(point) : plane->isInsideRegion(point))) {
            continue;
        }
        const double here = plane->getSurfaceHeightAt(point, 2, -1);
        if (here > lowerLimit && here < height) {
            height = here;
            best = plane;
        }
    }
    if (best == nullptr) {
        height = -1.0;
    }
    return best;
}

Roof* findRoofPlaneFor(Document& document, const Location2& point, double& height, double minimum)
{
    Roof* found = findRoofPlaneAbove(document, point, height, minimum, false);
    for (int attempt = 1; found == nullptr && attempt <= 10; ++attempt) {
        const Location2 nudged(point.x + 0.0015 * attempt, point.y + 0.0015 * attempt);
        found = findRoofPlaneAbove(document, nudged, height, minimum, false);
    }
    return found;
}
