// Bands along round edges for offsets made of bands: ring sectors whose
// sides are arcs round the edge's centre, not runs of chords.
#include "cad/ArcOffsetBand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"

namespace {

// A round side of a band: a copy of the source arc's records on new geometry.
Line* roundSide(const cirArc& source, const ArcGeometry& geometry)
{
    auto* side = new cirArc;
    static_cast<Line&>(*side) = static_cast<const Line&>(source);
    side->setArcGeometry(geometry);
    return side;
}

// A straight side of a band, between two points.
Line* straightSide(const cirArc& source, const Location2& from, const Location2& to)
{
    auto* side = new Line(static_cast<const Line&>(source));
    side->setPvector(pvector(from, to));
    return side;
}

// The band of one stretch of the arc, of at most a half turn.
std::shared_ptr<polyLineS> stretchBand(const cirArc& source, const ArcGeometry& stretch, double distance)
{
    ArcGeometry outer = stretch;
    outer.radius = stretch.radius + distance;
    const double innerRadius = stretch.radius - distance;
    auto band = std::make_shared<polyLineS>();
    band->appendEdge(roundSide(source, outer));
    // Close to the centre the inner side shrinks to a point: the band is a pie.
    if (innerRadius > 1e-9 * stretch.radius) {
        ArcGeometry inner = stretch;
        inner.radius = innerRadius;
        band->appendEdge(straightSide(source, outer.pointAt(ENDV), inner.pointAt(ENDV)));
        ArcGeometry back = inner;
        back.reverse();
        band->appendEdge(roundSide(source, back));
        band->appendEdge(straightSide(source, inner.pointAt(STARTV), outer.pointAt(STARTV)));
    } else {
        band->appendEdge(straightSide(source, outer.pointAt(ENDV), stretch.center));
        band->appendEdge(straightSide(source, stretch.center, outer.pointAt(STARTV)));
    }
    band->setClosed(true);
    band->recalculate();
    // The polygon operations take outlines with positive signed area.
    if (band->getSignedArea() < 0.0) {
        band->reverse();
        band->recalculate();
    }
    return band;
}

} // namespace

void addArcOffsetBands(const cirArc& arc, double distance, std::vector<std::shared_ptr<polyLineS>>& bands)
{
    const ArcGeometry& geometry = arc.getArcGeometry();
    const double sweep = std::fabs(geometry.getSweep());
    if (!(distance > 0.0) || !(geometry.radius > 0.0) || !(sweep > 0.0)) {
        return;
    }
    // A ring sector of more than a half turn would wrap round its centre.
    const int count = std::clamp(int(std::ceil(sweep / std::numbers::pi - 1e-12)), 1, 4);
    const double from = geometry.angle[STARTV];
    const double step = (geometry.angle[ENDV] - from) / count;
    for (int i = 0; i < count; ++i) {
        ArcGeometry stretch = geometry;
        stretch.angle[STARTV] = from + step * i;
        stretch.angle[ENDV] = i + 1 == count ? geometry.angle[ENDV] : from + step * (i + 1);
        bands.push_back(stretchBand(arc, stretch, distance));
    }
}
