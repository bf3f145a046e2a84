// The wall's generic edit operations: each runs on the wall's edit line (the
// line the plan shows as its reference) and the wall takes the line back, so
// that the user always drags the line the plan shows and the wall follows.
#include <algorithm>
#include <utility>

#include "cabinets/SideCodes.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "electrical/Electrical.h"
#include "foundation/Location3.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallEditLine.h"

namespace {

// Lines shorter than this are not taken back.
constexpr double kShortestEditLine = 1.1920928955078125e-07; // 2^-23

// Door and window kinds, and the two flags that tell which face of the wall
// a door or window is hung from.
constexpr int16_t kDoorKind = 9;
constexpr int16_t kWindowKind = 10;
constexpr uint32_t kHungFromFirstFace = 0x20000;
constexpr uint32_t kHungFromSecondFace = 0x40000;

// A mirrored door or window hangs from the other face, and a window whose
// one unit spans twice its width on one side spans it on the other.
void mirrorOpeningHanding(opening& placed)
{
    const int16_t kind = placed.which();
    if (kind != kDoorKind && kind != kWindowKind) {
        return;
    }
    const uint32_t flags = placed.getStateFlags();
    const bool first = (flags & kHungFromFirstFace) != 0;
    const bool second = (flags & kHungFromSecondFace) != 0;
    if (first != second) {
        placed.setStateFlags(kHungFromFirstFace, second);
        placed.setStateFlags(kHungFromSecondFace, first);
    }
    if (auto* leaf = dynamic_cast<door*>(&placed)) {
        leaf->followWallMirror();
    }
    if (auto* window = dynamic_cast<nwindow*>(&placed)) {
        const uint16_t style = window->getStyleFlags();
        const uint16_t low = style & 0x3;
        if (low == 0x1 || low == 0x2) {
            window->setStyleFlags(static_cast<uint16_t>((style & ~0x3) | (low ^ 0x3)));
        }
    }
}

} // namespace

template <class Change>
void Wall::throughEditLine(Change&& change)
{
    WallEditLine line = getEditLine(false);
    change(line);
    setEditLine(line, false);
}

void Wall::setEndEdge(int32_t value, const Location2& start, const Location2& end)
{
    throughEditLine([&](WallEditLine& line) { line.setEndEdge(value, start, end); });
}

void Wall::move(const Location3& offset)
{
    throughEditLine([&](WallEditLine& line) { line.move(offset); });
}

void Wall::transform(const ::transform& matrix)
{
    throughEditLine([&](WallEditLine& line) { line.transform(matrix); });
}

void Wall::offsetParallel(double distance)
{
    throughEditLine([&](WallEditLine& line) { line.offsetParallel(distance); });
}

void Wall::setEndPoint(int16_t end, const Location2& point, int16_t)
{
    setEditEnds(end, point);
}

void Wall::setEditEnds(int16_t end, const Location2& point)
{
    WallEditLine line = getEditLine(false);
    line.setEndPoint(end, point);
    takeEditEnds(line);
}

void Wall::takeEditEnds(const WallEditLine& line)
{
    // A line too short to stand for the wall leaves it as it was.
    if (line.getLine().getLength() < kShortestEditLine) {
        return;
    }
    setEditLine(line, false);
    // The wall took new vertices of its own at both ends: it joins the walls
    // around it again, so that the corner at the end that stayed is shared
    // once more and the walls met at the moved end meet it. (A copy outside
    // the plan's list, as a drag shows, is left alone by the update.)
    update();
}

Location2 Wall::getEditEndPoint(int16_t end) const
{
    return getEditLine(false).getLine().getEndPoint(end == 0 ? STARTV : ENDV);
}

pvector Wall::getEdgeBox(int32_t) const
{
    return getEditLine(false).getLine().getPvector();
}

bool Wall::canStretchStraight() const
{
    return !isCurved();
}

void Wall::mirror(const pvector& axis)
{
    throughEditLine([&](WallEditLine& line) {
        line.mirror(axis);
        // The mirrored line lies on the other side of the mirrored wall line.
        line.offsetParallel(-2.0 * getMainPart().getReferenceOffset(getReferenceKind()));
    });
    update();

    std::swap(mSideCabinets[0], mSideCabinets[1]);
    for (const std::vector<cabinet*>& list : mSideCabinets) {
        for (cabinet* standing : list) {
            for (int16_t j = 0; j < 4; ++j) {
                if (standing->getNearWall(j) == this) {
                    standing->setFacingSide(oppositeSide(standing->getFacingSide(j)), j);
                    break;
                }
            }
        }
    }
    std::swap(mRoomSides[0], mRoomSides[1]);
    for (lobject* object : mOpenings) {
        if (auto* placed = dynamic_cast<opening*>(object); placed != nullptr && (placed->getSide() == 0 || placed->getSide() == 1)) {
            placed->setSide(oppositeSide(placed->getSide()));
        }
        if (auto* placed = dynamic_cast<opening*>(object)) {
            mirrorOpeningHanding(*placed);
        }
    }
    for (lobject* object : mMounted) {
        if (auto* mounted = dynamic_cast<Electrical*>(object)) {
            mounted->setWallSide(oppositeSide(mounted->getWallSide()));
            mounted->update();
        }
    }
    flip();
}
