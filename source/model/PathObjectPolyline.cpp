#include "model/PathObjectPolyline.h"

PathObjectPolyline::PathObjectPolyline()
{
    makePathDistribution();
    setPath(this);
}

PathObjectPolyline::PathObjectPolyline(const PathObjectPolyline& other) : DistributionPolyline(other, true)
{
    setPath(this);
}

lobject* PathObjectPolyline::clone() const
{
    return new PathObjectPolyline(*this);
}
