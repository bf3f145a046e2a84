#include "model/PathObjectPolyline.h"

PathObjectPolyline::PathObjectPolyline()
{
    makePathDistribution();
    setPath(this);
}

PathObjectPolyline::PathObjectPolyline(const PathObjectPolyline& other, bool withEdges)
    : DistributionPolyline(other, true, withEdges)
{
    setPath(this);
}

lobject* PathObjectPolyline::clone() const
{
    return new PathObjectPolyline(*this);
}

polyLine* PathObjectPolyline::cloneEmpty() const
{
    return new PathObjectPolyline(*this, false);
}
