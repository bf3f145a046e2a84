#pragma once
// Small 3D helpers shared by the roof edge analysis, the corner cuts, the
// gutter build and the roof quantities: the 3D segment of a plane's edge on
// its reference surface, and the vector arithmetic over it.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

class Document;
class Line;
class Roof;
class Wall;
class picture;
class Location2;
class polyLineS;

namespace roof_edges {

using Vec3 = std::array<double, 3>;

// The edge from its start to its end, with the plan ends lifted onto the
// plane's reference surface.
struct Segment3 {
    Vec3 start{};
    Vec3 vector{};
    double length() const;
    Vec3 end() const { return {start[0] + vector[0], start[1] + vector[1], start[2] + vector[2]}; }
};

// Inline: the analysis calls these several times for every edge it meets.
inline double vecDot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline Vec3 vecCross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double vecNorm(const Vec3& a)
{
    return std::sqrt(vecDot(a, a));
}
// The unit vector; the zero vector stays zero.
inline Vec3 vecUnit(const Vec3& a)
{
    const double n = vecNorm(a);
    return n > 0.0 ? Vec3{a[0] / n, a[1] / n, a[2] / n} : Vec3{0.0, 0.0, 0.0};
}
inline Vec3 vecScaled(const Vec3& a, double s)
{
    return {a[0] * s, a[1] * s, a[2] * s};
}
inline Vec3 vecMinus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
inline Vec3 vecPlus(const Vec3& a, const Vec3& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline double Segment3::length() const
{
    return vecNorm(vector);
}

// The object as a T, or null: told by its exact type first, as nearly every
// object the edge analysis asks about is of the class itself (cheaper than a
// cast's search), then by a cast for classes derived from it.
template <class T, class From>
T* quickCast(From* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (typeid(*object) == typeid(T)) {
        return static_cast<T*>(object);
    }
    return dynamic_cast<T*>(object);
}

// The unit scale of lengths: 1 in imperial plans, 2.5 in metric ones.
double unitScale();

// Twice the area the loop's corners enclose, positive when they turn
// counter-clockwise with x to the right and y up.
double loopTurnArea(const polyLineS& loop);

// The heights of a plane's surface of a kind (Roof's surface kinds) over
// plan points, its terms worked out once for many points: Roof::getHeightAt
// is one of these asked once.
class PlaneHeights {
public:
    PlaneHeights(const Roof& plane, int32_t kind);
    double at(double x, double y) const
    {
        if (mSloped) {
            return (mConstant - mNormal[0] * x - mNormal[1] * y) / mNormal[2] + mLift;
        }
        const double d = (mStartY - y) * mDx - (mStartX - x) * mDy;
        return mTan * d + mBase + mLift;
    }

private:
    double mLift = 0.0;
    bool mSloped = false;
    double mNormal[3] = {0.0, 0.0, 0.0};
    double mConstant = 0.0;
    double mStartX = 0.0;
    double mStartY = 0.0;
    double mDx = 0.0;
    double mDy = 0.0;
    double mTan = 0.0;
    double mBase = 0.0;
};

Segment3 edgeSegment3(const Roof& plane, int32_t edge);
Segment3 lineSegment3(const Roof& plane, const Line& line);
// The same with the plane's reference-surface heights at hand.
Segment3 lineSegment3(const PlaneHeights& heights, const Line& line);
// The plane's unit normal, turned to point up.
Vec3 upNormal(const Roof& plane);
// The overlap of the second segment with the first along the first's
// direction; negative: minus the gap between them.
double signedOverlap(const Segment3& a, const Segment3& b);
// The floor picture that holds the outer plane (of a loop, its outer
// plane), and the plane's index in its object list; null and -1 for none.
picture* homePicture(Document& document, const Roof& plane, int32_t* index = nullptr);
// Two edges meeting end to end: edge m's end k (0 start, 1 end) lies on
// edge n's other end.
struct EdgeMeeting {
    size_t m = 0;
    size_t n = 0;
    int k = 0;
};
// Every meeting (m < n, end 0 before end 1) of the edges whose ends lie
// within the distance in 3D.
std::vector<EdgeMeeting> meetingEnds(const std::vector<Segment3>& edges, double within);
// The plane that owns an edge line, and the edge's index in it.
Roof* ownerPlane(const Line& line);

// --- Edges of a plane on its layer-1 surface (RoofPlaneEdges.cpp) ------------------
// A 3D line: its direction (the end less the start) and its start.
struct Line3 {
    Vec3 direction{};
    Vec3 start{};
};
// The edge's plan ends lifted onto the plane's layer-1 surface. An edge
// number out of range is a failed check and gives the zero line.
Line3 edgeLineOnSurface(const Roof& plane, int32_t edge);
// The edges running the baseline's way (parallel within 0.05): the one
// starting nearest the baseline's start, and the one ending nearest its
// end, measured along it; the earlier edge on a tie; null for none.
struct BaselineEdges {
    Line* first = nullptr;
    Line* last = nullptr;
};
BaselineEdges baselineEdges(const Roof& plane);
// A roof return plane (flag bit 27) set against the wall: its first edge
// parallel to the wall (0.05) and starting along it within the first
// edge's length less 0.01 units, its second edge ending within half the
// wall's thickness plus 0.1 units of the wall's line.
bool isReturnPlaneAgainstWall(const Roof& plane, const Wall& wall);
// The plane next to this one at the point: a return plane whose layer-1
// surface there lies less than a foot below this one's, else an ordinary
// plane so (not this one), which counts when the wall is given and it is a
// return plane against it, or when the two planes' layer-1 heights at their
// edges nearest the point differ by less than 0.3 units. Null for none.
Roof* findNeighbourPlaneAt(Document& document, const Roof& plane, const Location2& point, const Wall* wall);

} // namespace roof_edges
