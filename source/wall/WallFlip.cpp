// Reversing a wall in place: its line runs the other way and everything
// described along it or by its sides is rewritten, so that the wall stands
// and looks as before with start and end (and its sides) exchanged.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "cabinets/SideCodes.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "electrical/Electrical.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// The openings of the wall and, depth first, the units of its mulled
// openings that the list does not hold itself, each once.
std::vector<opening*> openingWalk(const std::vector<lobject*>& list)
{
    std::vector<opening*> walk;
    auto visit = [&walk](opening* placed, auto& self) -> void {
        if (placed == nullptr || std::find(walk.begin(), walk.end(), placed) != walk.end()) {
            return;
        }
        walk.push_back(placed);
        if (auto* mulled = dynamic_cast<mullOpening*>(placed)) {
            for (opening* unit : mulled->getParts()) {
                self(unit, self);
            }
        }
    };
    for (lobject* object : list) {
        visit(dynamic_cast<opening*>(object), visit);
    }
    return walk;
}

} // namespace

void reverseHeightSegments(std::vector<WallHeightSegment>& segments, double length)
{
    std::reverse(segments.begin(), segments.end());
    for (WallHeightSegment& segment : segments) {
        const double start = length - segment.getPosition(1);
        const double end = length - segment.getPosition(0);
        const double startHeight = segment.getHeight(1);
        segment.setHeight(1, segment.getHeight(0));
        segment.setHeight(0, startHeight);
        segment.setPosition(0, start);
        segment.setPosition(1, end);
    }
}

void Wall::flip()
{
    const double length = getLength();
    const std::vector<opening*> walk = openingWalk(mOpenings);
    std::reverse(mVertices.begin(), mVertices.end());
    std::unique_ptr<Line> reversed(static_cast<Line*>(mRefLine->clone()));
    reversed->reverse();
    replaceRefLine(std::move(reversed));
    mEndOffsets = {-mEndOffsets[1], -mEndOffsets[0]};
    update();
    invalidateRooms();

    // A member of a mulled unit keeps no place of its own in the list: its
    // unit owns it. An opening the wall lists whose member mark no unit
    // answers for (a damaged file's) is the wall's own and stays listed.
    std::vector<opening*> units;
    for (opening* placed : walk) {
        if (auto* mulled = dynamic_cast<mullOpening*>(placed)) {
            const std::vector<opening*>& parts = mulled->getParts();
            units.insert(units.end(), parts.begin(), parts.end());
        }
    }
    std::vector<opening*> reinserted;
    for (opening* placed : walk) {
        const bool ownedByAUnit = (placed->getStateFlags() & opening::kMulledMemberFlag) != 0 &&
                                  std::find(units.begin(), units.end(), placed) != units.end();
        if (!ownedByAUnit && std::find(mOpenings.begin(), mOpenings.end(), placed) != mOpenings.end()) {
            reinserted.push_back(placed);
        }
        if (auto* mulled = dynamic_cast<mullOpening*>(placed); mulled != nullptr && !mulled->isStacked()) {
            mulled->reverseParts();
        }
        placed->setPositionAlong(length - placed->getPositionAlong());
        if (placed->getSide() == 0 || placed->getSide() == 1) {
            placed->setSide(oppositeSide(placed->getSide()));
        }
        // A door's hinge jamb and swing are named along the wall: they are
        // renamed so that the leaf stays where it was.
        if (auto* leaf = dynamic_cast<door*>(placed)) {
            leaf->followWallReversal();
        }
    }
    mOpenings.clear();
    for (opening* placed : reinserted) {
        addOpening(placed, kAddQuiet, false);
    }

    for (lobject* object : mMounted) {
        if (auto* mounted = dynamic_cast<Electrical*>(object)) {
            Location2 position = mounted->getStoredPosition();
            position.x = length - position.x;
            mounted->setStoredPosition(position);
            mounted->setWallSide(oppositeSide(mounted->getWallSide()));
        }
    }

    reverseHeightSegments(mHeightSegments, length);

    std::swap(mSideCabinets[0], mSideCabinets[1]);
    for (int16_t side : {int16_t(0), int16_t(1)}) {
        for (cabinet* standing : mSideCabinets[size_t(side)]) {
            for (int16_t j = 0; j < 4; ++j) {
                if (standing->getNearWall(j) == this) {
                    standing->setFacingSide(side, j);
                }
            }
        }
    }
}
