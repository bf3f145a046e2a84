// The dormer's footprint: the piece of the host roof plane it stands on.
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "roof/roofBaseline.h"
#include "wall/Wall.h"

namespace {

// Where the line crosses the edge's line; false when they run parallel.
bool crossingWithEdge(const pvector& line, const Roof& plane, int32_t edge, Location2& point)
{
    // An edge number past the last edge leaves point untouched, while a parallel pair may still
    // have written to it. The caller therefore resets its point whenever this returns false.
    if (edge >= plane.numEdges()) {
        return false;
    }
    bool parallel = false;
    point = line.intersect(plane.getLine(edge).getPvector(), parallel, 0.01);
    return !parallel;
}

} // namespace

// The footprint's back is measured on the plane returned here. Types with two slopes keep that
// plane in the second table, filled by setDormPlaneE, and a shed keeps it in slot 2. The result is
// null while the slot is empty.
Roof* dormerBox::getPlaneMeetingHost() const
{
    switch (mRoofType) {
    case kShed:
        return getDormPlane(2);
    case kGambrel:
    case kMansard:
    case kCurvedEave:
    case kHipCurvedEave:
        return getDormPlaneE(1);
    default:
        return getDormPlane(1);
    }
}

// Builds the outline in plan from the dormer's axis, cuts it into the host plane and stores it as
// dormer plane 0. The plane that meets the host must already be linked, because its back edge
// decides how far the footprint reaches. Without it a check is reported and null comes back.
Roof* dormerBox::makeDormerFootprint(Roof& hostPlane, const Wall* wall, double inset, const Location2& hitPoint)
{
    // Without a wall the inset stands in for the thickness.
    const double thickness = wall != nullptr ? wall->getThickness() : inset;
    // The side lines below are the axis length less the thickness, so the axis must stay the
    // longer of the two. With length 5 and thickness 6 it becomes 6.01, which leaves a run of
    // 0.01.
    if (thickness + 0.01 > getLength()) {
        const pvector& axis = getAxis();
        setAxis(pvector(axis.getStart(), Vector2(axis.getVector().dx, axis.getVector().dy, thickness + 0.01)));
    }
    const Roof* meeting = getPlaneMeetingHost();
    if (meeting == nullptr) {
        getMessagingSystem().assertionFailed("dormerBox", __LINE__, -1, "dormRoof != NULL");
        return nullptr;
    }
    const pvector& axis = getAxis();
    const Vector2& d = axis.getVector();
    const Location2 back = axis.getEndPoint(ENDV);
    // The two side lines, from the back to the front less the thickness:
    // right (toward the box's right normal) and left.
    const double half = getWidth() / 2.0 - inset;
    const double run = getLength() - thickness;
    // Each line starts level with the axis's far end and runs back down toward the front. With the
    // axis pointing along +y, width 100 and inset 5, the lines lie at x +45 and -45. With length
    // 100 and thickness 6 they run 94 and stop 6 short of the front.
    const auto sideLine = [&](double across) {
        const Location2 start(back.x + d.dy * across, back.y - d.dx * across);
        return pvector(start, Vector2(-d.dx, -d.dy, run));
    };
    const pvector right = sideLine(half);
    const pvector left = sideLine(-half);
    const Location2 frontRight = right.getEndPoint(ENDV);
    const Location2 frontLeft = left.getEndPoint(ENDV);

    std::vector<Location2> corners;
    if (mRoofType == kShed || mRoofType == kBarrel) {
        // The back runs across the dormer through where its plane meets the
        // host.
        Location2 meet = hitPoint;
        // Edge 2 of a shed plane is its far edge, opposite the eave, as makeDormerRoofPlane orders
        // the corners. When there is no crossing, the hit point decides the depth.
        if (!crossingWithEdge(right, *meeting, mRoofType == kShed ? 2 : 3, meet)) {
            meet = hitPoint;
        }
        // Only the distance along the axis counts, so both back corners lie equally deep and the
        // back stays square to the dormer. A front corner at (10, 6), an axis along +y and a
        // meeting point at (12, 56) give 50.
        const double back0 = (meet.x - frontRight.x) * d.dx + (meet.y - frontRight.y) * d.dy;
        corners = {frontRight,
                   Location2(frontRight.x + d.dx * back0, frontRight.y + d.dy * back0),
                   Location2(frontLeft.x + d.dx * back0, frontLeft.y + d.dy * back0),
                   frontLeft};
    } else {
        // The back follows the two valleys from the ridge's end.
        // The dormer roof is the same on both sides of its axis: a side
        // line the valley edge does not reach meets its mirror image.
        const auto valleyEnd = [&](const pvector& side) {
            // A plane of three edges has no edge 3 to serve as valley, so the side keeps its full
            // length.
            if (meeting->numEdges() <= 3) {
                return side.getStart();
            }
            const pvector& valley = meeting->getLine(3).getPvector();
            const Location2 origin = axis.getStart();
            // Reflects a point over the axis through its foot on it. With the origin at (0, 0) and
            // the axis along +y, (10, 30) has its foot at (0, 30) and becomes (-10, 30).
            const auto mirrored = [&](const Location2& p) {
                const double along = (p.x - origin.x) * d.dx + (p.y - origin.y) * d.dy;
                const Location2 foot(origin.x + d.dx * along, origin.y + d.dy * along);
                return Location2(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
            };
            const pvector image(mirrored(valley.getStart()), mirrored(valley.getEndPoint(ENDV)));
            for (const pvector* candidate : {&valley, &image}) {
                bool parallel = false;
                const Location2 meet = side.intersect(*candidate, parallel, 0.01);
                const double t = (meet.x - side.getStart().x) * -d.dx + (meet.y - side.getStart().y) * -d.dy;
                if (!parallel && t >= -0.01 && t <= side.getLength() + 0.01) {
                    return meet;
                }
            }
            return side.getStart();
        };
        // The corners go from the front right round the back to the front left, so the front edge
        // is the side that closes the ring.
        corners = {frontRight, valleyEnd(right), hitPoint, valleyEnd(left), frontLeft};
    }
    auto* footprint = new Roof();
    std::vector<pvector> sides;
    for (size_t i = 0; i < corners.size(); ++i) {
        sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    }
    footprint->setFromSegments(sides.data(), static_cast<int32_t>(sides.size()));
    footprint->copyStyle(hostPlane);
    // Cleared after copyStyle, so the bit is off whatever the style copy brought along.
    footprint->setRoofFlags(footprint->getRoofFlags() & ~uint32_t(0x800));
    if (picture* objects = hostPlane.getPicture()) {
        objects->addObject(footprint, -1, 0);
    }
    if (hostPlane.hasManager()) {
        footprint->setDocument(hostPlane.getManager());
    }
    // findEdgeFacingHost and the opening code find the host plane again through this containment,
    // so it has to be in place before they run.
    hostPlane.addContained(footprint, true);
    footprint->orientNegative();
    setDormPlane(footprint, 0);
    return footprint;
}

// Returns the edge of the outline that runs against the host's baseline and lies farthest from it.
// The result is -1 when the footprint is not contained in a roof plane, the outline is empty or no
// edge qualifies.
int32_t dormerBox::findEdgeFacingHost(const polyLine& outline) const
{
    const Roof* footprint = getDormPlane(0);
    const auto* host = footprint != nullptr && footprint->isContained()
                           ? dynamic_cast<const Roof*>(footprint->getContainer())
                           : nullptr;
    if (host == nullptr || outline.numEdges() == 0) {
        return -1;
    }
    const pvector& baseline = host->getBaseline().getPvector();
    const Vector2& along = baseline.getVector();
    // A contained outline is taken to wind the other way round, so the sign turns the direction
    // test over for it.
    const double sign = outline.isContained() ? -1.0 : 1.0;
    int32_t best = -1;
    double farthest = 0.0;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        const pvector& edge = outline.getLine(i).getPvector();
        // Edges running with the baseline or square to it are skipped, since a square edge gives
        // 0, which is above -0.05. Edges without length have no usable direction.
        if (edge.getLength() <= 0.0 || sign * edge.getVector().dot(along) >= -0.05) {
            continue;
        }
        const Location2 end = edge.getEndPoint(ENDV);
        // The cross product gives the distance square to the baseline. For a baseline from (0, 0)
        // along +x, an end at (30, 80) gives 80.
        const double across = std::fabs((end.x - baseline.getStart().x) * along.dy -
                                        (end.y - baseline.getStart().y) * along.dx);
        // The first candidate is taken even at distance 0. On a tie the lower edge number stays.
        if (best < 0 || across > farthest) {
            best = i;
            farthest = across;
        }
    }
    return best;
}

// Extends the footprint forward by the host wall's thickness and widens that strip by the inset on
// both sides. An eyebrow, a missing footprint or host wall, or an outline with no front edge
// leaves everything as it was.
void dormerBox::fitFootprintToWall(double inset)
{
    Roof* footprint = getDormPlane(0);
    Wall* host = mRoofType == kEyebrow ? nullptr : findHostWall(nullptr, false);
    if (footprint == nullptr || host == nullptr) {
        return;
    }
    const Vector2& d = getAxis().getVector();
    const Vector2 right(d.dy, -d.dx, 1.0);
    const int32_t count = footprint->numEdges();
    int32_t front = -1;
    for (int32_t i = 0; i < count && front < 0; ++i) {
        // The front edge is recognised by its direction, pointing to the dormer's right.
        const pvector& edge = footprint->getLine(i).getPvector();
        if (edge.getLength() > 0.0 && edge.getVector().isSameDirection(right, 0.0001)) {
            front = i;
        }
    }
    if (front < 0) {
        return;
    }
    // The corners from the front edge's start on.
    std::vector<Location2> corners;
    // The index wraps round, so corners 0 and 1 are the left and right ends of the front edge.
    // With 5 corners and front edge 3 the order is 3, 4, 0, 1, 2.
    for (int32_t k = 0; k < count; ++k) {
        corners.push_back(footprint->getLine((front + k) % count).getStart());
    }
    const double b = host->getThickness();
    const double x = inset;
    const auto at = [](const Location2& p, const Vector2& v, double distance) {
        return Location2(p.x + v.dx * distance, p.y + v.dy * distance);
    };
    const Location2 c0 = corners[0];
    const Location2 c1 = corners[1];
    // Four corners are added. With the axis along +y, a front from (0, 6) to (90, 6), thickness 6
    // and inset 5, the strip has the corners (-5, 0), (95, 0), (95, 6) and (-5, 6). The old
    // corners follow between the last two.
    std::vector<Location2> fitted = {at(at(c0, d, -b), right, -x), at(at(c1, d, -b), right, x), at(c1, right, x)};
    fitted.insert(fitted.end(), corners.begin() + 1, corners.end());
    fitted.push_back(c0);
    fitted.push_back(at(c0, right, -x));
    std::vector<pvector> sides;
    for (size_t i = 0; i < fitted.size(); ++i) {
        sides.emplace_back(fitted[i], fitted[(i + 1) % fitted.size()]);
    }
    footprint->setFromSegments(sides.data(), static_cast<int32_t>(sides.size()));
    footprint->recompute();
}
