// What of the first floor stands on the ground and goes down to a new
// foundation floor (bay and bow windows that reach the floor, fireplaces),
// and piers along the walls of a pier foundation: the free stretches of a
// room's wall sides between openings and wall vertices, and piers spaced
// over them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "document/Document.h"
#include "foundation/VixUtil.h"
#include "error/MessagingSystem.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/pierO.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "wall/FoundationBuilder.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"

namespace {

// What stands for "none beyond" in the walk along a side.
constexpr double kNoneBeyond = 32766.0;
// A vertex closes a piece only when it lies this far beyond the piece's start.
constexpr double kVertexStep = 0.1;
// Object kinds of the bay and bow windows and of fireplace openings.
constexpr int16_t kBayWindowKind = 11;
constexpr int16_t kBowWindowKind = 12;
constexpr int16_t kFireplaceOpeningKind = 13;

bool isBumpOut(const opening& o) { return o.which() == kBayWindowKind || o.which() == kBowWindowKind; }
bool isFireplace(const opening& o) { return o.which() == kFireplaceOpeningKind; }

// A distance along a wall measured from the side's own end.
double fromSideEnd(const Wall& wall, int16_t side, double along) { return side == 1 ? wall.getLength() - along : along; }

double unitInch(const plan& floor) { return floor.isMetricDocument() ? 2.5 : 1.0; }

int32_t nearestStored(double value, double stored)
{
    const double steps = value / stored;
    return static_cast<int32_t>(steps < 0.0 ? std::ceil(steps - 0.5) : std::floor(steps + 0.5));
}

// The wall of the new floor that carries an opening of the wall above: the
// first parallel wall whose line passes within 8 in of the opening's place,
// which lies at least 6 in from either of its ends.
Wall* findCarryingWall(plan& floor, const Wall& above, const Location2& at, double inch)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr || !wall->isParallelToWall(above, 0.0001) ||
            std::fabs(wall->getSignedDistance(at)) > 8.0 * inch) {
            continue;
        }
        const double along = wall->getDistanceAlong(at);
        if (along >= 6.0 * inch && along <= wall->getLength() - 6.0 * inch) {
            return wall;
        }
    }
    return nullptr;
}

// The dimension marks a carried bay or bow window takes from the one above.
constexpr uint32_t kCarriedBumpOutFlags = 0x30;
// Depth edits clamp to what the width allows: a few passes reach the depth
// above when the two can agree at all.
constexpr int kDepthPasses = 4;
constexpr double kDepthAgreement = 0.0005;

} // namespace

BumpOutWindow* makeCarriedBumpOut(const BumpOutWindow& above, Wall& wall, const Location2& at)
{
    const Wall* aboveWall = above.getWall();
    const bool opposite = aboveWall != nullptr && !wall.isSameDirectionAsWall(*aboveWall, 0.0001);
    const int16_t side = opposite ? static_cast<int16_t>(above.getSide() == 0 ? 1 : 0) : above.getSide();
    const double along = wall.getDistanceAlong(at);
    Document* document = wall.getFloor() != nullptr ? wall.getFloor()->getDocument() : nullptr;
    std::unique_ptr<BumpOutWindow> made;
    std::function<void(double)> changeWidth;
    std::function<void(double)> changeDepth;
    if (const auto* bay = dynamic_cast<const bayWindow*>(&above)) {
        auto carried = std::make_unique<bayWindow>(document, along, above.getWidth(), side, &wall);
        // The side walls leave at the angle the bay above has.
        carried->setSideAngle(std::acos(std::clamp(bay->getSideCos(), -1.0, 1.0)) * 180.0 / Vector2::kPi);
        // A bay read from a file may stand at an angle a new side angle is
        // not turned to: the carried one keeps the angle above exactly.
        carried->setSideCos(bay->getSideCos());
        // The size of the bay above as it stands: the edits' room for units
        // would take a bay in a thicker wall wider or further out.
        changeWidth = [unit = carried.get()](double width) {
            unit->setWidth(width);
            unit->rebuild();
        };
        changeDepth = [unit = carried.get()](double depth) {
            unit->setDepth(depth);
            unit->rebuild();
        };
        made = std::move(carried);
    } else if (const auto* bow = dynamic_cast<const bowWindow*>(&above)) {
        auto carried =
            std::make_unique<bowWindow>(document, along, above.getWidth(), side, &wall, bow->getSectionCount());
        changeWidth = [unit = carried.get()](double width) { unit->changeWidth(width); };
        changeDepth = [unit = carried.get()](double depth) { unit->changeDepth(depth); };
        made = std::move(carried);
    } else {
        return nullptr;
    }
    made->setBumpOutFlags((made->getBumpOutFlags() & ~kCarriedBumpOutFlags) |
                          (above.getBumpOutFlags() & kCarriedBumpOutFlags));
    changeWidth(above.getWidth());
    for (int pass = 0; pass < kDepthPasses && std::fabs(made->getDepth() - above.getDepth()) >= kDepthAgreement;
         ++pass) {
        changeDepth(above.getDepth());
    }
    // As high as the rooms at its place in the wall under allow.
    double floor = 0.0;
    double ceiling = 0.0;
    if (made->getRoomHeightLimits(floor, ceiling)) {
        const double stored = wall.getFloor() != nullptr ? wall.getFloor()->getFineIncrement() : 0.0625;
        made->setBottomHeight(0);
        made->setTopHeight(nearestStored(ceiling - floor, stored));
    }
    return made.release();
}

firePlaceO::firePlaceO(Document*, Wall& wall, double along, double width, int16_t side)
{
    setPositionAlong(along);
    setPosition(wall.getPointAlong(along));
    setWidth(width);
    setSide(side);
}

firePlaceC::firePlaceC(const firePlaceO& inWall, int32_t width) : mFirePlace(inWall.getFirePlace())
{
    // The box runs from the fireplace's place out along its depth.
    const Vector2& out = inWall.getDepthDirection();
    setDepthLine(pvector(inWall.getPosition(), Vector2(out.dx, out.dy, inWall.getDepth())));
    setWidth(width);
}

firePlaceO* makeWallFireplace(lobject& source, Wall& wall)
{
    auto* above = dynamic_cast<firePlaceO*>(&source);
    if (above == nullptr) {
        VIX_ASSERT(false);
        return nullptr;
    }
    Wall* aboveWall = above->getWall();
    const bool opposite = aboveWall != nullptr && !wall.isSameDirectionAsWall(*aboveWall, 0.0001);
    const int16_t side = opposite ? static_cast<int16_t>(above->getSide() == 0 ? 1 : 0) : above->getSide();
    const double along = wall.getDistanceAlong(above->getPosition());
    auto* made = new firePlaceO(wall.getFloor() != nullptr ? wall.getFloor()->getDocument() : nullptr, wall, along,
                                above->getWidth(), side);
    made->getFirePlace().mFireboxDepth = above->getFirePlace().mFireboxDepth;
    made->getFirePlace().mMaterialNumber = above->getFirePlace().mMaterialNumber;
    made->getFirePlace().mHearthDepth = 0;
    made->getFirePlace().mNoFirebox = 1;
    made->setWall(&wall);
    double floor = 0.0;
    double ceiling = 0.0;
    if (made->getRoomHeightLimits(floor, ceiling)) {
        const double span = ceiling - floor;
        const double stored = wall.getFloor() != nullptr ? wall.getFloor()->getFineIncrement() : 0.0625;
        made->setTopHeight(nearestStored(span, stored));
        made->getFirePlace().mHeight = toShort(span);
    }
    made->setWall(nullptr);
    // The face stays where the fireplace above has it in plan.
    if (aboveWall != nullptr) {
        const int16_t aboveSide = above->getSide();
        const double sigma = aboveSide == 0 ? 1.0 : -1.0;
        double v = aboveWall->getSurfaceOffset(aboveSide, 1) -
                   aboveWall->getSignedDistance(wall.getReferenceLine().getStart()) - sigma * above->getDepth();
        if (side != aboveSide) {
            v = -v;
        }
        made->setDepth(std::fabs(v - wall.getSurfaceOffset(side, 1)));
    } else {
        made->setDepth(above->getDepth());
    }
    return made;
}

void placeFireplaceCopy(plan* floor, firePlaceC* fireplace)
{
    if (floor == nullptr || fireplace == nullptr) {
        return;
    }
    fireplace->getFirePlace().mNoFirebox = 1;
    fireplace->getFirePlace().mHearthDepth = 0;
    fireplace->attachToPlan(floor);
    fireplace->setSequenceNumber(floor->getCabinets().setAt(floor->getCabinets().getFirstFree(), fireplace));
    for (int16_t side = 0; side < cabinet::SIDES; ++side) {
        fireplace->setSideNeighbour(side, nullptr);
    }
    room* around = floor->findRoomAt(fireplace->getInsertPoint(), -1, nullptr);
    const int32_t height = getRoomCeilingHeight(around, floor, 0);
    fireplace->setTopHeight(std::clamp(height, -32768, 32767));
}

void carryDownBumpOutsAndFireplaces(plan& newFloor, plan* firstFloor)
{
    VIX_ASSERT(firstFloor != nullptr);
    if (firstFloor == nullptr) {
        return;
    }
    const double inch = unitInch(newFloor);
    const double stored = newFloor.getFineIncrement();
    SparsePtrArray<Wall*>& walls = firstFloor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* above = walls.getAt(i);
        if (above == nullptr) {
            continue;
        }
        // A copy of the list: nothing is added to the wall above, but the
        // loop must not depend on that.
        const std::vector<lobject*> openings = above->getOpeningList();
        for (lobject* object : openings) {
            auto* o = dynamic_cast<opening*>(object);
            if (o == nullptr) {
                continue;
            }
            // A bay or bow window that reaches the floor goes down into the
            // wall under it, or nowhere.
            if (auto* bumpOut = dynamic_cast<BumpOutWindow*>(o)) {
                if (o->getBottomHeight() != 0) {
                    continue;
                }
                const Location2 at = above->getPointAlong(o->getPositionAlong());
                if (Wall* carrier = findCarryingWall(newFloor, *above, at, inch)) {
                    if (BumpOutWindow* made = makeCarriedBumpOut(*bumpOut, *carrier, at)) {
                        // The add has the rooms beside the wall traced
                        // again, the unit's floor taken into the room it
                        // opens onto.
                        carrier->addOpening(made, 0, true);
                    }
                }
                continue;
            }
            auto* fireplace = dynamic_cast<firePlaceO*>(o);
            if (fireplace == nullptr) {
                continue;
            }
            const Location2 at = above->getPointAlong(o->getPositionAlong());
            Wall* carrier = findCarryingWall(newFloor, *above, at, inch);
            if (carrier == nullptr) {
                // A fireplace with no wall under it stands free.
                placeFireplaceCopy(&newFloor, new firePlaceC(*fireplace, nearestStored(o->getWidth(), stored)));
                continue;
            }
            if (firePlaceO* made = makeWallFireplace(*o, *carrier)) {
                carrier->addOpening(made, 0, true);
            }
        }
    }
}

void carryDownFreestandingFireplaces(plan& newFloor, plan& firstFloor)
{
    SparsePtrArray<cabinet*>& cabinets = firstFloor.getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (auto* fireplace = dynamic_cast<firePlaceC*>(cabinets.getAt(i))) {
            placeFireplaceCopy(&newFloor, new firePlaceC(*fireplace));
        }
    }
}

pierO::pierO(Document*, double along, double width, int16_t kind, Wall& wall) : mPierKind(kind)
{
    setPositionAlong(along);
    setWidth(width);
    setPosition(wall.getPointAlong(along));
    // From the floor down by the pier depth of the plan's foundation.
    setTopHeight(0);
    const foundation* settings = findDefaultFoundation(wall.getFloor());
    setBottomHeight(settings != nullptr ? -settings->getPierDepth() : 0);
}

FreePieceGenerator::FreePieceGenerator(const RoomWallSide* first, const RoomWallSide* last, double pierWidth)
    : mFirst(first), mLast(last), mPierWidth(pierWidth)
{
}

void FreePieceGenerator::collectSide(const RoomWallSide& side)
{
    mPieces.clear();
    mRead = 0;
    Wall* wall = side.wall;
    if (wall == nullptr || side.startVertex == nullptr || side.endVertex == nullptr) {
        return;
    }
    const int16_t k = side.side;
    const double a = fromSideEnd(*wall, k, wall->getDistanceAlong(side.startVertex->getLocation()));
    const double b = fromSideEnd(*wall, k, wall->getDistanceAlong(side.endVertex->getLocation()));
    struct Gap {
        double at;
        double half;
        opening* owner;
    };
    std::vector<Gap> gaps;
    for (lobject* object : wall->getOpeningList()) {
        auto* o = dynamic_cast<opening*>(object);
        if (o == nullptr) {
            continue;
        }
        const double g = isBumpOut(*o) ? o->getWidth() : o->getWidth() + mPierWidth;
        gaps.push_back({fromSideEnd(*wall, k, o->getPositionAlong()), g * 0.5, o});
    }
    // Ties keep the wall's own order of its openings.
    std::stable_sort(gaps.begin(), gaps.end(), [](const Gap& x, const Gap& y) { return x.at < y.at; });
    std::vector<double> vertices;
    WallVertexIterator walk(*wall, k == 1, -1);
    while (WallVertex* vertex = walk.next()) {
        vertices.push_back(fromSideEnd(*wall, k, wall->getDistanceAlong(vertex->getLocation())));
    }
    std::sort(vertices.begin(), vertices.end());

    double start = a;
    for (;;) {
        double openingAt = kNoneBeyond;
        const Gap* gap = nullptr;
        for (const Gap& each : gaps) {
            if (each.at > start) {
                openingAt = each.at;
                gap = &each;
                break;
            }
        }
        double vertexAt = kNoneBeyond;
        for (double v : vertices) {
            if (v > start + kVertexStep) {
                vertexAt = v;
                break;
            }
        }
        if (openingAt > b + kVertexStep && vertexAt > b + kVertexStep) {
            break;
        }
        FreePiece piece;
        piece.wall = wall;
        piece.side = &side;
        piece.start = start;
        if (vertexAt <= openingAt) {
            piece.end = vertexAt;
            start = vertexAt;
        } else {
            piece.end = gap->at - gap->half;
            piece.endingOpening = gap->owner;
            start = gap->at + gap->half;
        }
        mPieces.push_back(piece);
    }
}

bool FreePieceGenerator::next(FreePiece& piece)
{
    if (mDone || mFirst == nullptr) {
        return false;
    }
    if (!mStarted) {
        mStarted = true;
        mCurrent = mFirst;
        collectSide(*mCurrent);
    }
    // Sides whose walk closes no piece pass on to the next side; the run is
    // over after the last side (or once round the room).
    while (mRead >= mPieces.size()) {
        if (mCurrent == mLast) {
            mDone = true;
            return false;
        }
        const RoomWallSide* following = mCurrent->nextInRoom();
        if (following == mCurrent || following == mFirst) {
            mDone = true;
            return false;
        }
        mCurrent = following;
        collectSide(*mCurrent);
    }
    piece = mPieces[mRead++];
    return true;
}

int32_t placePiersAlongSides(room& r, plan& floor, const foundation& settings, bool closed, const RoomWallSide* first,
                             const RoomWallSide* last)
{
    (void)r;
    const double stored = floor.getFineIncrement();
    const double w = settings.getPierWidth() * stored;
    const double s = settings.getPierSpacing() * stored;
    if (!(s > 0.0)) {
        return 0;
    }
    const int16_t kind = closed ? pierO::kRoomRun : pierO::kOpenRun;
    bool skipStart = !closed;
    pierO* firstPier = nullptr;
    int32_t placed = 0;
    auto place = [&](Wall& wall, double along, double width) {
        auto* pier = new pierO(floor.getDocument(), along, width, kind, wall);
        pier->setBuilderMade(true);
        wall.addOpening(pier, 0, true);
        if (firstPier == nullptr) {
            firstPier = pier;
        }
        ++placed;
    };
    FreePieceGenerator pieces(first, last, w);
    FreePiece piece;
    while (pieces.next(piece)) {
        const double d = piece.end - piece.start;
        if (d < 0.0) {
            // Gaps of neighbouring openings overlap: nothing stands between.
            continue;
        }
        int32_t i = static_cast<int32_t>(std::floor(d / s + 1.0));
        const double f = d / i;
        double at = piece.start;
        int32_t count = 0;
        bool middle = false;
        if (skipStart) {
            at = piece.start + f;
            count = 1;
        } else if (d < 3.0 * w) {
            at = piece.start + d * 0.5;
            middle = true;
        }
        if (piece.endingOpening != nullptr && !middle) {
            ++i;
        }
        Wall& wall = *piece.wall;
        for (int32_t c = count; c < i; ++c) {
            const double rounded = std::round(at + (c - count) * f);
            place(wall, piece.side->side == 1 ? wall.getLength() - rounded : rounded, w);
        }
        if (const opening* e = piece.endingOpening) {
            if ((isBumpOut(*e) && e->getWidth() > s) || isFireplace(*e)) {
                place(wall, e->getPositionAlong(), w);
            }
        }
        skipStart = middle && piece.endingOpening == nullptr;
    }
    if (closed && skipStart && firstPier != nullptr) {
        Wall* wall = firstPier->getWall();
        if (wall != nullptr && wall->detachOpening(firstPier)) {
            delete firstPier;
            --placed;
        }
    }
    return placed;
}
