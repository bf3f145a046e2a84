// Breaking a wall in two and joining a wall that continues another into it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "dimensions/dimenLine.h"
#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/plan.h"
#include "openings/opening.h"
#include "wall/Wall.h"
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

} // namespace

std::unique_ptr<Wall> Wall::cloneSettings() const
{
    auto copy = std::make_unique<Wall>();
    copy->mSideMaterials = mSideMaterials;
    copy->mWallTypeIndex = mWallTypeIndex;
    copy->mLowerWallTypeIndex = mLowerWallTypeIndex;
    copy->mThirdWallTypeIndex = mThirdWallTypeIndex;
    copy->mFoundationWall = mFoundationWall;
    copy->mAtticWall = mAtticWall;
    copy->mThickness = mThickness;
    copy->mInvisible = mInvisible;
    copy->mBeam = mBeam;
    copy->mOptionFlags = mOptionFlags;
    copy->mFixUpOptions = mFixUpOptions;
    copy->mRailing = mRailing;
    copy->mNoRoomDefinition = mNoRoomDefinition;
    copy->mStateFlags = mStateFlags;
    copy->mSideQueryExclusions = mSideQueryExclusions;
    copy->mSurfaceOffsets = mSurfaceOffsets;
    copy->setLayerNumber(getLayerNumber());
    return copy;
}

int16_t Wall::getVertexEnd(const WallVertex* vertex) const
{
    if (vertex == nullptr || mVertices.empty()) {
        return -1;
    }
    if (mVertices.front() == vertex) {
        return 0;
    }
    return mVertices.back() == vertex ? 1 : -1;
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
}

void Wall::flip()
{
    const double length = getLength();
    mReferenceLine.reverse();
    std::reverse(mVertices.begin(), mVertices.end());
    for (lobject* object : mOpenings) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            placed->setPositionAlong(length - placed->getPositionAlong());
        }
    }
    std::reverse(mOpenings.begin(), mOpenings.end());
    for (WallHeightSegment& segment : mHeightSegments) {
        const double start = length - segment.getPosition(1);
        const double end = length - segment.getPosition(0);
        const double startHeight = segment.getHeight(1);
        segment.setHeight(1, segment.getHeight(0));
        segment.setHeight(0, startHeight);
        segment.setPosition(0, start);
        segment.setPosition(1, end);
    }
}

Wall* Wall::splitAtPoint(const Location2& point)
{
    plan* floor = mFloor;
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
        WallVertex* made = floor->makeWallVertex(getPointAlong(t));
        auto at = std::find_if(mVertices.begin(), mVertices.end(),
                               [&](const WallVertex* v) { return getDistanceAlong(v->getLocation()) > t; });
        splitIndex = static_cast<size_t>(at - mVertices.begin());
        mVertices.insert(at, made);
    }
    WallVertex* splitVertex = mVertices[splitIndex];
    const Location2 splitPoint = splitVertex->getLocation();
    const Location2 oldEnd = getEndPoint(ENDV);
    const Location2 start = getEndPoint(STARTV);

    Wall* fresh = cloneSettings().release();
    floor->getWalls().setAt(floor->getWalls().getFirstFree(), fresh);
    fresh->setFloor(floor);
    fresh->mVertices.assign(mVertices.begin() + static_cast<std::ptrdiff_t>(splitIndex), mVertices.end());
    mVertices.erase(mVertices.begin() + static_cast<std::ptrdiff_t>(splitIndex) + 1, mVertices.end());
    mReferenceLine.setEnds(start, splitPoint);
    fresh->mReferenceLine.setEnds(splitPoint, oldEnd);
    const double kept = getLength();

    // What lies beyond the split point goes with the new wall, measured from
    // its start; a height stretch across the point is cut there.
    for (auto it = mOpenings.begin(); it != mOpenings.end();) {
        auto* placed = dynamic_cast<opening*>(*it);
        if (placed != nullptr && placed->getPositionAlong() > kept) {
            placed->setPositionAlong(placed->getPositionAlong() - kept);
            placed->setWall(fresh);
            fresh->mOpenings.push_back(placed);
            it = mOpenings.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<WallHeightSegment> staying;
    for (WallHeightSegment segment : mHeightSegments) {
        const double a = segment.getPosition(0);
        const double b = segment.getPosition(1);
        if (b <= kept) {
            staying.push_back(segment);
            continue;
        }
        WallHeightSegment beyond = segment;
        if (a < kept) {
            const double f = b > a ? (kept - a) / (b - a) : 0.0;
            const double cut = segment.getHeight(0) + (segment.getHeight(1) - segment.getHeight(0)) * f;
            segment.setPosition(1, kept);
            segment.setHeight(1, cut);
            staying.push_back(segment);
            beyond.setPosition(0, kept);
            beyond.setHeight(0, cut);
        }
        beyond.setPosition(0, beyond.getPosition(0) - kept);
        beyond.setPosition(1, beyond.getPosition(1) - kept);
        fresh->mHeightSegments.push_back(beyond);
    }
    mHeightSegments = std::move(staying);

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
            const double along = getDistanceAlong(mark.point);
            if (std::fabs(getSignedDistance(mark.point)) < 0.0001) {
                if (along > kept) {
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
            } else if (kept < along) {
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
    int16_t c = getVertexEnd(sharedVertex);
    int16_t g = other != nullptr ? other->getVertexEnd(sharedVertex) : -1;
    VIX_ASSERT(c >= 0 && g >= 0 && other != this);
    if (c < 0 || g < 0 || other == this) {
        return;
    }
    if (c == g) {
        other->flip();
        g = static_cast<int16_t>(1 - g);
    }
    const double otherLength = other->getLength();
    const Location2 farEnd = other->getEndPoint(static_cast<int16_t>(1 - g));
    WallVertex* junction = mFloor != nullptr ? mFloor->makeWallVertex(sharedVertex->getLocation()) : sharedVertex;

    // The vertex list runs through the junction to the other wall's far end.
    std::vector<WallVertex*> joined;
    if (c == 1) {
        joined.assign(mVertices.begin(), mVertices.end() - 1);
        joined.push_back(junction);
        joined.insert(joined.end(), other->mVertices.begin() + 1, other->mVertices.end());
        mReferenceLine.setEnds(getEndPoint(STARTV), farEnd);
    } else {
        // This wall now starts at the far end: what it holds moves along.
        joined.assign(other->mVertices.begin(), other->mVertices.end() - 1);
        joined.push_back(junction);
        joined.insert(joined.end(), mVertices.begin() + 1, mVertices.end());
        mReferenceLine.setEnds(farEnd, getEndPoint(ENDV));
        shiftAttachedPositions(otherLength);
    }
    mVertices = std::move(joined);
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

    mMounted.insert(mMounted.end(), other->mMounted.begin(), other->mMounted.end());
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

    if (mFloor != nullptr) {
        SparsePtrArray<Wall*>& walls = mFloor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (walls.getAt(i) == other) {
                walls.setAt(i, nullptr);
            }
        }
        mFloor->invalidateObject(this, 0, true);
    }
    delete other;
}
