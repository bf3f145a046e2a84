// The curved edges of roof planes: copies, the stored form and the cuts.
#include "roof/curveRoofEdge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "document/baseIOStream.h"
#include "foundation/transform.h"

// mEdgeRecord is left out of the list and so keeps its null initializer; a member added to the
// class is copied only if it is added here too.
curveRoofEdge::curveRoofEdge(const curveRoofEdge& other)
    : polyLine(other), mCutPoints(other.mCutPoints), mCutEdges(other.mCutEdges)
{
}

baseIOStream& curveRoofEdge::write(baseIOStream& stream)
{
    // The base goes first because read() takes everything back in this order and checks the cut
    // edges against the polyline it has just read. No counts are stored.
    polyLine::write(stream);
    for (const Location2& p : mCutPoints) {
        stream.writeDouble(p.x);
        stream.writeDouble(p.y);
    }
    for (const int32_t edge : mCutEdges) {
        stream.writeInt32(edge);
    }
    return stream;
}

baseIOStream& curveRoofEdge::read(baseIOStream& stream)
{
    // Records written before the class had a stored form are empty: the
    // object stays as it was made.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    polyLine::read(stream);
    for (Location2& p : mCutPoints) {
        p.read(stream);
    }
    for (int32_t& edge : mCutEdges) {
        edge = stream.readInt32();
        // A damaged index names no edge of the curve: the end is not cut.
        if (edge < 0 || edge >= numEdges()) {
            edge = -1;
        }
    }
    return stream;
}

void curveRoofEdge::move(const Location3& offset)
{
    polyLine::move(offset);
    for (Location2& p : mCutPoints) {
        p.offsetBy(offset.x, offset.y);
    }
}

void curveRoofEdge::transform(const ::transform& matrix)
{
    polyLine::transform(matrix);
    for (Location2& p : mCutPoints) {
        p = matrix.mapPoint(p);
    }
}

void curveRoofEdge::mirror(const pvector& axis)
{
    polyLine::mirror(axis);
    for (Location2& p : mCutPoints) {
        // The helper mirrors segments, so the point travels as the start of a unit segment whose
        // direction is thrown away.
        const pvector thrown = Line::mirroredSegment(pvector(p, Vector2(1.0, 0.0, 0.0)), axis);
        p = thrown.getStart();
    }
}

// Example: edges (0,0)-(10,0) and (10,0)-(10,10) with the point (12,4). Edge 0 offers (10,0) at
// about 4.47, edge 1 offers (10,4) at 2, so the end is cut at (10,4) on edge 1. Equal distances
// keep the earlier edge, and a curve without edges leaves the end as it was.
void curveRoofEdge::setCutFromPoint(int end, const Location2& point)
{
    double best = std::numeric_limits<double>::max();
    int32_t bestEdge = -1;
    Location2 bestPoint = point;
    for (int32_t i = 0; i < numEdges(); ++i) {
        const pvector& segment = getLine(i).getPvector();
        const double t = std::clamp(segment.distanceAlong(STARTV, point), 0.0, segment.getLength());
        const Location2 at = segment.getPointAlong(t, STARTV);
        const double d = std::hypot(at.x - point.x, at.y - point.y);
        if (d < best) {
            best = d;
            bestEdge = i;
            bestPoint = at;
        }
    }
    if (bestEdge >= 0) {
        setCutPoint(end, bestPoint);
        setCutEdge(end, bestEdge);
    }
}
