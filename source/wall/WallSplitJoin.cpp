// Breaking a wall in two and joining a wall that continues another into it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "dimensions/dimenLine.h"
#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/plan.h"
#include "document/genPlanInfo.h"
#include "cad/Line.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallFraming.h"
#include "wall/WallVertex.h"

namespace {

// The type of the railing's own opening, which spans the railing.
constexpr int16_t kRailingOpeningType = 54;

// Puts the opening into the list by its place along the wall.
void insertByPosition(std::vector<lobject*>& openings, opening* moved)
{
    auto at = std::find_if(openings.begin(), openings.end(), [&](lobject* object) {
        const auto* other = dynamic_cast<opening*>(object);
        return other != nullptr && other->getPositionAlong() > moved->getPositionAlong();
    });
    openings.insert(at, moved);
}

// Moves a mounted object's distance along its wall through the map.
template <class Map>
void remapMountedDistance(lobject* object, Map map)
{
    if (auto* mounted = dynamic_cast<Electrical*>(object)) {
        Location2 position = mounted->getStoredPosition();
        position.x = map(position.x);
        mounted->setStoredPosition(position);
    }
}

// A copy of the line with one end moved to the point; an arc keeps its
// circle and its turning.
std::unique_ptr<Line> lineWithEndAt(const Line& line, int16_t end, const Location2& point)
{
    std::unique_ptr<Line> moved(static_cast<Line*>(line.clone()));
    moved->moveEndTo(end, point);
    return moved;
}

} // namespace

std::unique_ptr<Wall> Wall::cloneSettings() const
{
    auto copy = std::make_unique<Wall>();
    copy->copyAttributes(*this);
    copy->mStateFlags = mStateFlags;
    copy->mWallKind = mWallKind;
    copy->mBalusterSymbolNumber = mBalusterSymbolNumber;
    copy->mSideQueryExclusions = mSideQueryExclusions;
    copy->setLayerNumber(getLayerNumber());
    return copy;
}

void Wall::shiftAttachedPositions(double offset)
{
    for (lobject* object : mOpenings) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            placed->setPositionAlong(placed->getPositionAlong() + offset);
        }
    }
    for (WallHeightSegment& segment : mHeightSegments) {
        segment.setPosition(0, segment.getPosition(0) + offset);
        segment.setPosition(1, segment.getPosition(1) + offset);
    }
    for (lobject* object : mMounted) {
        remapMountedDistance(object, [offset](double x) { return x + offset; });
    }
}

Wall* Wall::splitAtPoint(const Location2& point)
{
    // The two halves are updated while they are made; they do not join
    // again until the split is complete (the caller decides whether they
    // join at once or skip their next update).
    const WallJoinsHeld held;
    plan* floor = getFloor();
    if (floor == nullptr) {
        return nullptr;
    }
    if (Document* document = floor->getDocument()) {
        document->invalidateRooms();
    }

    // An intermediate vertex near the point serves as the split vertex.
    const double t = getDistanceAlong(point);
    const double reach = 2.0 * floor->getPickDistance();
    size_t splitIndex = 0;
    double best = reach;
    for (size_t i = 1; i + 1 < mVertices.size(); ++i) {
        const double d = std::fabs(getDistanceAlong(mVertices[i]->getLocation()) - t);
        if (d < best) {
            best = d;
            splitIndex = i;
        }
    }
    if (splitIndex == 0) {
        WallVertexPtr made = floor->makeWallVertex(getPointAlong(t));
        auto at = std::find_if(mVertices.begin(), mVertices.end(),
                               [&](const WallVertexPtr& v) { return getDistanceAlong(v->getLocation()) > t; });
        made->addWall(this, false);
        splitIndex = static_cast<size_t>(at - mVertices.begin());
        mVertices.insert(at, made);
    }
    WallVertexPtr splitVertex = mVertices[splitIndex];
    const Location2 splitPoint = splitVertex->getLocation();
    const Location2 oldEnd = getEndPoint(ENDV);
    const Location2 start = getEndPoint(STARTV);

    Wall* fresh = cloneSettings().release();
    fresh->mPlanIndex = floor->getWalls().getFirstFree();
    floor->getWalls().setAt(fresh->mPlanIndex, fresh);
    fresh->setFloor(floor);
    // The new half has an identity of its own in the document, so that what
    // names it (corner boards, details) keeps it through a save.
    if (Document* document = floor->getDocument()) {
        fresh->setDocument(*document);
    }
    fresh->mVertices.assign(mVertices.begin() + static_cast<std::ptrdiff_t>(splitIndex), mVertices.end());
    for (const WallVertexPtr& moved : fresh->mVertices) {
        // The split vertex stays with both walls; the others move over.
        if (moved != splitVertex) {
            moved->removeWall(this);
        }
        moved->addWall(fresh, false);
    }
    mVertices.erase(mVertices.begin() + static_cast<std::ptrdiff_t>(splitIndex) + 1, mVertices.end());
    // A dimension mark is placed along the whole wall: round a trimmed arc a
    // point far along the part cut off would lie behind its start.
    const std::unique_ptr<const Line> uncut(isCurved() ? static_cast<Line*>(mRefLine->clone()) : nullptr);
    if (isCurved()) {
        // The pieces of a curved wall stay on its circle and turn its way:
        // the new one runs on from the split point to the old end.
        fresh->replaceRefLine(lineWithEndAt(*mRefLine, STARTV, splitPoint));
        replaceRefLine(lineWithEndAt(*mRefLine, ENDV, splitPoint));
    } else {
        pvector kept(start, splitPoint);
        editLine(kept);
        fresh->editLine(pvector(splitPoint, oldEnd));
    }
    const double keptLength = getLength();

    // What lies beyond the split point goes with the new wall, measured from
    // its start; a height stretch across the point is cut there.
    for (auto it = mOpenings.begin(); it != mOpenings.end();) {
        auto* placed = dynamic_cast<opening*>(*it);
        if (placed != nullptr && placed->getPositionAlong() > keptLength) {
            placed->setPositionAlong(placed->getPositionAlong() - keptLength);
            placed->setWall(fresh);
            fresh->mOpenings.push_back(placed);
            it = mOpenings.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = mMounted.begin(); it != mMounted.end();) {
        auto* mounted = dynamic_cast<Electrical*>(*it);
        if (mounted != nullptr && mounted->getStoredPosition().x > keptLength) {
            remapMountedDistance(mounted, [keptLength](double x) { return x - keptLength; });
            mounted->setAttachedWall(fresh);
            fresh->mMounted.push_back(mounted);
            it = mMounted.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<WallHeightSegment> staying;
    for (WallHeightSegment segment : mHeightSegments) {
        const double a = segment.getPosition(0);
        const double b = segment.getPosition(1);
        if (b <= keptLength) {
            staying.push_back(segment);
            continue;
        }
        WallHeightSegment beyond = segment;
        if (a < keptLength) {
            const double f = b > a ? (keptLength - a) / (b - a) : 0.0;
            const double cut = segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * f;
            segment.setPosition(1, keptLength);
            segment.setHeight(1, cut);
            staying.push_back(segment);
            beyond.setPosition(0, keptLength);
            beyond.setHeight(0, cut);
        }
        beyond.setPosition(0, beyond.getPosition(0) - keptLength);
        beyond.setPosition(1, beyond.getPosition(1) - keptLength);
        fresh->mHeightSegments.push_back(beyond);
    }
    mHeightSegments = std::move(staying);
    // So do the cabinets standing beyond it, and the corner boards at the
    // old end.
    fresh->takeCabinetsAfterSplit(*this);
    relinkCornersAtEnd(fresh);

    // Dimension marks on the part beyond the point follow it.
    for (lobject* object : floor->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(object);
        if (dimension == nullptr) {
            continue;
        }
        for (dimenMark& mark : dimension->getMarks()) {
            if (mark.object != this) {
                continue;
            }
            const double along = uncut ? placeFromEnd(*uncut, STARTV, mark.point) : getDistanceAlong(mark.point);
            if (std::fabs(getSignedDistance(mark.point)) < 0.0001) {
                if (along > keptLength) {
                    mark.object = fresh;
                    double nearest = 32766.0;
                    for (size_t i = 0; i < fresh->mVertices.size(); ++i) {
                        const double d = std::fabs(fresh->getDistanceAlong(fresh->mVertices[i]->getLocation()) -
                                                   fresh->getDistanceAlong(mark.point));
                        if (d < nearest) {
                            nearest = d;
                            mark.vertex = static_cast<int16_t>(i);
                        }
                    }
                }
            } else if (keptLength < along) {
                mark.object = fresh;
            }
        }
    }
    floor->invalidateObject(this, 0, true);
    floor->invalidateObject(fresh, 0, true);
    return fresh;
}

void Wall::absorb(Wall* other, WallVertex* sharedVertex)
{
    // While the two walls become one, their updates decide no joins.
    const WallJoinsHeld held;
    int16_t c = getVertexEnd(sharedVertex);
    int16_t g = other != nullptr ? other->getVertexEnd(sharedVertex) : -1;
    VIX_ASSERT(c >= 0 && g >= 0 && other != this);
    if (c < 0 || g < 0 || other == this) {
        return;
    }
    // The framing of both walls keeps its place in the plan: the axes its
    // members were laid out on, before either line changes.
    const WallFramingAxis ownFramingAxis = wallFramingAxisOf(*this);
    const WallFramingAxis otherFramingAxis = wallFramingAxisOf(*other);
    if (c == g) {
        other->flip();
        g = static_cast<int16_t>(1 - g);
    }
    const double otherLength = other->getLength();
    const Location2 farEnd = other->getEndPoint(static_cast<int16_t>(1 - g));
    plan* floor = getFloor();
    // Where a third wall ends on the junction, it keeps the vertex it shares
    // with the two walls, which the joined wall now runs through; else the
    // joined wall gets a vertex of its own there.
    const WallVertexPtr& ownAtJunction = c == 1 ? mVertices.back() : mVertices.front();
    const bool othersMeetThere = std::any_of(sharedVertex->getWalls().begin(), sharedVertex->getWalls().end(),
                                             [&](const Wall* w) { return w != this && w != other; });
    WallVertexPtr junction = othersMeetThere && ownAtJunction.get() == sharedVertex
                                 ? ownAtJunction
                                 : std::make_shared<WallVertex>(sharedVertex->getLocation());

    // The line reaches on to the other wall's far end; a curved wall's
    // along its circle.
    auto joinLineTo = [&](int16_t end) {
        if (isCurved()) {
            replaceRefLine(lineWithEndAt(*mRefLine, end, farEnd));
        } else if (end == ENDV) {
            editLine(pvector(getEndPoint(STARTV), farEnd));
        } else {
            editLine(pvector(farEnd, getEndPoint(ENDV)));
        }
    };

    // The vertex list runs through the junction to the other wall's far end.
    std::vector<WallVertexPtr> joined;
    if (c == 1) {
        joined.assign(mVertices.begin(), mVertices.end() - 1);
        joined.push_back(junction);
        joined.insert(joined.end(), other->mVertices.begin() + 1, other->mVertices.end());
        joinLineTo(ENDV);
    } else {
        // This wall now starts at the far end: what it holds moves along.
        joined.assign(other->mVertices.begin(), other->mVertices.end() - 1);
        joined.push_back(junction);
        joined.insert(joined.end(), mVertices.begin() + 1, mVertices.end());
        joinLineTo(STARTV);
        shiftAttachedPositions(otherLength);
    }
    // The vertices of both walls now list this wall alone.
    for (const WallVertexPtr& vertex : mVertices) {
        vertex->removeWall(this);
    }
    for (const WallVertexPtr& vertex : other->mVertices) {
        vertex->removeWall(other);
    }
    other->mVertices.clear();
    mVertices = std::move(joined);
    for (const WallVertexPtr& vertex : mVertices) {
        vertex->addWall(this, false);
    }
    const double length = getLength();
    auto convert = [&](double p) { return c == 1 ? length - otherLength + p : p; };

    bool railingOpeningCame = false;
    for (lobject* object : other->mOpenings) {
        auto* placed = dynamic_cast<opening*>(object);
        if (placed == nullptr) {
            mOpenings.push_back(object);
            continue;
        }
        placed->setPositionAlong(convert(placed->getPositionAlong()));
        placed->setWall(this);
        insertByPosition(mOpenings, placed);
        if (isRailing() && placed->which() == kRailingOpeningType) {
            railingOpeningCame = true;
        }
    }
    other->mOpenings.clear();

    // A railing's own opening spans it: when the other railing brought
    // none, the one at the joined end grows over the other's length, once.
    if (isRailing() && !railingOpeningCame) {
        opening* spanning = nullptr;
        double best = c == 1 ? -32766.0 : 32766.0;
        for (lobject* object : mOpenings) {
            auto* placed = dynamic_cast<opening*>(object);
            if (placed == nullptr || placed->which() != kRailingOpeningType) {
                continue;
            }
            const double p = placed->getPositionAlong();
            if (c == 1 ? p > best : p < best) {
                best = p;
                spanning = placed;
            }
        }
        if (spanning != nullptr) {
            spanning->setPositionAlong(spanning->getPositionAlong() + (c == 1 ? 0.5 : -0.5) * otherLength);
            spanning->setWidth(spanning->getWidth() + otherLength);
        }
    }

    for (lobject* object : other->mMounted) {
        remapMountedDistance(object, convert);
        if (auto* mounted = dynamic_cast<Electrical*>(object)) {
            mounted->setAttachedWall(this);
        }
        mMounted.push_back(object);
    }
    other->mMounted.clear();
    for (WallHeightSegment segment : other->mHeightSegments) {
        segment.setPosition(0, convert(segment.getPosition(0)));
        segment.setPosition(1, convert(segment.getPosition(1)));
        if (segment.getPosition(0) > segment.getPosition(1)) {
            const double p = segment.getPosition(0);
            const double h = segment.getHeight(0);
            segment.setPosition(0, segment.getPosition(1));
            segment.setHeight(0, segment.getHeight(1));
            segment.setPosition(1, p);
            segment.setHeight(1, h);
        }
        mHeightSegments.push_back(segment);
    }

    if (floor != nullptr) {
        moveWallFraming(*this, ownFramingAxis, *other, otherFramingAxis);
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (walls.getAt(i) == other) {
                walls.setAt(i, nullptr);
            }
        }
        floor->invalidateObject(this, 0, true);
        // No dimension or corner board may keep measuring to the wall that
        // goes.
        takeOverDimensions(other, nullptr);
        other->replaceInCorners(this);
    }
    delete other;
}

bool Wall::canMergeWith(const Wall* other, const Wall* reference, bool allowStraightMismatch) const
{
    if (other == nullptr || isNoMerge() || other->isNoMerge()) {
        return false;
    }
    const plan* floor = getFloor();
    if (floor != nullptr && floor->getDocument() != nullptr && floor->getGenInfo() != nullptr &&
        (getSideMaterial(1) != other->getSideMaterial(1) || getSideMaterial(2) != other->getSideMaterial(2))) {
        return false;
    }
    if (isInvisible() != other->isInvisible() || isAtticWall() != other->isAtticWall() ||
        isRailing() != other->isRailing() || getWallOption18() != other->getWallOption18()) {
        return false;
    }
    for (int i = 0; i < kMergeOptionCount; ++i) {
        if ((getMergeOption(i) != 0) != (other->getMergeOption(i) != 0)) {
            return false;
        }
    }
    if (reference != nullptr) {
        constexpr uint32_t kMergeStateBits = 0xE;
        if ((reference->getStateFlags() & kMergeStateBits) != (other->getStateFlags() & kMergeStateBits)) {
            return false;
        }
        if (reference->isRailing() == other->isRailing() &&
            reference->getEffectiveLayerId() != other->getEffectiveLayerId()) {
            return false;
        }
    }
    if (std::fabs(getThickness() / 2.0 - other->getThickness() / 2.0) >= 0.01) {
        return false;
    }
    if (getWallKind() != other->getWallKind() || getLowerWallTypeIndex() != other->getLowerWallTypeIndex() ||
        getThirdWallTypeIndex() != other->getThirdWallTypeIndex()) {
        return false;
    }
    // The other's line must continue this one's: parallel, and through it.
    constexpr double kLineTolerance = 0.0001;
    const Vector2 mine = getReferenceLine().getDirection(STARTV);
    const Vector2 theirs = other->getReferenceLine().getDirection(STARTV);
    const bool continues = mine.isParallelTo(theirs, kLineTolerance) &&
                           std::fabs(getSignedDistance(other->getEndPoint(STARTV))) < kLineTolerance &&
                           std::fabs(getSignedDistance(other->getEndPoint(ENDV))) < kLineTolerance;
    if (!continues && other->getLowerWallTypeIndex() == 0 && !allowStraightMismatch) {
        return false;
    }
    if (other->isRailing()) {
        constexpr uint32_t kRailingFlagBits = 0x3FFFFFFF;
        const int32_t referenceBaluster = reference != nullptr ? reference->getBalusterSymbolNumber() : -1;
        if ((other->getRailingFlags() & kRailingFlagBits) != (getRailingFlags() & kRailingFlagBits) ||
            other->getRailingHeight() != getRailingHeight() ||
            other->getBalusterSymbolNumber() != referenceBaluster) {
            return false;
        }
    }
    return true;
}
