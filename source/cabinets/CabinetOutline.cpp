// A cabinet's plan outline: its sides in order round the box, the flat
// corners cut into the front, and the adjustment that moves the sides onto
// the walls and cabinets standing against them (the materials list measures
// filler strips between the two).
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "model/FindInfo.h"
#include "wall/Wall.h"

namespace {

// The main part of a wall, whose surfaces cabinets stand against.
constexpr int kOutlineWallMainPart = 1;
constexpr int kCornerPilasterHardwareSlot = 4;
// Directions closer to parallel than this meet nothing.
constexpr double kOutlineParallel = 1e-9;

struct OutlineVertex {
    Location2 point;
    int16_t sideCode; // of the edge that starts here
};

double outlineDot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

// How far from p along the unit normal (nx, ny) the line through q with
// direction (dx, dy) lies; 0 when the normal runs along it.
double distanceToLine(const Location2& p, double nx, double ny, const Location2& q, double dx, double dy)
{
    const double mx = -dy;
    const double my = dx;
    const double rate = outlineDot(nx, ny, mx, my);
    if (std::fabs(rate) < kOutlineParallel) {
        return 0.0;
    }
    return outlineDot(q.x - p.x, q.y - p.y, mx, my) / rate;
}

// How far from p along the normal the wall's surface on p's side lies (the
// nearer surface for a point inside the wall).
double distanceToWallSurface(const Wall& wall, const Location2& p, double nx, double ny)
{
    const double here = wall.getSignedDistance(p);
    const double rate = wall.getSignedDistance(Location2(p.x + nx, p.y + ny)) - here;
    if (std::fabs(rate) < kOutlineParallel) {
        return 0.0;
    }
    const double first = wall.getSurfaceOffset(0, kOutlineWallMainPart);
    const double second = wall.getSurfaceOffset(1, kOutlineWallMainPart);
    double target = 0.0;
    if (here <= first) {
        target = first;
    } else if (here >= second) {
        target = second;
    } else {
        target = here - first < second - here ? first : second;
    }
    return (target - here) / rate;
}

bool isBaseKind(const cabinet& box) { return box.getKind() == cabinet::kBase; }

} // namespace

bool cabinet::cutsFlatCorners() const
{
    return getFlatCornerWidth(false) > 0 && mPullKinds[size_t(kCornerPilasterHardwareSlot)] == 0;
}

pvector cabinet::getFlatCornerSideLine(int16_t side) const
{
    pvector line = getSide(side);
    if (side < 0 || side >= ALLSIDES || side == 2 || !cutsFlatCorners()) {
        return line;
    }
    // The plan outline cuts the corner where one side ends and the next
    // starts (the left side into the front, the front into the right side)
    // when the cut fits both sides.
    const double cut = getFlatCornerWidth(false) * gFineIncrement;
    auto isCut = [&](int16_t before, int16_t after) {
        const pvector in = getSide(before);
        const pvector out = getSide(after);
        return in.getEndPoint(ENDV).distanceTo(out.getStart()) < 1e-9 && cut < in.getLength() &&
               cut < out.getLength();
    };
    if ((side == 0 || side == 3) && isCut(0, 3)) {
        line.extendBy(side == 0 ? ENDV : STARTV, -cut);
    }
    if ((side == 3 || side == 1) && isCut(3, 1)) {
        line.extendBy(side == 3 ? ENDV : STARTV, -cut);
    }
    return line;
}

std::array<double, 2> cabinet::getOutlineAdjustment(int16_t side, matList* counting) const
{
    std::array<double, 2> moved{0.0, 0.0};
    if (side < 0 || side >= ALLSIDES) {
        return moved;
    }
    // The slanted and bowed fronts keep their line.
    if (side == 3 && (mShapeClass == 4 || mShapeClass == 5)) {
        return moved;
    }
    const lobject* against = getNearWall(side);
    if (against == nullptr) {
        return moved;
    }
    const pvector line = getSide(side);
    const Vector2 normal = getSideNormal(side);
    const Location2 ends[2] = {line.getStart(), line.getEndPoint(ENDV)};
    if (const auto* wall = dynamic_cast<const Wall*>(against)) {
        if (wall->isCurved()) {
            return moved;
        }
        for (size_t i = 0; i < 2; ++i) {
            moved[i] = distanceToWallSurface(*wall, ends[i], normal.dx, normal.dy);
        }
        return moved;
    }
    const auto* other = dynamic_cast<const cabinet*>(against);
    if (other == nullptr) {
        return moved;
    }
    const int16_t facing = getFacingSide(side);
    const pvector face = other->getSide(facing);
    const Vector2 along = face.getDirection(STARTV);
    if (face.getLength() <= 0.0) {
        return moved;
    }
    // Against a plain cabinet two of a sort share the gap, a base cabinet
    // leaves it to the other, and the other closes it all.
    double share = 1.0;
    if (!other->isCorner()) {
        if (isBaseKind(*this) == isBaseKind(*other)) {
            share = 0.5;
            if (counting != nullptr) {
                counting->enterCountedPair(this, side, other, facing);
            }
        } else if (!isBaseKind(*this)) {
            share = 0.0;
        }
    }
    for (size_t i = 0; i < 2; ++i) {
        moved[i] = share * distanceToLine(ends[i], normal.dx, normal.dy, face.getStart(), along.dx, along.dy);
    }
    return moved;
}

namespace {

// The outline's vertices in order, each with the side code of the edge that
// starts there.
std::vector<OutlineVertex> outlineVertices(const cabinet& box, bool adjusted, matList* counting)
{
    std::vector<int16_t> sides = {0, 3};
    if (box.isCorner()) {
        sides.push_back(4);
        if (!box.hasDiagonalCornerFace()) {
            sides.push_back(5);
        }
    }
    sides.push_back(1);
    sides.push_back(2);
    std::vector<OutlineVertex> vertices;
    for (const int16_t side : sides) {
        vertices.push_back({box.getSide(side).getStart(), side});
    }
    if (adjusted) {
        // Each side's two ends move out along its normal; a corner shared by
        // two sides takes both moves.
        const size_t count = vertices.size();
        std::vector<Location2> moved(count);
        for (size_t i = 0; i < count; ++i) {
            moved[i] = vertices[i].point;
        }
        for (size_t i = 0; i < count; ++i) {
            const int16_t side = vertices[i].sideCode;
            if (side > 3) {
                continue;
            }
            const std::array<double, 2> by = box.getOutlineAdjustment(side, counting);
            const Vector2 normal = box.getSideNormal(side);
            const size_t next = (i + 1) % count;
            moved[i] = Location2(moved[i].x + normal.dx * by[0], moved[i].y + normal.dy * by[0]);
            moved[next] = Location2(moved[next].x + normal.dx * by[1], moved[next].y + normal.dy * by[1]);
        }
        for (size_t i = 0; i < count; ++i) {
            vertices[i].point = moved[i];
        }
    }
    if (!box.cutsFlatCorners()) {
        return vertices;
    }
    // The two front corners (right end to front, front to left end) lose a
    // triangle whose legs are the flat-corner width; a leg that does not fit
    // its edge leaves the corner whole.
    const double cut = box.getFlatCornerWidth(false) * gFineIncrement;
    std::vector<OutlineVertex> cutOut;
    const size_t count = vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const OutlineVertex& here = vertices[i];
        const OutlineVertex& before = vertices[(i + count - 1) % count];
        const OutlineVertex& after = vertices[(i + 1) % count];
        const bool frontCorner = (before.sideCode == 0 && here.sideCode == 3) || (before.sideCode == 3 && here.sideCode == 1);
        const pvector in(before.point, here.point);
        const pvector out(here.point, after.point);
        if (!frontCorner || cut >= in.getLength() || cut >= out.getLength()) {
            cutOut.push_back(here);
            continue;
        }
        const Vector2 inward = in.getDirection(STARTV);
        const Vector2 outward = out.getDirection(STARTV);
        cutOut.push_back({Location2(here.point.x - inward.dx * cut, here.point.y - inward.dy * cut), cabinet::kFlatCornerEdge});
        cutOut.push_back({Location2(here.point.x + outward.dx * cut, here.point.y + outward.dy * cut), here.sideCode});
    }
    return cutOut;
}

} // namespace

std::vector<int16_t> cabinet::getOutlineSideCodes() const
{
    std::vector<int16_t> codes;
    for (const OutlineVertex& vertex : outlineVertices(*this, false, nullptr)) {
        codes.push_back(vertex.sideCode);
    }
    return codes;
}

pvector cabinet::getEdgeBox(int32_t edge) const
{
    // The outline is rebuilt on demand, as its other readers do, so that the
    // edge and its side code describe the same shape.
    const polyLine* outline = const_cast<cabinet*>(this)->getPlanOutline();
    if (outline == nullptr || edge < 0 || edge >= outline->numEdges()) {
        return getSide(3);
    }
    const std::vector<int16_t> codes = getOutlineSideCodes();
    const int16_t code = size_t(edge) < codes.size() ? codes[size_t(edge)] : int16_t(3);
    if (code == kFlatCornerEdge) {
        return outline->getLine(edge).getBox();
    }
    return getSide(code);
}

pvector cabinet::getEdgeBox(HandleSide handle, int32_t edge) const
{
    if (handle == HandleSide::None) {
        return getEdgeBox(edge);
    }
    return getAxes().getSideEdge(handle, edge);
}

HandleSide cabinet::getSideHandleIdentity(int32_t handleEdge)
{
    // Handle edges name the four upright sides only; 21 is the front.
    const int32_t edge = handleEdge == 21 ? 3 : handleEdge;
    return edge >= 0 && edge <= 3 ? boxSideHandle(edge) : HandleSide::None;
}

HandleSide cabinet::getSideHandleIdentity(int32_t handleEdge, const TovelView& /*view*/) const
{
    return getSideHandleIdentity(handleEdge);
}

int16_t cabinet::sideFromHandleIdentity(HandleSide side)
{
    return side == HandleSide::None ? int16_t(6) : int16_t(boxSideCode(side));
}

std::unique_ptr<polyLineS2> cabinet::buildOutlinePolyLine(bool adjusted, matList* counting) const
{
    const std::vector<OutlineVertex> vertices = outlineVertices(*this, adjusted, counting);
    auto outline = std::make_unique<polyLineS2>();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Location2& to = vertices[(i + 1) % vertices.size()].point;
        outline->appendEdge(new Line(pvector(vertices[i].point, to)));
    }
    outline->setClosed(true);
    return outline;
}

const polyLine* cabinet::getPlanOutline()
{
    auto* stored = dynamic_cast<const polyLine*>(mOutline.get());
    if (stored == nullptr || isOutlineStale()) {
        mOptionFlags |= kOutlineStale;
        mOutline.reset();
        std::unique_ptr<polyLineS2> built = buildOutlinePolyLine(false);
        stored = built.get();
        mOutline = std::move(built);
        mOptionFlags &= ~kOutlineStale;
    }
    return stored;
}

void cabinet::findHit(FindInfo& info, FindInfoResult& result)
{
    result.mDistance = std::numeric_limits<double>::max();
    const polyLine* outline = getPlanOutline();
    if (outline == nullptr || outline->numEdges() == 0) {
        return;
    }
    const Location2& point = info.mPoint;
    if (outline->isInside(point)) {
        result.mDistance = 0.0;
        result.mPart = 0;
        return;
    }
    double nearest = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < outline->numEdges(); ++i) {
        const pvector& edge = outline->getLine(i).getBox();
        const Vector2 d = edge.getDirection(STARTV);
        const double length = edge.getLength();
        const double along = std::clamp((point.x - edge.getStart().x) * d.dx + (point.y - edge.getStart().y) * d.dy,
                                        0.0, length);
        nearest = std::min(nearest, point.distanceTo(edge.getPointAlong(along, STARTV)));
    }
    result.mDistance = nearest;
    result.mPart = nearest <= info.mTolerance ? 2 : 3;
}

bool cabinet::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                              Location2& result) const
{
    // The outline is rebuilt on demand like every other reader of it does;
    // that changes no state a caller sees.
    const polyLine* outline = const_cast<cabinet*>(this)->getPlanOutline();
    if (outline != nullptr && outline->getSnapGeometry(kind, point, tolerance, extensions, result)) {
        return true;
    }
    CadRect box;
    const Vector2 direction = mDepthLine.getDirection(STARTV);
    box.setAxis(pvector(mDepthLine.getStart(), Vector2(direction.dx, direction.dy, getRoundedDepth())));
    box.setWidth(getListWidth());
    return box.getSnapGeometry(kind, point, tolerance, extensions, result);
}

void cabinet::getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points)
{
    intersectThroughOther(other, toPlan, points);
}

void cabinet::getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points)
{
    if (auto* outline = const_cast<polyLine*>(getPlanOutline())) {
        outline->getIntersectionsWith(object, toPlan, points);
    }
}

bool cabinet::isInsideOutline(const Location2& point)
{
    const polyLine* outline = getPlanOutline();
    return outline != nullptr && outline->isInside(point);
}
