// Walking a camera: one step forward or back keeps the eye at its height
// above the floor under it, turns along walls it runs into and aims through
// doors in them.
#include <cmath>
#include <optional>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "terrain/Terrain.h"
#include "view3d/camera.h"
#include "view3d/cameraWalk.h"
#include "wall/Wall.h"

namespace {

// Look-ahead distances of the walk (times the metric size factor): the
// distance within which a door ahead is aimed at, the distance at which a
// wall ahead turns the walker, side walls that count when choosing a side,
// the search along a wall for them, and the terrain look-ahead.
constexpr double kLookAhead = 72.0;
constexpr double kWallTurnDistance = 36.0;
constexpr double kSideWallReach = 96.0;
constexpr double kSideWallSearch = 240.0;
constexpr double kTerrainLookAhead = 192.0;
constexpr double kSlopeFactor = 0.75;
// More than 15 degrees away from running along the wall.
constexpr double kAcrossWall = 0.966;
constexpr double kLevelTilt = 0.001;
// The "none" distance of the side-wall search.
constexpr double kNoSideWall = 32766.0;
constexpr int16_t kDoorType = 9;

// Set while a stair slope tilted the walker; survives between steps and
// cameras.
bool gStairTilted = false;

double sizedLength(double length)
{
    return length * gRoundUnitsPerInch;
}

// Where the line from the point along the unit direction crosses the
// segment: the distance along the line, or nothing when it misses the
// segment or runs parallel to it.
std::optional<double> crossingAhead(const Location2& from, const Vector2& u, const pvector& segment)
{
    const Vector2 w = segment.getVector();
    const double len = w.length;
    const double det = u.dx * (-w.dy) - u.dy * (-w.dx);
    if (std::fabs(det) < 1e-12 || len <= 0.0) {
        return std::nullopt;
    }
    const double rx = segment.getStart().x - from.x;
    const double ry = segment.getStart().y - from.y;
    const double e = (rx * (-w.dy) - ry * (-w.dx)) / det;
    const double t = (u.dx * ry - u.dy * rx) / det;
    if (t < -0.01 || t > len + 0.01) {
        return std::nullopt;
    }
    return e;
}

bool isWalkedWall(const Wall& wall)
{
    return !wall.isCurved() && wall.getLength() > 0.0;
}

} // namespace

const lobject* findDoorInWall(Location2& doorPoint, const Wall* wall, const Location2& crossing)
{
    if (wall == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cwall != NULL");
        return nullptr;
    }
    const double along = wall->getDistanceAlong(crossing);
    for (const lobject* each : wall->getOpeningList()) {
        const auto* door = dynamic_cast<const opening*>(each);
        if (door == nullptr || door->which() != kDoorType) {
            continue;
        }
        const double centre = door->getPositionAlong();
        if (std::fabs(along - centre) <= door->getWidth() / 2.0) {
            doorPoint = wall->getPointAlong(centre);
            return door;
        }
    }
    return nullptr;
}

void resetStairTilt()
{
    gStairTilted = false;
}

const lobject* camera::stepOnStairsAndWalls(plan& floor, int32_t& status, double distance)
{
    status = 0;
    // Stairs are entered before walls are looked at; this floor holds none
    // that the walk can climb yet.
    if (!(distance > 0.0)) {
        return nullptr;
    }
    const Vector2 u(mDirection.dx, mDirection.dy, 1.0);
    const double lookAhead = sizedLength(kLookAhead);
    const lobject* door = nullptr;
    Location2 doorPoint;
    const Wall* blocking = nullptr;
    double blockingN = 0.0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr || !isWalkedWall(*wall)) {
            continue;
        }
        const std::optional<double> e = crossingAhead(mPosition, u, wall->getReferenceLine());
        if (!e || !(*e > 0.0)) {
            continue;
        }
        const Vector2 w = wall->getDirection();
        const Vector2 normal(w.dy, -w.dx, 1.0);
        double c = u.dot(normal);
        double n = u.cross(normal);
        if (c < 0.0) {
            c = -c;
            n = -n;
        }
        if (std::fabs(n) <= kAcrossWall && *e < lookAhead) {
            const Location2 crossing(mPosition.x + u.dx * *e, mPosition.y + u.dy * *e);
            door = findDoorInWall(doorPoint, wall, crossing);
        }
        if (door == nullptr && c * *e < sizedLength(kWallTurnDistance)) {
            blocking = wall;
            blockingN = n;
        }
    }
    if (door != nullptr) {
        const double focal = mDirection.length;
        mDirection = Vector2(mPosition, doorPoint);
        mDirection.length = focal;
        mWalkDirection = mDirection;
        status |= 1;
        return door;
    }
    if (blocking == nullptr) {
        return nullptr;
    }
    Vector2 w = blocking->getDirection();
    w.length = 1.0;
    if (std::fabs(blockingN) > 0.5) {
        // Running along the wall: turn with it, on the walking side.
        if (w.dot(u) < 0.0) {
            w.dx = -w.dx;
            w.dy = -w.dy;
        }
    } else {
        // Nearly head-on: the side with room to walk.
        double behind = kNoSideWall;
        double ahead = kNoSideWall;
        if (std::fabs(blockingN) <= kAcrossWall) {
            for (int32_t i = 0; i < walls.size(); ++i) {
                const Wall* wall = walls.getAt(i);
                if (wall == nullptr || wall == blocking || !isWalkedWall(*wall)) {
                    continue;
                }
                const std::optional<double> along = crossingAhead(mPosition, w, wall->getReferenceLine());
                if (!along || std::fabs(*along) > sizedLength(kSideWallSearch)) {
                    continue;
                }
                const Location2 crossing(mPosition.x + w.dx * *along, mPosition.y + w.dy * *along);
                Location2 ignored;
                if (findDoorInWall(ignored, wall, crossing) != nullptr) {
                    continue;
                }
                if (*along < 0.0) {
                    behind = std::min(behind, -*along);
                } else {
                    ahead = std::min(ahead, *along);
                }
            }
        }
        if (std::fabs(blockingN) > 0.01) {
            if (behind > sizedLength(kSideWallReach)) {
                behind = kNoSideWall;
            }
            if (ahead > sizedLength(kSideWallReach)) {
                ahead = kNoSideWall;
            }
        }
        bool k = blockingN <= 0.0;
        if (u.cross(w) < 0.0) {
            k = !k;
        }
        const bool hasBehind = behind < kNoSideWall;
        const bool hasAhead = ahead < kNoSideWall;
        const bool flip = hasBehind ? (hasAhead && ahead < behind) : (hasAhead || !k);
        if (flip) {
            w.dx = -w.dx;
            w.dy = -w.dy;
        }
        w = Vector2(w.dx + u.dx, w.dy + u.dy);
    }
    const double focal = mDirection.length;
    mDirection = Vector2(w.dx, w.dy, focal);
    mWalkDirection = mDirection;
    status |= 1;
    return nullptr;
}

void camera::walk(TovelView* view, double distance)
{
    const Vector2 u(mDirection.dx, mDirection.dy, 1.0);
    if (mKind == kFloorOverviewCamera || mKind == kFullOverviewCamera) {
        mPosition = Location2(mPosition.x + u.dx * distance, mPosition.y + u.dy * distance);
        return;
    }
    const Location2 p(mPosition.x + mWalkDirection.dx * distance, mPosition.y + mWalkDirection.dy * distance);
    Document* document = view != nullptr && view->getDocument() != nullptr ? view->getDocument() : mDocument;
    plan* floor = document != nullptr ? document->getFloorPlan(mFloorNumber) : nullptr;
    if (floor == nullptr) {
        mPosition = p;
        return;
    }
    const room* around = room::findAt(*floor, p);
    if (around != nullptr && around->getRoomType() == 0) {
        around = nullptr;
    }
    double h = around != nullptr ? around->getFloorElevation() : getRoomFloorLevel(nullptr, floor, true);
    mFloorElevation = h;
    mPosition = p;
    double slope = 0.0;
    const auto takeWalkDirection = [this] {
        mDirection = Vector2(mWalkDirection.dx, mWalkDirection.dy, mDirection.length);
    };
    if (around == nullptr) {
        // On the ground: the terrain under the eye and ahead of it.
        const TerrainSpace::Terrain* terrain = floor->getTerrain();
        const double ground = terrain != nullptr ? terrain->getHeightAt(p) : 0.0;
        const double reach = sizedLength(kTerrainLookAhead);
        const Location2 ahead(p.x + mWalkDirection.dx * reach, p.y + mWalkDirection.dy * reach);
        const double groundAhead = terrain != nullptr ? terrain->getHeightAt(ahead) : 0.0;
        h = ground + mFloorElevation;
        slope = (groundAhead + mFloorElevation - h) / reach * kSlopeFactor;
        mEyeElevation = getHeightAboveFloor() + h;
        takeWalkDirection();
    } else {
        mEyeElevation = getHeightAboveFloor() + h;
        int32_t status = 0;
        stepOnStairsAndWalls(*floor, status, distance);
        if ((status & 1) == 0) {
            takeWalkDirection();
        }
    }
    mWalkStair = nullptr;
    if ((mRefreshFlags & kKeepTiltWhileWalking) != 0) {
        return;
    }
    if (gStairTilted && std::fabs(slope) < kLevelTilt) {
        mTilt = 0.0;
        gStairTilted = false;
        setUsesDefault(kDefaultTilt, false);
    } else if (std::fabs(getTilt()) < kLevelTilt && std::fabs(slope) >= kLevelTilt) {
        gStairTilted = true;
        mTilt = -std::atan(slope);
        setUsesDefault(kDefaultTilt, false);
    }
}
