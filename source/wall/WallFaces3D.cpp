// A wall's faces in its floor's 3D model: the layers of the parts it shows,
// the faces of its openings and coverings, and the rooms its side faces
// look into (attic walls: the rooms of the floor below).
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallStairOpenings.h"
#include "wall/WallPart.h"

void Wall::build3DFaces(plan3D& model)
{
    buildFaces(model);
}

namespace {

// The parts a wall shows in 3D: its main part, the lower part of a pony
// wall, and the footing of a foundation wall that has one.
template <class Visit>
void forEachShownPart(Wall& wall, Visit&& visit)
{
    visit(wall.getMainPart());
    if (wall.isPonyWall()) {
        visit(wall.getLowerPart());
    }
    if (wall.hasFooting()) {
        visit(wall.getFootingPart());
    }
}

} // namespace

void Wall::invalidatePartSolids()
{
    forEachShownPart(*this, [](WallPart& part) { part.resetLayerPieces(); });
}

void Wall::refreshPartSolids()
{
    forEachShownPart(*this, [](WallPart& part) { part.refreshLayerPieces(); });
}

void Wall::buildFaces(plan3D& model)
{
    if ((isInvisible() || isBeam()) && !isRailing()) {
        return;
    }
    findRoomsBelow();
    if (isRailing() && isSolidRailing() && !isInvisible() && !isCurved()) {
        buildRailingStairCaps(model);
    }
    // The wall's own faces start here; they learn their rooms below.
    const int32_t firstOwnFace = static_cast<int32_t>(model.getFaces().size());
    // An open railing is its rails, newels and balusters, not a solid: its
    // sections follow the wall's line, along the arc of a curved railing.
    // A solid railing is its wall's solid, cut off under the railing height
    // by the openings its layout lays along it, capped by its top rail.
    const bool openRailing = isRailing() && !isSolidRailing() && !isInvisible();
    if (isRailing() && !isInvisible()) {
        buildRailingFaces(&model, nullptr);
    }
    // Solids are built only where a piece's outline changed since.
    forEachShownPart(*this, [&model, openRailing](WallPart& part) {
        if (openRailing) {
            return;
        }
        part.refreshLayerPieces();
        part.buildLayerSolids();
        part.buildLayerFaces(model);
    });
    // The side flag of a face names the room list it looks into: set on
    // the wall's left surface, clear on its right one.
    auto& faces = model.getFaces();
    for (size_t i = size_t(firstOwnFace); i < faces.size(); ++i) {
        if (Face* face = faces[i].get(); face != nullptr && face->getOwnerObject() == this) {
            if (face->mSurfaceSide0 != face->mSurfaceSide1) {
                face->mSide = face->mSurfaceSide0;
            }
        }
    }
    const std::vector<lobject*> hosted = mOpenings;
    for (lobject* object : hosted) {
        if (auto* hole = dynamic_cast<opening*>(object)) {
            hole->buildFaces(model);
        }
    }
    tagFaceRooms(model, firstOwnFace);
}

void Wall::findRoomsBelow()
{
    mRoomsBelow = {-1, -1};
    const plan* floor = getFloor();
    if (floor == nullptr || floor->getDocument() == nullptr || floor->getFloorNumber() <= 0) {
        return;
    }
    plan* below = floor->getDocument()->getFloorPlan(floor->getFloorNumber() - 1);
    if (below == nullptr) {
        return;
    }
    const double length = getLength();
    if (length <= 0.0) {
        return;
    }
    for (size_t side = 0; side < 2; ++side) {
        const room* kept = nullptr;
        double keptAt = 0.0;
        for (const double fraction : {0.5, 0.25, 0.75}) {
            // Round the arc of a curved wall, and out across it along its
            // radius there.
            const double at = fraction * length;
            Location2 point = getPointAlong(at);
            const Vector2 normal = side == 0 ? getLeftNormalAt(point) : getRightNormalAt(point);
            point.offsetBy(normal.dx * 8.0, normal.dy * 8.0);
            const room* found = room::findAt(*below, point);
            if (found == nullptr) {
                continue;
            }
            // A room whose flag word is clear wins over one whose is set.
            if (kept == nullptr || (kept->getRoomFlags() != 0 && found->getRoomFlags() == 0)) {
                kept = found;
                keptAt = at;
            }
        }
        if (kept != nullptr && findWallAboveOrBelow(2, getThickness() / 2.0, keptAt) != nullptr) {
            mRoomsBelow[side] = kept->getSequence();
        }
    }
}

void Wall::setFaceRoom(Face& face, const Location3& centroid) const
{
    // The walls of a bay or bow window answer as their window's wall.
    const Wall* wall = this;
    for (int guard = 0; guard < 16; ++guard) {
        const auto* host = dynamic_cast<const opening*>(wall->getOwner());
        if (host == nullptr || host->getWall() == nullptr || host->getWall() == wall) {
            break;
        }
        wall = host->getWall();
    }
    face.mPartIndex = -1;
    if (wall->isAtticWall()) {
        face.mPartIndex = wall->getRoomBelow(face.mSide ? 0 : 1);
        return;
    }
    const int16_t list = face.mSide ? 0 : 1;
    // The centroid's place along the wall (round the arc of a curved wall),
    // as the room links are measured: list 0 from the wall's start, list 1
    // (the links of side 1, which run back along it) from its end.
    const double fromStart = wall->getDistanceAlong(Location2(centroid.x, centroid.y));
    const double distance = list == 0 ? fromStart : wall->getLength() - fromStart;
    if (const RoomWallSide* link = wall->findRoomWallSide(list, distance, true);
        link != nullptr && link->roomPtr != nullptr) {
        face.mPartIndex = link->roomPtr->getSequence();
    }
}

void Wall::tagFaceRooms(plan3D& model, int32_t fromIndex) const
{
    auto& faces = model.getFaces();
    if (fromIndex < 0 || fromIndex >= static_cast<int32_t>(faces.size())) {
        return;
    }
    for (size_t i = size_t(fromIndex); i < faces.size(); ++i) {
        Face* face = faces[i].get();
        if (face == nullptr || face->mObjectNumber != getPlanIndex() || face->mKind < 51 || face->mKind > 53) {
            continue;
        }
        setFaceRoom(*face, face->getCentroid());
        model.resolveFaceMaterial(*face);
    }
}

namespace {

// Railing flags that the join pass sets at a solid railing's start, or its
// end, where taller railings meet it: a stair cap there reaches to the ends
// of the railing's layer lines.
constexpr uint32_t kCapToStartLines = 0x40000000u;
constexpr uint32_t kCapToEndLines = 0x80000000u;

} // namespace

void Wall::buildRailingStairCaps(plan3D& model)
{
    constexpr size_t kMostStairOpenings = 64;
    std::vector<platOpen*> stairs;
    for (lobject* object : mOpenings) {
        auto* gap = dynamic_cast<platOpen*>(object);
        if (gap != nullptr && !gap->hasAnyFlagByte() && stairs.size() < kMostStairOpenings) {
            stairs.push_back(gap);
        }
    }
    const double tolerance = gRoundUnitsPerInch;
    const pvector& line = getReferenceLine();
    // Where the first and the last layer lines of the main part end.
    std::array<double, 2> layerEnds{0.0, 0.0};
    const bool layerLinesFound = !stairs.empty() && getLayerLinesEndMiddle(*this, 0, layerEnds[0]) &&
                                 getLayerLinesEndMiddle(*this, 1, layerEnds[1]);
    for (size_t i = 0; i < stairs.size(); ++i) {
        const platOpen& gap = *stairs[i];
        const int16_t rise = gap.getRise();
        if (gap.getTopHeight() == gap.getBottomHeight() || rise == 0) {
            continue;
        }
        // The opening's bottom above the rooms beside it; without rooms,
        // above the wall's base there.
        double floorLimit = 0.0;
        double ceilingLimit = 0.0;
        if (!gap.getRoomHeightLimits(floorLimit, ceilingLimit)) {
            bool failed = false;
            floorLimit = getHeightAt(getPointAlong(gap.getPositionAlong()), WallHeightSegment::kBase, 2, failed);
        }
        const double bottom = floorLimit + gap.getBottomHeight() * gFineIncrement;
        const bool leftRaised = rise >= 1;
        const double lift = std::abs(rise) * gFineIncrement;
        double leftHeight = bottom + 1.5 * tolerance + (leftRaised ? lift : 0.0);
        double rightHeight = bottom + 1.5 * tolerance + (leftRaised ? 0.0 : lift);
        double x1 = gap.getPositionAlong() - gap.getWidth() / 2.0;
        double x2 = gap.getPositionAlong() + gap.getWidth() / 2.0;
        // At such an end the cap reaches to the middle of the ends of the
        // railing's outer layer lines there (where they stop against the
        // railings it meets), along its slope.
        const double slope = (rightHeight - leftHeight) / gap.getWidth();
        if (layerLinesFound) {
            if (std::fabs(x1) <= 4.0 * tolerance && (mRailingFlags & kCapToStartLines) != 0) {
                const double moved = layerEnds[0] - x1;
                x1 += moved;
                leftHeight += slope * moved;
            }
            if (std::fabs(x2 - getLength()) <= 4.0 * tolerance && (mRailingFlags & kCapToEndLines) != 0) {
                const double moved = layerEnds[1] - x2;
                x2 += moved;
                rightHeight += slope * moved;
            }
        }
        // Where a level gap follows on the raised side, the cap stops a run
        // of 1.5 inches short of it, that much lower.
        const platOpen* beside = leftRaised ? (i > 0 ? stairs[i - 1] : nullptr)
                                            : (i + 1 < stairs.size() ? stairs[i + 1] : nullptr);
        if (beside != nullptr && beside->getTopHeight() == beside->getBottomHeight()) {
            const double run = gap.getWidth() * 1.5 * tolerance / lift;
            if (leftRaised) {
                x1 += run;
                leftHeight -= 1.5 * tolerance;
            } else {
                x2 -= run;
                rightHeight -= 1.5 * tolerance;
            }
        }
        const double first = getSurfaceOffset(0, 0);
        const double second = getSurfaceOffset(1, 0);
        const Location3 corners[] = {
            Location3(line.pointAtOffset(x1, STARTV, first, true), leftHeight),
            Location3(line.pointAtOffset(x2, STARTV, first, true), rightHeight),
            Location3(line.pointAtOffset(x2, STARTV, second, true), rightHeight),
            Location3(line.pointAtOffset(x1, STARTV, second, true), leftHeight),
        };
        model.addPolygonFace(corners, nullptr, 4, false, getPlanIndex(), 46, 0, this, false);
    }
}
