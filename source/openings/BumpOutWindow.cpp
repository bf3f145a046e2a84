/*
 * Shapes a window unit that stands out of a host wall on small walls of its own. The host, reached
 * through getWall, supplies the directions, layer offsets and room heights from which the small
 * walls' heights, the hole limits and the footprint are worked out; without it these methods
 * change nothing or give empty or zero results, and refreshFootprint clears the footprint.
 * faceOutline serves both the footprint and the outer outline, and getRoofHeights supplies the
 * tops that fillWallHeights writes into the small walls. Changes to the unit also mark the
 * surrounding rooms as out of date.
 */
#include "openings/BumpOutWindow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/Document.h"
#include "document/basePlan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "openings/OpeningGableRanges.h"
#include "openings/mullOpening.h"
#include "openings/pierO.h"
#include "platform/platForm.h"
#include "roof/RoofPlanes.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// The kinds of box: a plan box has no heights, an annotation-free box no
// label boxes.
constexpr int32_t kPlanBox = 1;

// The intersection of two lines given by point and direction; false when
// they run parallel.
bool intersectLines(const Location2& p, const Vector2& u, const Location2& q, const Vector2& v, Location2& at)
{
    // The cross product is zero for parallel directions, and t tells how far to go from p along u.
    // With p (0,0), u (1,0), q (3,-2) and v (0,1), cross is 1 and t is 3, so the lines meet at
    // (3,0).
    const double cross = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(cross) < 1e-12) {
        return false;
    }
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / cross;
    at = Location2(p.x + u.dx * t, p.y + u.dy * t);
    return true;
}

} // namespace

// Carries the two ends of the footprint along their own sides onto the line through a and b; the
// points between them stay. An end farther than reach from the line, or whose side runs parallel
// to it, keeps its place.
std::vector<Location2> BayFootprint::footprintOnLine(const Location2& a, const Location2& b, double reach) const
{
    std::vector<Location2> points = mFootprint;
    if (points.size() < 3) {
        return points;
    }
    const Vector2 along(b.x - a.x, b.y - a.y);
    if (!(along.length > 0.0)) {
        return points;
    }
    const Vector2 unit(along.dx, along.dy, 1.0);
    const size_t last = points.size() - 1;
    for (const auto& [end, next] : {std::pair{size_t(0), size_t(1)}, std::pair{last, last - 1}}) {
        const Vector2 side(points[end].x - points[next].x, points[end].y - points[next].y);
        // The distance square to the line; it is a true length only because unit has length 1. On
        // a line along the x axis, an end at (2,1) is 1 away. With its neighbour at (4,3) and a
        // reach of at least 1, it moves to (1,0).
        const double off = std::fabs((points[end].x - a.x) * unit.dy - (points[end].y - a.y) * unit.dx);
        Location2 at;
        if (off <= reach && side.length > 0.0 &&
            intersectLines(points[next], Vector2(side.dx, side.dy, 1.0), a, unit, at)) {
            points[end] = at;
        }
    }
    return points;
}

BumpOutWindow::BumpOutWindow(Document* document) : opening(document), mFloorSurface(this) {}

BumpOutWindow::BumpOutWindow(Document* document, double position, int16_t side, Wall* host)
    : opening(document), mFloorSurface(this)
{
    setWall(host);
    setSide(side);
    setPositionAlong(position);
    // Without a host only the distance along the wall is stored, as there is no wall to take a
    // point from.
    if (host != nullptr) {
        setPosition(host->getPointAlong(position));
    }
}

// The copied floor surface is given this object as its owner; otherwise it would still refer to
// the unit it was copied from.
BumpOutWindow::BumpOutWindow(const BumpOutWindow& other)
    : opening(other), FloorSurfaceObjectOwner(), BayFootprint(other), mFloorSurface(this, other.mFloorSurface),
      mBumpOutFlags(other.mBumpOutFlags), mSideSin(other.mSideSin), mSideCos(other.mSideCos)
{
}

BumpOutWindow::~BumpOutWindow() = default;

void BumpOutWindow::setSimplified(bool on)
{
    const uint8_t options = getThirdOptions();
    // The bit is stored inverted: clear means simplified, set means not. The other option bits are
    // kept.
    setThirdOptions(on ? uint8_t(options & ~kSimplifiedBit) : uint8_t(options | kSimplifiedBit));
}

void BumpOutWindow::forEachWall(const std::function<void(Wall&)>& function) const
{
    // An empty function throws even when the unit has no walls, so the mistake does not depend on
    // the unit's contents.
    if (!function) {
        throw std::bad_function_call();
    }
    for (Wall* wall : getWalls()) {
        if (wall != nullptr) {
            function(*wall);
        }
    }
}

void BumpOutWindow::forEachWindow(const std::function<void(opening&)>& function) const
{
    if (!function) {
        throw std::bad_function_call();
    }
    for (opening* window : getWindows()) {
        if (window != nullptr) {
            function(*window);
        }
    }
}

// The opening's own hit comes first, then the window labels, then the small walls. A later
// candidate replaces the result only when it is strictly nearer, so on a tie the earlier one
// stays.
void BumpOutWindow::findHit(FindInfo& info, FindInfoResult& result)
{
    opening::findHit(info, result);
    // Unless the unit shows one label of its own, the label of each of its
    // windows that can be built finds the unit.
    if ((getStateFlags() & mullOpening::kOneLabelFlag) == 0) {
        const LayerID labelLayer = getLabelLayer();
        // Windows' labels are judged by the unit's label layer, so this is worked out once for all
        // of them. Without a layer set nothing is filtered.
        const bool filtered =
            info.mLayerSet != nullptr &&
            !info.mLayerSet->displays(labelLayer, info.mLayerSet->getLayerConst(labelLayer)->isDisplayed());
        forEachWindow([&](opening& window) {
            if (!window.canBuild()) {
                return;
            }
            const std::optional<double> label = window.labelPickDistance(info.mPoint, filtered);
            // A label counts only within five inches of the point. The distance found so far may
            // be negative, so its size is compared.
            if (label && *label < 5.0 * gRoundUnitsPerInch && *label < std::fabs(result.mDistance)) {
                result.mDistance = *label;
                result.mPart = 3;
            }
        });
    }
    for (const Wall* small : getWalls()) {
        // Each wall gets a fresh result, so that one wall's distance cannot affect the test of the
        // next.
        FindInfoResult onWall(nullptr);
        if (small == nullptr || small->getLength() <= 0.0 || !small->getPickDistance(info.mPoint, onWall)) {
            continue;
        }
        // Inside a small wall the unit is as near as anything can be.
        const double distance = std::max(onWall.mDistance, 0.0);
        if (distance <= info.mTolerance && distance < std::fabs(result.mDistance)) {
            result.mDistance = distance;
            result.mPart = 2;
        }
    }
}

void BumpOutWindow::addMaterialListItems(matList& list)
{
    if (!canBuild()) {
        return;
    }
    // The header row carries the width of the whole unit and comes before the rows of its windows.
    // A unit that cannot be built adds neither.
    addHeaderRow(list, getWidth());
    forEachWindow([&list](opening& window) {
        if (window.canBuild() && window.getWidth() > 0.0) {
            window.addMaterialListItems(list);
        }
    });
}

double BumpOutWindow::getJointShift(int16_t side, int32_t layer, int part) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return 0.0;
    }
    // How far a layer line's corner moves along the host for its distance from the wall line. An
    // offset of 3 with a mitre factor of 0.5 gives 1.5 on side 1 and -1.5 on side 0.
    const double shift = host->getLayerLineOffset(side, layer, part) * getMitreFactor();
    return side == 0 ? -shift : shift;
}

void BumpOutWindow::updateHostPiers()
{
    Wall* host = getWall();
    if (host == nullptr) {
        return;
    }
    // The list is copied, so a pier's update may change the host's own list without disturbing
    // this loop.
    const std::vector<lobject*> hosted = host->getOpeningList();
    for (lobject* object : hosted) {
        if (auto* pier = dynamic_cast<pierO*>(object)) {
            pier->update();
        }
    }
}

void BumpOutWindow::update()
{
    opening::update();
    const Wall* host = getWall();
    // The document is reached through the host's plan; a host that stands in no plan has no rooms
    // to refresh here.
    if (Document* document = host != nullptr && host->getPlan() != nullptr ? host->getPlan()->getDocument() : nullptr) {
        document->invalidateRooms();
    }
}

int32_t BumpOutWindow::update(int32_t flags)
{
    // This form marks only the host's rooms, and does so before the opening updates; the form
    // without flags marks the document's rooms afterwards.
    if (Wall* host = getWall()) {
        host->invalidateRooms();
    }
    return opening::update(flags);
}

void BumpOutWindow::deleteFromPlan()
{
    // The rooms on both sides of the host wall lose the unit's footprint.
    if (Wall* host = getWall()) {
        host->invalidateRooms();
        if (Document* document = host->getPlan() != nullptr ? host->getPlan()->getDocument() : nullptr) {
            document->invalidateRooms();
        }
    }
    // The opening is removed last, because the way to the rooms above runs through its host wall.
    opening::deleteFromPlan();
}

void BumpOutWindow::collectMembers(std::vector<lobject*>& members)
{
    // The surface is a member of this unit, so the list gets a pointer that is valid only while
    // the unit lives and must not be deleted.
    members.push_back(&mFloorSurface);
    opening::collectMembers(members);
}

void BumpOutWindow::addToBounds(TovelView* view, BoundingBox& box) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return;
    }
    // The unit's stretch along the host, widened at both ends. At position 100 with width 60 and a
    // host 6 thick, the margin is 4 and the stretch runs from 66 to 134.
    const double margin = host->getThickness() / 2.0 + 1.0;
    const double position = getPositionAlong();
    double start = position - getWidth() / 2.0 - margin;
    double end = position + getWidth() / 2.0 + margin;
    double halfExtent = 0.0;
    double centre = 0.0;
    getDepthRange(view, halfExtent, centre);
    // Room beside the unit for its label.
    const bool shallow = getDepth() < 2.0 * gUnitsPerFoot;
    const double label = gStepsPerInch == 16 ? (shallow ? 28.0 : 18.0) : (shallow ? 71.0 : 45.0);
    // The label's room is added at the start for side 0 and at the end for side 1. The centre is
    // measured along the right normal, so side 0 mirrors it.
    if (getSide() == 0) {
        start -= label;
        centre = -centre;
    } else {
        end += label;
    }
    const Vector2 right = host->getRightNormal();
    const Vector2 left = host->getLeftNormal();
    for (const double along : {start, end}) {
        const Location2 onLine = host->getPointAlong(along);
        const Location2 middle(onLine.x + right.dx * centre, onLine.y + right.dy * centre);
        for (const double sense : {1.0, -1.0}) {
            box.extendXY(Location2(middle.x + sense * left.dx * halfExtent, middle.y + sense * left.dy * halfExtent));
        }
    }
    if (box.kind != kPlanBox) {
        bool failed = false;
        const double floor = host->getHeightAt(getPosition(), 2, 0, failed);
        // The unit's heights are counted from the host's height at this point, or from 0 when that
        // cannot be found. The box reaches one foot below the unit's bottom.
        const double base = failed ? 0.0 : floor;
        box.minZ = std::min(box.minZ, getBottomHeight() * gFineIncrement + base - gUnitsPerFoot);
        box.maxZ = std::max(box.maxZ, getTopHeight() * gFineIncrement + base);
    }
}

void BumpOutWindow::getOutFaceHoleGrowth(double& lower, double& raise) const
{
    lower = 0.0;
    raise = 0.0;
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    if (getWall() == nullptr) {
        return;
    }
    getRoomHeightLimits(floor, ceiling, bottom, top);
    const double inch = gRoundUnitsPerInch;
    // A bottom more than an inch above the floor lowers the hole by a foot, and a top more than an
    // inch under the ceiling raises it by four inches. fillWallHeights extends the small walls by
    // the same amounts, so change both together.
    if (floor + inch < bottom) {
        lower = gUnitsPerFoot;
    }
    if (ceiling - inch > top) {
        raise = gUnitsPerFoot / 3.0;
    }
}

bool BumpOutWindow::getHoleLimits(double& floor, double& ceiling, double& top, double& bottom, int16_t side) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return false;
    }
    // This call hands back bottom before top, while getHoleLimits itself takes top before bottom.
    getRoomHeightLimits(floor, ceiling, bottom, top);
    const double fine = gFineIncrement;
    // The hole grows on the out face and shrinks by one fine step on the other. A bottom two feet
    // above the floor becomes one foot less a fine step on the out face, and two feet plus a fine
    // step on the room's side.
    if (side == getOutFace()) {
        double lower = 0.0;
        double raise = 0.0;
        getOutFaceHoleGrowth(lower, raise);
        bottom -= lower + fine;
        top += raise + fine;
    } else {
        bottom += fine;
        top -= fine;
    }
    return true;
}

Vector2 BumpOutWindow::getLayerCornerOffset(int16_t end, int16_t side, int32_t layer, int part) const
{
    const Wall* host = getWall();
    if (host == nullptr) {
        return Vector2(0.0, 0.0);
    }
    // The shift along the wall changes sign between the two ends and again between the two faces.
    // On the out face as side 1, with offset 3 and shift 1.5, end 0 gives 3 along the right normal
    // and 1.5 back along the wall; end 1 gives 1.5 forward.
    double s = end == 0 ? 1.0 : -1.0;
    if (side != getOutFace()) {
        s = -s;
    }
    const double d = host->getLayerLineOffset(side, layer, part);
    const double m = getJointShift(side, layer, part);
    const Vector2 right = host->getRightNormal();
    const Vector2 along = host->getUnitDirection();
    return Vector2(right.dx * d - along.dx * m * s, right.dy * d - along.dy * m * s);
}

// Each small wall gives one face line. Neighbouring lines are crossed for the corners, and the
// first and last are crossed with the given line to close the outline. Three walls thus give up to
// four points, in chain order; a parallel pair adds none.
std::vector<Location2> BumpOutWindow::faceOutline(const Location2& lineStart, const Vector2& lineDirection,
                                                 bool outer) const
{
    const Wall* host = getWall();
    const std::vector<Wall*> walls = getWallChain();
    std::vector<Location2> points;
    if (host == nullptr || walls.empty() || getWidth() <= 0.0) {
        return points;
    }
    // Each small wall's face toward the opening's middle on the host wall
    // (its inner face), or the one away from it.
    const Location2 middle = host->getPointAlong(getPositionAlong());
    struct FaceLine {
        Location2 point;
        Vector2 direction;
    };
    std::vector<FaceLine> lines;
    for (const Wall* wall : walls) {
        // A wall without length has no direction. It is left out, and the walls on either side of
        // it meet directly.
        if (wall == nullptr || !(wall->getLength() > 0.0)) {
            continue;
        }
        const Vector2 u = wall->getUnitDirection();
        const Location2 a = wall->getReferenceLine().getStart();
        const Vector2 n(-u.dy, u.dx, 1.0);
        // The sign tells on which side of the wall the opening's middle lies, so the result does
        // not depend on the direction the wall was drawn in. For a wall 4 thick with the middle at
        // +20, the inner face is shifted by +2 and the outer by -2.
        const double toMiddle = (middle.x - a.x) * n.dx + (middle.y - a.y) * n.dy;
        const double shift = ((toMiddle < 0.0) != outer ? -1.0 : 1.0) * wall->getThickness() / 2.0;
        lines.push_back({Location2(a.x + n.dx * shift, a.y + n.dy * shift), Vector2(u.dx, u.dy, 1.0)});
    }
    if (lines.empty()) {
        return points;
    }
    const Vector2 along(lineDirection.dx, lineDirection.dy, 1.0);
    Location2 at;
    if (intersectLines(lineStart, along, lines.front().point, lines.front().direction, at)) {
        points.push_back(at);
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (intersectLines(lines[i].point, lines[i].direction, lines[i + 1].point, lines[i + 1].direction, at)) {
            points.push_back(at);
        }
    }
    if (intersectLines(lineStart, along, lines.back().point, lines.back().direction, at)) {
        points.push_back(at);
    }
    return points;
}

std::vector<Location2> BumpOutWindow::getOuterOutline(const Location2& lineStart, const Vector2& lineDirection) const
{
    return faceOutline(lineStart, lineDirection, true);
}

void BumpOutWindow::refreshFootprint()
{
    const Wall* host = getWall();
    if (host == nullptr) {
        setFootprint({});
        return;
    }
    // The room lies on the host wall's other side; its face there closes the
    // footprint, the small walls' inner faces (toward the opening's middle)
    // run round it.
    const int16_t roomSide = getOutFace() == 0 ? int16_t(1) : int16_t(0);
    const Vector2 right = host->getRightNormal();
    // The footprint's ends lie on the host wall's face on the room's side;
    // outlines that follow another face line of the wall carry them on to
    // it (footprintOnLine).
    const double roomOffset = host->getSurfaceOffset(roomSide, 1);
    const Location2 faceStart(host->getReferenceLine().getStart().x + right.dx * roomOffset,
                              host->getReferenceLine().getStart().y + right.dy * roomOffset);
    const std::vector<Location2> points = faceOutline(faceStart, host->getUnitDirection(), false);
    setFootprint(points);
    // Without an outline the footprint becomes empty and its side keeps the earlier value.
    if (!points.empty()) {
        setFootprintSide(roomSide);
    }
}

void BumpOutWindow::takeHostSettings(Wall& wall) const
{
    Wall* host = getWall();
    if (host == nullptr) {
        return;
    }
    // The wall's own auto-fit mark is saved before the host's attributes are copied and put back
    // afterwards, so the host's mark never replaces it.
    const uint32_t mark = wall.getWallFlags() & kAutoFitMark;
    wall.copyAttributes(*host);
    wall.setWallFlags((wall.getWallFlags() & ~kAutoFitMark) | mark);
    wall.setOwnerObject(const_cast<BumpOutWindow*>(this));
    wall.setPlan(host->getPlan());
}

void BumpOutWindow::getRoofHeights(double top, double ceiling, std::vector<double>& starts,
                                   std::vector<double>& slopes) const
{
    const std::vector<Wall*> walls = getWalls();
    // One entry for each wall of getWalls, in its order; callers match them by index. Every wall
    // starts with a level top, which stays when no roof needs to be looked for.
    starts.assign(walls.size(), top);
    slopes.assign(walls.size(), 0.0);
    const Wall* host = getWall();
    const basePlan* floor = host != nullptr ? host->getPlan() : nullptr;
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr || !(top > ceiling - 1.0 || isRoofedByHostEave(*this))) {
        return;
    }
    // Roofs are looked for from halfway up the unit; one that stands less
    // than two inches under the top, or none, leaves the top where it is.
    const double base = top - (getTopHeight() + getBottomHeight()) / 2.0 * gFineIncrement;
    const double margin = 2.0 * gRoundUnitsPerInch;
    const auto roofTopAt = [&](const Location2& point) {
        double height = 0.0;
        if (findRoofPlaneAbove(*document, point, height, base, true) == nullptr || height < 0.0 ||
            height > top - margin) {
            return top;
        }
        return height;
    };
    for (size_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls[i];
        if (wall == nullptr) {
            continue;
        }
        const double length = wall->getLength();
        const double first = roofTopAt(wall->getEndPoint(0));
        const double last = roofTopAt(wall->getEndPoint(1));
        starts[i] = first;
        // The slope is the rise per unit of length; a wall of almost no length gets 0 instead of a
        // division by nearly zero.
        slopes[i] = length < 2.22e-16 ? 0.0 : (last - first) / length;
        // A roof that dips lower over the middle (a hip or valley over the
        // wall) brings the wall down with it.
        const double middle = roofTopAt(wall->getPointAlong(length / 2.0));
        const double mean = (first + last) / 2.0;
        if (middle < mean) {
            // Lowering the start but keeping the slope makes the straight top pass through the
            // middle height. Ends at 90 and 96 have a mean of 93; with 91 over the middle, the top
            // runs from 88 to 94.
            starts[i] -= mean - middle;
        }
    }
}

// Rebuilds the height lines of the small walls. Bottom and top are settled first, since
// getRoofHeights uses the final top both to decide whether to look for a roof and as the height
// where none is found.
void BumpOutWindow::fillWallHeights()
{
    Wall* host = getWall();
    if (host == nullptr || host->getPlan() == nullptr) {
        return;
    }
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    const double inch = gRoundUnitsPerInch;
    // A unit on the floor of a layered wall reaches down through the
    // platform it stands on.
    if (bottom < floor + inch && host->getLayerCount(1) >= 3) {
        const Vector2 out = host->getRightNormal();
        const double toward = getOutFace() == 1 ? 1.0 : -1.0;
        // The platform is looked for under the middle of the unit's depth, on its out face. A host
        // 6 thick and a unit 24 deep put the point 3 + 12 = 15 from the wall line.
        const double reach = (host->getThickness() / 2.0 + getDepth() / 2.0) * toward;
        const Location2 onHost = host->getPointAlong(getPositionAlong());
        const Location2 under(onHost.x + out.dx * reach, onHost.y + out.dy * reach);
        plan* level = host->getFloor();
        if (const platForm* platform = level != nullptr ? findPlatformAt(level, under, 2, false, false) : nullptr) {
            bottom -= platform->getThicknessSteps() * gFineIncrement;
        }
    }
    // A unit that reached down through its platform is already below this limit, so it is not
    // lowered by the extra foot as well.
    if (bottom > floor + inch) {
        bottom -= gUnitsPerFoot;
    }
    if (top < ceiling - inch) {
        top += gUnitsPerFoot / 3.0;
    }
    std::vector<double> starts;
    std::vector<double> slopes;
    getRoofHeights(top, ceiling, starts, slopes);
    const std::vector<Wall*> walls = getWalls();
    for (size_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls[i];
        std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
        // The old segments are dropped first, so repeated calls do not pile up and heights set by
        // other means are lost.
        segments.clear();
        const double length = wall->getLength();
        // Every segment spans the whole wall, from 0 to its length, and may slope between its two
        // heights.
        const auto add = [&](int32_t kind, double start, double end) {
            WallHeightSegment segment(kind, start, end);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, length);
            segments.push_back(segment);
        };
        add(WallHeightSegment::kTop, starts[i], starts[i] + slopes[i] * length);
        add(WallHeightSegment::kBase, bottom, bottom);
        // The host's split heights are read at the small wall's own ends, so its split line
        // follows the host's. If failed is set after the readings, the wall gets no split line.
        if (host->isPonyWall()) {
            bool failed = false;
            const double first = host->getHeightAt(wall->getEndPoint(0), WallHeightSegment::kPonySplit, 0, failed);
            const double last = host->getHeightAt(wall->getEndPoint(1), WallHeightSegment::kPonySplit, 0, failed);
            if (!failed) {
                add(WallHeightSegment::kPonySplit, first, last);
            }
        }
    }
}
