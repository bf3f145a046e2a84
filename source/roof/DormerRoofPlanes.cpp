// The dormer's own roof: which planes it consists of and their outlines,
// pitches and heights.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/segment3.h"
#include "foundation/Units.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "roof/roofEd.h"
#include "roof/roofBaseline.h"
#include "roof/roofParms.h"

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

Location2 offsetAlong(const Location2& p, const Vector2& v, double distance)
{
    return Location2(p.x + v.dx * distance, p.y + v.dy * distance);
}

// The segment lengthened by the amounts at its start and at its end.
pvector lengthenedEave(const pvector& segment, double atStart, double atEnd)
{
    // An eave from 10 to 50 lengthened by 5 and 8 runs from 5 to 58. The direction stays, so only
    // the start and the length change.
    const Vector2& e = segment.getVector();
    return pvector(offsetAlong(segment.getStart(), e, -atStart), Vector2(e.dx, e.dy, segment.getLength() + atStart + atEnd));
}

// Message codes for the messaging system: the first is reported by checkCornersOnHost, the other
// three by finishDormerPlane.
constexpr int32_t kCornerOffHost = 272003206;
constexpr int32_t kShedTooSteep = 272003213;
constexpr int32_t kShedDoesNotFit = 272003214;
constexpr int32_t kDormerDoesNotFit = 272003215;

} // namespace

// Gives the plane the document's default style, then lets the dormer's own switches override it.
// The order matters, since a style copied later could undo the switches.
void dormerBox::applyDormerRoofSettings(Roof& plane) const
{
    plan* floor = getFloorPlan();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document != nullptr && document->hasRoofParms()) {
        plane.copyStyle(document->getRoofParms().getDefaultRoofPlane());
    }
    if (floor != nullptr) {
        plane.setFloor(floor->getFloorNumber());
    } else {
        // Without a floor plan the error is reported and the plane still gets a valid floor
        // number.
        reportInternalErrorCode(__FILE_NAME__, __LINE__, 314003729);
        plane.setFloor(1);
    }
    uint32_t flags = plane.getRoofFlags();
    const auto follow = [&flags](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    // This switch works the other way round from the next two: the plane's bit is on while the
    // dormer's bit is off. With mRoofFlags at 0x02, bits 0x10000 and 0x20000 are set and 0x800 is
    // cleared.
    follow(0x10000, (mRoofFlags & 0x01) == 0);
    follow(0x20000, (mRoofFlags & 0x02) != 0);
    follow(0x800, (mRoofFlags & 0x04) != 0);
    plane.setRoofFlags(flags);
    if ((mRoofFlags2 & 0x02) == 0) {
        plane.replaceTrimObjects({});
    }
}

// Creates one plane of the dormer roof from its eave line, choosing the outline by roof type and
// by whether the eave runs along or across the axis. The eave must have the dormer on its right,
// since the roof rises to that side. A combination without an outline is reported and gives null.
Roof* dormerBox::makeDormerRoofPlane(const pvector& eave, double eaveOffset, double layerInset, double wallTop,
                                     double breakDistance)
{
    const Vector2& e = eave.getVector();
    // The overhang goes out along n and the roof goes in along r. An eave running along -y has n =
    // (1, 0) and r = (-1, 0), so the dormer lies at smaller x.
    const Vector2 n(-e.dy, e.dx, 1.0);
    const Vector2 r(e.dy, -e.dx, 1.0);
    const Vector2& dd = getAxis().getVector();
    const Location2 back = getAxis().getEndPoint(ENDV);
    const bool parallel = e.isParallelTo(dd, 0.0001);
    const bool perpendicular = e.isPerpendicularTo(dd, 0.0001);
    // The outline starts at this moved line, while the baseline and the height further down refer
    // to the eave itself.
    pvector m(offsetAlong(eave.getStart(), n, eaveOffset), e);
    const double a = eaveOffset;
    const auto acrossTo = [&r](const pvector& line, const Location2& p) {
        return r.dx * (p.x - line.getStart().x) + r.dy * (p.y - line.getStart().y);
    };
    std::vector<Location2> corners;
    if (parallel && (mRoofType == kGable || mRoofType == kGambrel || mRoofType == kCurvedEave)) {
        // A gable plane reaches the axis, on which the back point lies. With the eave 60 from the
        // axis and an overhang of 12, g is 72. The types with a break stop at the break distance.
        const double g = mRoofType == kGable ? acrossTo(m, back) : breakDistance;
        const Location2 s = m.getStart();
        const Location2 t = m.getEndPoint(ENDV);
        corners = {s, t, offsetAlong(t, r, g), offsetAlong(s, r, g)};
    } else if (parallel && dormerBox::isHipType(mRoofType)) {
        // Only the front end is lengthened, to meet the front plane's corner. The upper edge is
        // then cut back by g, so the hip runs at 45 degrees in plan: with g 72 its top lies 72 in
        // from both eaves.
        m = lengthenedEave(m, 0.0, a);
        const double g = mRoofType == kHip ? acrossTo(m, back) : breakDistance;
        const Location2 s = m.getStart();
        const Location2 t = m.getEndPoint(ENDV);
        corners = {s, t, offsetAlong(offsetAlong(t, e, -g), r, g), offsetAlong(s, r, g)};
    } else if (perpendicular && mRoofType == kShed) {
        m = lengthenedEave(m, a, a);
        const double k = getLength();
        const Location2 s = m.getStart();
        const Location2 t = m.getEndPoint(ENDV);
        corners = {s, t, offsetAlong(t, r, k), offsetAlong(s, r, k)};
    } else if (perpendicular && mRoofType == kHip) {
        m = lengthenedEave(m, a, a);
        // The apex lies half the eave length in, which matches the 45 degree hips of the side
        // planes. An eave of 144 puts it 72 in.
        corners = {m.getStart(), m.getEndPoint(ENDV), offsetAlong(m.getMidPoint(), r, m.getLength() / 2.0)};
    } else if (perpendicular && (mRoofType == kMansard || mRoofType == kHipCurvedEave)) {
        m = lengthenedEave(m, a, a);
        const double d = breakDistance;
        const Location2 s = m.getStart();
        const Location2 t = m.getEndPoint(ENDV);
        const Location2 topEnd = offsetAlong(offsetAlong(t, e, -d), r, d);
        const Location2 topStart = offsetAlong(offsetAlong(s, e, d), r, d);
        // The upper edge is the eave less twice the distance: 144 and 40 leave 64. With 72 nothing
        // is left, and the outline becomes a triangle so that no edge without length arises. The
        // upper front plane ends this way.
        if (m.getLength() - 2.0 * d <= 0.01 * gRoundUnitsPerInch) {
            corners = {s, t, topEnd};
        } else {
            corners = {s, t, topEnd, topStart};
        }
    } else if (parallel && mRoofType == kBarrel) {
        // One plane covers the whole width, so it goes twice the distance to the axis.
        const double g = 2.0 * acrossTo(m, back);
        const Location2 s = m.getStart();
        const Location2 t = m.getEndPoint(ENDV);
        corners = {s, t, offsetAlong(t, r, g), offsetAlong(s, r, g)};
    } else {
        getMessagingSystem().assertionFailed("dormerBox", __LINE__, -1, "false");
        return nullptr;
    }

    auto* plane = new Roof();
    std::vector<pvector> sides;
    // Side i runs from corner i to the next one, so side 0 is the eave. With four corners side 2
    // is the edge opposite, which later code reads as the break line, and on a side plane side 3
    // is the back edge, read as the valley.
    for (size_t i = 0; i < corners.size(); ++i) {
        sides.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
    }
    plane->setFromSegments(sides.data(), static_cast<int32_t>(sides.size()));
    // Each edge carries its edge record, as every roof plane's does: the
    // roofs' later steps (returns, fascia, framing) read them.
    roofEd::attachMissingRecords(*plane);
    if (picture* objects = getPicture()) {
        objects->addObject(plane, -1, 0);
    }
    if (hasManager()) {
        plane->setDocument(getManager());
    }
    applyDormerRoofSettings(*plane);
    plane->getBaseline().setFromPoints(eave.getStart(), eave.getEndPoint(ENDV));

    // The underside of the roof sits on the wall top at the outer face.
    const double p = radians(getDormerMainPitch());
    const double covering = plane->getKind3LayerThickness() + plane->getFramingSize(0, true);
    // Dividing by the cosine turns the covering into a vertical measure, and the tangent term goes
    // from the inset point back down to the eave line. With 45 degrees, covering 10, wall top 100
    // and inset 6 the height is 14.14 + 100 - 6 = 108.14.
    double height = covering / std::cos(p) + wallTop - std::tan(p) * layerInset;
    if (dormerBox::hasUpperPlanes(mRoofType) && mRoofType != kBarrel) {
        const double u = std::fabs(acrossTo(eave, m.getStart())) + mBreakDistance;
        // Here the inset point lies past the break, under the upper slope. With inset 10 and u 6,
        // the drop is 4 at the upper pitch plus 6 at the lower one.
        if (layerInset > u) {
            const double q = radians(mUpperPitch);
            height = covering / std::cos(q) + wallTop - std::tan(q) * (layerInset - u) - std::tan(p) * u;
        }
    }
    plane->setBaseHeight(height);
    plane->setPitchAngle(mRoofType == kBarrel ? 0.0 : mRoofType == kShed ? mShedPitch : getDormerPitch());
    // Runs after the baseline, height and pitch are all set, since the plane's surface depends on
    // the three.
    plane->recompute();
    return plane;
}

// Makes the plane for the other side of the dormer as a mirrored clone. It must be called after
// the original has been trimmed to the host, so the trimmed corners are mirrored too. Null comes
// back without a picture or when the clone is no roof plane.
Roof* dormerBox::makePlaneOutline(const Roof& plane)
{
    picture* objects = getPicture();
    if (objects == nullptr) {
        return nullptr;
    }
    std::unique_ptr<lobject> copy(plane.clone());
    auto* image = dynamic_cast<Roof*>(copy.get());
    if (image == nullptr) {
        return nullptr;
    }
    copy.release();
    image->mirror(getAxis());
    roofEd::attachMissingRecords(*image);
    objects->addObject(image, -1, 0);
    if (hasManager()) {
        image->setDocument(getManager());
    }
    image->recompute();
    return image;
}

// Fills the two records with new planes and returns true when the shed or main plane could not be
// brought to the host. False also covers the cases where no plane was made, so callers must look
// into the records.
bool dormerBox::makeDormerRoofPlanes(const Roof& hostPlane, PlaneRecord& planes, PlaneRecord& upperPlanes)
{
    planes = PlaneRecord();
    upperPlanes = PlaneRecord();
    if (getFloorPlan() == nullptr) {
        getMessagingSystem().assertionFailed("dormerBox", __LINE__, -1, "pln != NULL");
    }
    // Walls without a layered type: their faces half the thickness off
    // their line, the eave beyond the outer face by the overhang.
    const double t = getDormerWallThickness();
    const double inset = 0.0;
    const double eaveOffset = inset + mOverhang;
    const double layerInset = t;
    const Location2 origin = getAxis().getStart();
    // The wall height counts from the host's surface at the dormer's origin: a surface at 110 and
    // a wall height of 24 give 134.
    const double wallTop = hostPlane.getSurfaceHeightAt(origin, 1, -1) + mWallHeight;

    if (mRoofType == kShed) {
        const pvector front = getSide(2);
        const pvector eave(offsetAlong(front.getStart(), getAxis().getVector(), inset), front.getVector());
        Roof* shed = makeDormerRoofPlane(eave, eaveOffset, layerInset, wallTop, 0.0);
        planes.planes[kEndPlane] = shed;
        return shed != nullptr && finishDormerPlane(*shed, hostPlane);
    }
    // These two types get no planes here, and both records stay empty.
    if (mRoofType == kBarrel || mRoofType == kEyebrow) {
        return false;
    }
    const pvector side = getSide(1);
    const Vector2& sv = side.getVector();
    pvector eave(offsetAlong(side.getStart(), Vector2(sv.dy, -sv.dx, 1.0), inset), sv);
    double breakDistance = 0.0;
    double breakRun = 0.0;
    if (dormerBox::hasUpperPlanes(mRoofType)) {
        const Vector2 toAxis(sv.dy, -sv.dx, 1.0);
        // The full run from the eave's outer edge to the axis: half a width of 120 plus an
        // overhang of 12 gives 72.
        const double run = std::fabs(toAxis.dx * (origin.x - eave.getStart().x) +
                                     toAxis.dy * (origin.y - eave.getStart().y)) + eaveOffset;
        breakRun = run;
        breakDistance = mBreakDistance;
        // A break less than an inch from the axis, or beyond it, leaves no room for an upper
        // slope. The dormer's type itself changes to gable or hip, so the steps below and later
        // calls see a single slope.
        if (breakDistance >= run - gRoundUnitsPerInch) {
            breakDistance = 0.0;
            mRoofType = (mRoofType == kGambrel || mRoofType == kCurvedEave) ? kGable : kHip;
        }
    }
    // Hip types get their front overhang inside makeDormerRoofPlane; adding it here would count it
    // twice.
    eave = lengthenedEave(eave, 0.0, dormerBox::isHipType(mRoofType) ? 0.0 : mOverhang);
    Roof* main = makeDormerRoofPlane(eave, eaveOffset, layerInset, wallTop, breakDistance);
    planes.planes[kMainPlane] = main;
    if (main == nullptr) {
        return false;
    }
    // This result alone is returned at the end. An upper plane that misses the host is reported
    // but does not change it.
    const bool failed = finishDormerPlane(*main, hostPlane);
    planes.planes[kOutlinePlane] = makePlaneOutline(*main);
    // The upper part rises from the break line at the upper pitch, on from
    // the lower plane's surface there.
    const auto upperOf = [&](const Roof& lower, bool across) -> Roof* {
        if (breakDistance <= 0.0 || lower.numEdges() <= 2) {
            return nullptr;
        }
        // Edge 2 runs against the eave. Reversed, it has the dormer on its right again, as
        // makeDormerRoofPlane needs.
        const pvector breakLine = lower.getLine(2).getPvector().getReversed();
        // The upper plane covers what is left of the run: 72 with the break at 30 leaves 42.
        Roof* top = makeDormerRoofPlane(breakLine, 0.0, 0.0, wallTop, breakRun - breakDistance);
        if (top == nullptr) {
            return nullptr;
        }
        const Location2 middle = breakLine.getMidPoint();
        // Pitch and height replace the values makeDormerRoofPlane set for a plane on the wall.
        // Reading the height from the lower plane at the break makes the two surfaces meet there.
        top->setPitchAngle(mUpperPitch);
        top->setBaseHeight(lower.getHeightAt(middle.x, middle.y, Roof::kReferenceSurface));
        top->recompute();
        // The upper front plane does not run back to the host, so it is not trimmed.
        if (!across) {
            finishDormerPlane(*top, hostPlane);
        }
        return top;
    };
    if (Roof* top = upperOf(*main, false)) {
        upperPlanes.planes[kMainPlane] = top;
        upperPlanes.planes[kOutlinePlane] = makePlaneOutline(*top);
    }
    if (dormerBox::isHipType(mRoofType)) {
        // The hipped front: from the eave's front end across to its mirror.
        const Location2 frontRight = eave.getEndPoint(ENDV);
        const Location2 origin = getAxis().getStart();
        // The distance of the front corner to the right of the axis. With 60 the front eave is 120
        // long and runs from right to left, which keeps the dormer on its right.
        const double across = (frontRight.x - origin.x) * getAxis().getVector().dy -
                              (frontRight.y - origin.y) * getAxis().getVector().dx;
        const Vector2 toLeft(-getAxis().getVector().dy, getAxis().getVector().dx, 1.0);
        const pvector frontEave(frontRight, Vector2(toLeft.dx, toLeft.dy, 2.0 * across));
        if (Roof* end = makeDormerRoofPlane(frontEave, eaveOffset, layerInset, wallTop, breakDistance)) {
            planes.planes[kEndPlane] = end;
            if (Roof* top = upperOf(*end, true)) {
                upperPlanes.planes[kEndPlane] = top;
            }
        }
    }
    return failed;
}

// Extends or shortens one edge of a dormer plane until it ends on the host's surface. The result
// is true on failure, and the plane is then unchanged.
bool dormerBox::trimPlaneEdgeToHost(Roof& plane, int32_t edgeIndex, const Roof& hostPlane) const
{
    const int32_t count = plane.numEdges();
    if (edgeIndex < 0 || edgeIndex >= count) {
        return true;
    }
    const pvector edge = plane.getLine(edgeIndex).getPvector();
    // The end farther up the dormer is the one to move, and which end that is depends on the
    // edge's direction.
    const bool moveEnd = edge.getVector().isSameDirection(getAxis().getVector(), 0.01);
    segment3 line;
    if (edge.getLength() < 1.1920929e-7) {
        // No length to lift: the plane's surface at the point, along the
        // edge's direction.
        const Location2 at = edge.getStart();
        const Location2 ahead(at.x + edge.getVector().dx, at.y + edge.getVector().dy);
        const double z0 = plane.getSurfaceHeightAt(at, 0, -1);
        const double z1 = plane.getSurfaceHeightAt(ahead, 0, -1);
        line = segment3(Location3(at, z0), Location3(ahead.x - at.x, ahead.y - at.y, z1 - z0));
    } else {
        line = plane.getSurfaceSegment(edge, 0, 0);
    }
    if (!moveEnd) {
        // From here on the line runs up the dormer, so the test below can tell ahead from behind.
        line = line.getReversed();
    }
    bool found = false;
    const Location3 meet = hostPlane.intersectLineNearest(line, 0, false, found);
    // The edge must reach the host going up the dormer, not behind it.
    const Location3& from = line.getStart();
    const Location3& ahead = line.getOffset();
    if (!found || (meet.x - from.x) * ahead.x + (meet.y - from.y) * ahead.y + (meet.z - from.z) * ahead.z <= 0.0) {
        return true;
    }
    // Vertex i is the end of edge i, so an edge's start is the vertex of the edge before it. For
    // edge 0 of a plane with four edges that is vertex 3.
    const int32_t vertex = moveEnd ? edgeIndex : (edgeIndex - 1 + count) % count;
    plane.moveVertex(nullptr, vertex, Location2(meet.x, meet.y), false);
    plane.recompute();
    return false;
}

// Trims the edges running along the dormer to the host and reports a message when one fails; true
// means failure. Planes with level lines across the axis, such as a hipped front, are left alone,
// except on a shed.
bool dormerBox::finishDormerPlane(Roof& plane, const Roof& hostPlane) const
{
    const Vector2& direction = getAxis().getVector();
    const Vector2 level = plane.getLevelLine().getVector();
    bool failed = false;
    const bool along = level.isParallelTo(direction, 0.0001) ||
                       (mRoofType == kShed && level.isPerpendicularTo(direction, 0.0001));
    if (along) {
        for (int32_t i = 0; i < plane.numEdges(); ++i) {
            const pvector& edge = plane.getLine(i).getPvector();
            if (edge.getLength() > 0.0 && edge.getVector().isParallelTo(direction, 0.01)) {
                // The trim stands before the "or", so the remaining edges are still trimmed after
                // one has failed.
                failed = trimPlaneEdgeToHost(plane, i, hostPlane) || failed;
            }
        }
    }
    plane.recompute();
    if (!failed) {
        return false;
    }
    int32_t code = kDormerDoesNotFit;
    if (mRoofType == kShed) {
        // A shed needs to be more than 5 degrees flatter than the host to avoid the first message.
        // With the host at 24, a shed at 20 is too steep, while one at 18 gets the message that it
        // does not fit.
        code = mShedPitch + 5.0 >= hostPlane.getPitchAngle() ? kShedTooSteep : kShedDoesNotFit;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, code);
    return true;
}

// Tells whether the dormer's four corners lie on the given host plane. Without a document the
// answer is false and no message is shown.
bool dormerBox::checkCornersOnHost(const Roof& hostPlane) const
{
    plan* floor = getFloorPlan();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr) {
        return false;
    }
    const Location2 back = getAxis().getEndPoint(ENDV);
    constexpr int32_t kHostKinds = Document::kRoofPlanes | Document::kSearchDown | Document::kSurfaceLayer1 |
                                   Document::kNoDormerPlanes;
    for (int side = 0; side < 4; ++side) {
        Location2 corner = getSide(side).getStart();
        if (mRoofType == kEyebrow && (side == 1 || side == 2)) {
            corner = Location2((corner.x + back.x) / 2.0, (corner.y + back.y) / 2.0);
        }
        double height = 0.0;
        // The plane found must be this very host; another plane or none fails. The first such
        // corner ends the check, so one warning appears at most.
        if (document->findRoofPlane(corner, nullptr, kHostKinds, height, nullptr, -10000.0) != &hostPlane) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kCornerOffHost);
            return false;
        }
    }
    return true;
}
