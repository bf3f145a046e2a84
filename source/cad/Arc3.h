#pragma once
// A circular arc in space: start, end, centre and a unit normal; it runs
// counter-clockwise about the normal from start to end, its radius is
// |start - centre|. A plain value.
#include <vector>

#include "foundation/Location3.h"

class BoundingBox;
class Location2;
class baseIOStream;
class cirArc;
class transform3;

class arc3 {
public:
    arc3() = default;
    arc3(const Location3& arcStart, const Location3& arcEnd, const Location3& arcCentre, const Location3& arcNormal)
        : start(arcStart), end(arcEnd), centre(arcCentre), normal(arcNormal)
    {
    }
    bool operator==(const arc3& other) const
    {
        return start.x == other.start.x && start.y == other.start.y && start.z == other.start.z &&
               end.x == other.end.x && end.y == other.end.y && end.z == other.end.z &&
               centre.x == other.centre.x && centre.y == other.centre.y && centre.z == other.centre.z &&
               normal.x == other.normal.x && normal.y == other.normal.y && normal.z == other.normal.z;
    }

    // Start, end, centre, normal, each as three doubles.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Start and end exchanged, the normal turned round.
    void reverse();
    double getRadius() const { return start.distanceTo(centre); }
    double getLength() const;
    // The in-plane axes and the angles of start and end, end >= start.
    struct PlaneAxes {
        Location3 u;
        Location3 v;
        double startAngle = 0.0;
        double endAngle = 0.0;
    };
    PlaneAxes getPlaneAxes() const;
    void getPlaneAxes(Location3& u, Location3& v, double& startAngle, double& endAngle) const;
    // Start, end and the extremes along the plane axes that lie on the arc.
    void addToBounds(BoundingBox& box) const;

    void translate(const Location3& offset);
    void transform(const transform3& t);
    void scale(const Location3& base, const Location3& factors);
    // Mirrored in the plane through the point; still counter-clockwise about
    // its normal.
    void mirror(const Location3& planeNormal, const Location3& planePoint);

    double distanceTo(const Location3& p) const;

    // The arc turned and grown about its fixed end until the moving end
    // reaches the target; nothing when it is there already.
    void moveEndKeeping(const Location3& fixed, const Location3& moving, const Location3& target);
    void setStart(const Location3& p);
    void setEnd(const Location3& p);

    // From a plan arc edge: its start, end (where the next edge starts, when
    // there is one) and centre lifted to the start elevation, the normal up
    // for a counter-clockwise edge, all mapped through the transform; then
    // the end is moved to the edge's end at the end elevation, so that a
    // rising arc keeps its start. False, and the arc unchanged, for an edge
    // that is a projection of an arc in space (CAD flag A5).
    bool fromArcEdge(const cirArc& edge, double startElevation, double endElevation, const transform3& t);
    // The plan arc of the mapped arc: counter-clockwise when the mapped
    // normal points up; marked with CAD flag A5 when it is not seen face-on.
    void toCirArc(cirArc& out, const transform3& t) const;
    // The point of the arc under the view point q: the view ray through q
    // met with the arc plane; beyond the arc's range the nearer end by angle.
    // An arc seen edge-on gives the point of it the ray passes, or, when the
    // ray passes none, the end whose image lies nearer q.
    Location3 closestPointInView(const transform3& view, const Location2& q) const;
    // Splits the arc at closestPointInView: this arc ends there, the part
    // after it is answered.
    arc3 splitAt(const transform3& view, const Location2& q);

    // Appends start, the points at the whole multiples of 7.5 degrees at
    // least 1 degree after the start and 0.1 degree before the end, and end.
    void tessellate(std::vector<Location3>& points) const;

    Location3 start;
    Location3 end;
    Location3 centre;
    Location3 normal;

private:
    // The angle of an offset from the centre about the plane axes, in
    // [0, 2 pi).
    static double angleOfOffset(const Location3& w, const Location3& u, const Location3& v);
};

// Whether angle x, shifted by whole turns, lies in [a, b].
bool angleInRange(double x, double a, double b);
