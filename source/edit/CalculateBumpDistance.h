#pragma once
// How far dragged objects may move before they touch another object: the
// answer is the fraction of a proposed movement they can travel (1 or more:
// no contact within it). The outlines of the dragged objects are swept along
// the movement against the outlines of the plan's CAD objects, walls and
// cabinets, as far as each dragged object asks to stop at them.
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "model/Visitor.h"

class BoxInterface;
class ShapeObject;
class TovelView;
class Wall;
class dormerBox;
class frameBox;
class lobject;
class opening;
class pictframe;
class plan;
class polyLine;
class polyLineS2;
class room;
class Roof;

// Whether an object takes part in bump tests at all, and how.
class CanBumpVisitor : public BaseVisitor,
                       public Visitor<const lobject, void>,
                       public Visitor<const room, void>,
                       public Visitor<const pictframe, void>,
                       public Visitor<const BoxInterface, void>,
                       public Visitor<const polyLine, void>,
                       public Visitor<const Roof, void>,
                       public Visitor<const dormerBox, void>,
                       public Visitor<const frameBox, void>,
                       public Visitor<const ShapeObject, void> {
public:
    explicit CanBumpVisitor(const TovelView& view) : mView(view) {}

    bool visit(const lobject&) override { return true; }
    bool visit(const room&) override;
    bool visit(const pictframe&) override;
    bool visit(const BoxInterface& object) override;
    bool visit(const polyLine& object) override;
    bool visit(const Roof&) override;
    bool visit(const dormerBox&) override;
    bool visit(const frameBox& object) override;
    bool visit(const ShapeObject&) override;

    // The object is tested at all.
    bool canBump = true;
    // Its outline is a plain box or polyline: every edge takes part.
    bool plainOutline = false;
    // Floors and ceilings stop its vertical moves.
    bool vertical = true;

private:
    const TovelView& mView;
};

// The objects that never stop a drag: the dragged ones and what goes with
// them.
class BumpingAvoidListVisitor : public BaseVisitor,
                                public Visitor<const lobject, void>,
                                public Visitor<const Wall, void>,
                                public Visitor<const opening, void> {
public:
    explicit BumpingAvoidListVisitor(std::set<const lobject*>& avoid) : mAvoid(avoid) {}

    bool visit(const lobject& object) override;
    // The wall and the walls joined to it.
    bool visit(const Wall& wall) override;
    // The opening and its wall.
    bool visit(const opening& object) override;

private:
    std::set<const lobject*>& mAvoid;
};

struct BumpResult {
    // The smallest contact fraction found.
    double fraction = std::numeric_limits<double>::max();
    // The pair that produced it; a floor or ceiling contact has no obstacle.
    lobject* movingObject = nullptr;
    lobject* obstacle = nullptr;
};

class CalculateBumpDistance {
public:
    // Tests for coinciding points and for values at least zero.
    static constexpr double kEpsilon = 10000.0 * std::numeric_limits<double>::epsilon();

    // The movement (dx, dy, dz); the dragged edge or -1 for the whole
    // object; whether an edge drag also moves the whole object.
    CalculateBumpDistance(const TovelView& view, const Location3& movement, int32_t edgeIndex, bool moveWithObject,
                          BumpResult& result);
    CalculateBumpDistance(const CalculateBumpDistance&) = delete;
    CalculateBumpDistance& operator=(const CalculateBumpDistance&) = delete;
    ~CalculateBumpDistance();

    // The smallest fraction of the movement the objects can travel.
    double calculate(const std::vector<lobject*>& objects);

    // An outline as the bump test measures it: its edges as segments, their
    // winding, and the height span [elevation - thickness, elevation].
    // An arc edge: its circle and the span of its angles, from low
    // anticlockwise over sweep.
    struct Arc {
        bool isArc = false;
        Location2 centre;
        double radius = 0.0;
        double low = 0.0;
        double sweep = 0.0;
        // Whether the direction (an angle) points into the span.
        bool spans(double angle) const;
    };
    struct Outline {
        std::vector<Location2> starts;
        std::vector<Location2> ends;
        std::vector<Arc> arcs;
        bool closed = false;
        // +1 clockwise, -1 anticlockwise (y up).
        double winding = 1.0;
        double elevation = 0.0;
        double thickness = 0.0;
        bool hasThickness() const { return thickness > 0.0; }
        size_t size() const { return starts.size(); }
    };
    static Outline toOutline(const polyLineS2& outline);

private:
    void testObstacle(lobject* obstacle);
    // A vertical move stops at the ceiling or the floor of the room around
    // the object.
    void floorsAndCeilings(lobject& object, plan& owner);
    bool edgeFaces(const Outline& outline, size_t edge, double sense, int32_t onlyEdge) const;
    void sweepEdges(const Outline& moving, const Outline& still, bool allEdges);
    // Sweeps the end point of an edge (other: its far end) along the path,
    // reversed for obstacle points, against the edge a-b.
    void sweepPoint(const Location2& point, const Location2& other, const Location2& a, const Location2& b,
                    bool reversed, const Outline& pointOutline, const Outline& edgeOutline);
    // The centre of an arc swept against a line or a circle: the curved
    // contacts that end points alone miss.
    void sweepPointAgainstArc(const Location2& point, const Arc& arc, bool reversed, const Outline& pointOutline,
                              const Outline& arcOutline);
    void sweepArcAgainstLine(const Arc& arc, const Location2& a, const Location2& b, bool reversed);
    void sweepArcAgainstArc(const Arc& moving, const Arc& still);
    // The distances along the path (reversed for obstacle points) at which
    // the point meets the circle.
    std::vector<double> pathMeetsCircle(const Location2& point, bool reversed, const Location2& centre,
                                        double radius) const;
    void verticalApproach(const Outline& moving, const Outline& still);
    bool heightsOverlapAfter(double t, const Outline& moving, const Outline& still) const;
    void accept(double t);

    const TovelView& mView;
    lobject* mObject1 = nullptr;
    lobject* mObject2 = nullptr;
    int32_t mEdgeIndex;
    bool mMoveWithObject;
    double mDz;
    // The horizontal movement and its length.
    double mDx;
    double mDy;
    double mLength;
    std::set<const lobject*> mAvoid;
    Outline mOutline1;
    bool mAllEdges = false;
    BumpResult& mResult;
};

// The first object that the moving objects meet along the direction (a
// unit vector), within the distance, and the travel to contact; none while
// "Bumping On" is off.
lobject* findBumpObstacle(const TovelView& view, const std::vector<lobject*>& moving, const Location3& direction,
                          double maxDistance, double& contact);
