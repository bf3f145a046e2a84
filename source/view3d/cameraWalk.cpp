// Walking a camera: one step forward or back keeps the eye at its height
// above the floor under it, turns along walls it runs into and aims through
// doors in them.
#include <cmath>
#include <optional>
#include <vector>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "cad/picture.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stairWalking.h"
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
// The rise that moves the walker to the next floor, and the room type of
// rooms open to the floor below.
constexpr double kFloorChangeRise = 50.0;
constexpr int16_t kOpenBelowRoom = 7;
// How far along a stair of the floor below the opening above it is looked for.
constexpr double kStairOpeningProbe = 6.0;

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

// The walker on a landing turns round it: the pivot is where the lines of
// the landing's first two edges that lead on to a stair meet (the middle of
// the first when they run nearly parallel); the eye goes onto the ray from
// the pivot through the point, at the mean distance of the pivot from those
// edges' middles, and looks across that ray the way it was turning. A
// landing without two such edges is walked across straight.
void turnRoundLanding(const landing& platform, const Location2& point, camera& line)
{
    std::vector<pvector> edges;
    for (int32_t i = 0; i < platform.numEdges() && edges.size() < 2; ++i) {
        const landEdge* record = platform.getEdgeRecord(i);
        if (record == nullptr || record->sectionIndex < 0) {
            continue;
        }
        edges.push_back(platform.getLine(i).getBox());
    }
    const Location2 was = line.getPosition();
    const Vector2 heading = line.getDirection();
    if (edges.size() < 2) {
        line.setPosition(point);
        return;
    }
    const auto middle = [](const pvector& edge) { return edge.getMidPoint(); };
    const Vector2 a = edges[0].getVector();
    const Vector2 b = edges[1].getVector();
    Location2 pivot = middle(edges[0]);
    if (std::fabs(a.dx * b.dy - a.dy * b.dx) > 0.2) {
        bool parallel = false;
        const Location2 crossing = edges[0].intersect(edges[1], parallel, 0.01);
        if (!parallel) {
            pivot = crossing;
        }
    }
    const Location2 m0 = middle(edges[0]);
    const Location2 m1 = middle(edges[1]);
    const double radius = (std::hypot(m0.x - pivot.x, m0.y - pivot.y) + std::hypot(m1.x - pivot.x, m1.y - pivot.y)) / 2.0;
    const double rx = point.x - pivot.x;
    const double ry = point.y - pivot.y;
    const double out = std::hypot(rx, ry);
    if (!(out > 0.0)) {
        line.setPosition(point);
        return;
    }
    line.setPosition(Location2(pivot.x + rx / out * radius, pivot.y + ry / out * radius));
    // Which side of the walker the pivot lay on decides the way round.
    const double side = heading.dx * (pivot.y - was.y) - heading.dy * (pivot.x - was.x);
    if (side == 0.0) {
        return;
    }
    const double sign = side > 0.0 ? 1.0 : -1.0;
    line.setDirection(Vector2(-ry / out * sign, rx / out * sign, std::fabs(heading.length)));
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

const lobject* findStairHeightAt(const plan* floor, const Location2& point, int& status, double& height, camera* line)
{
    status = -1;
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return nullptr;
    }
    const lobject* found = findStairAt(*floor, point);
    if (found == nullptr) {
        return nullptr;
    }
    status = 0;
    if (const auto* platform = dynamic_cast<const landing*>(found)) {
        height = platform->getHeight() * gFineIncrement;
        if (line != nullptr) {
            turnRoundLanding(*platform, point, *line);
        }
        return found;
    }
    const auto* section = dynamic_cast<const stairSection*>(found);
    if (section == nullptr) {
        return found;
    }
    const double length = section->getRunLength();
    const double along = section->getDistanceAlong(point);
    height = length > 0.0 ? (along + section->getStartDistance()) * (section->getRise() * gFineIncrement / length) +
                                section->getBottomHeight() * gFineIncrement
                          : section->getBottomHeight() * gFineIncrement;
    if (line != nullptr) {
        // Onto the walking line, looking along the stair the way it went.
        Vector2 along3 = section->getDirectionAt(std::min(along, std::max(length - 1e-9, 0.0)));
        const Vector2& was = line->getDirection();
        if (along3.dx * was.dx + along3.dy * was.dy < 0.0) {
            along3 = Vector2(-along3.dx, -along3.dy, 1.0);
        }
        line->setPosition(section->getPointAt(along));
        line->setDirection(Vector2(along3.dx, along3.dy, std::fabs(was.length)));
    }
    return found;
}

const stairSection* findStairBelow(const plan* floor, const camera& line, bool fromBelow, double& distance)
{
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pln != NULL");
        return nullptr;
    }
    const Vector2 u(line.getDirection().dx, line.getDirection().dy, 1.0);
    const Location2 eye = line.getPosition();
    const double reach = sizedLength(kLookAhead);
    const stairSection* chosen = nullptr;
    const SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* section = dynamic_cast<const stairSection*>(objects.getAt(i));
        if (section == nullptr || !(section->getRunLength() > 0.0)) {
            continue;
        }
        const pvector entry = section->getEntryLine(fromBelow);
        const Vector2 w = entry.getVector();
        const double det = u.dx * (-w.dy) - u.dy * (-w.dx);
        if (std::fabs(det) < 0.01 || !(entry.getLength() > 0.0)) {
            continue;
        }
        const double rx = entry.getStart().x - eye.x;
        const double ry = entry.getStart().y - eye.y;
        const double ahead = (rx * (-w.dy) - ry * (-w.dx)) / det;
        const double across = (u.dx * ry - u.dy * rx) / det;
        // The way in: up the stair from its bottom, down it from its top.
        Vector2 in = section->getDirectionAt(fromBelow ? std::max(section->getRunLength() - 1e-9, 0.0) : 0.0);
        if (fromBelow) {
            in = Vector2(-in.dx, -in.dy, 1.0);
        }
        if (across > -1.0 && across < entry.getLength() + 1.0 && ahead >= 0.0 && ahead <= reach &&
            in.dx * u.dx + in.dy * u.dy > 0.0) {
            chosen = section;
            distance = ahead;
        }
    }
    return chosen;
}

void resetStairTilt()
{
    gStairTilted = false;
}

const lobject* camera::stepOnStairsAndWalls(plan& floor, int32_t& status, double distance)
{
    status = 0;
    if (!(distance > 0.0)) {
        return nullptr;
    }
    // Stairs are entered before walls are looked at: a stair entry ahead
    // draws the walker to it and turns the eye up its walking line.
    double entryAhead = 0.0;
    const stairSection* stair = findStairBelow(&floor, *this, false, entryAhead);
    // A stair of the floor below is entered at its top where it leads down
    // through an opening of this floor: its point 6 along lies in an "Open
    // Below" room here. The nearer entry wins, this floor's when equal.
    bool fromFloorBelow = false;
    Document* document = floor.getDocument();
    // The floor's place in its document (the plan's own number is not kept
    // by every way a floor joins a document).
    int32_t floorNumber = -1;
    for (int32_t i = 0; document != nullptr && i < document->getFloorCount(); ++i) {
        if (document->getFloorPlan(i) == &floor) {
            floorNumber = i;
            break;
        }
    }
    plan* below = floorNumber > 1 ? document->getFloorPlan(floorNumber - 1) : nullptr;
    if (below != nullptr) {
        double belowAhead = 0.0;
        const stairSection* down = findStairBelow(below, *this, true, belowAhead);
        if (down != nullptr && (stair == nullptr || belowAhead < entryAhead)) {
            const room* over = room::findAt(floor, down->getPointAt(kStairOpeningProbe));
            if (over != nullptr && over->getRoomType() == kOpenBelowRoom) {
                stair = down;
                entryAhead = belowAhead;
                fromFloorBelow = true;
            }
        }
    }
    if (stair != nullptr) {
        const Location2 entry = stair->getEntryPoint(fromFloorBelow);
        if (std::hypot(entry.x - mPosition.x, entry.y - mPosition.y) > 0.1) {
            mWalkDirection = Vector2(entry.x - mPosition.x, entry.y - mPosition.y);
            const double reach = sizedLength(kLookAhead);
            const Location2 ahead(mPosition.x + mDirection.dx * reach, mPosition.y + mDirection.dy * reach);
            const Location2 target = stair->getPointAt(stair->getDistanceAlong(ahead));
            if (std::hypot(target.x - mPosition.x, target.y - mPosition.y) > 0.0) {
                const double focal = mDirection.length;
                mDirection = Vector2(target.x - mPosition.x, target.y - mPosition.y, focal);
            }
        }
        status |= fromFloorBelow ? 3 : 1;
        return stair;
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
    int32_t floorIndex = mFloorNumber;
    plan* floor = document != nullptr ? document->getFloorPlan(floorIndex) : nullptr;
    if (floor == nullptr) {
        mPosition = p;
        return;
    }
    const auto takeWalkDirection = [this] {
        mDirection = Vector2(mWalkDirection.dx, mWalkDirection.dy, mDirection.length);
    };
    double slope = 0.0;
    double h = 0.0;
    const stairSection* under = nullptr;
    // A floor change starts the search again on the new floor; a floor is
    // left at most once each way.
    for (int pass = 0; pass < 3; ++pass) {
        const room* around = room::findAt(*floor, p);
        if (around != nullptr && around->getRoomType() == 0) {
            around = nullptr;
        }
        h = around != nullptr ? around->getFloorElevation() : getRoomFloorLevel(nullptr, floor, true);
        mFloorElevation = h;
        under = nullptr;

        // The stair or landing under the target point.
        const Location2 savedPosition = mPosition;
        const Vector2 savedDirection = mDirection;
        int status = -1;
        double stairHeight = 0.0;
        const lobject* found = findStairHeightAt(floor, p, status, stairHeight, this);
        const auto* section = dynamic_cast<const stairSection*>(found);
        if (found == nullptr) {
            mPosition = p;
        } else if (mWalkStair == nullptr && section != nullptr &&
                   section->getDistanceAlong(p) > section->getRunLength() / 2.0) {
            // Met from its top end: walked past as if it were not there.
            mPosition = p;
            mDirection = savedDirection;
            found = nullptr;
            section = nullptr;
            (void)savedPosition;
        } else {
            h = stairHeight;
            mWalkDirection = mDirection;
        }
        if (found == nullptr && around != nullptr && around->getRoomType() == kOpenBelowRoom && floorIndex > 0) {
            // Stepping onto a stair of the floor below from above.
            plan* below = document->getFloorPlan(floorIndex - 1);
            double belowHeight = 0.0;
            int belowStatus = -1;
            const auto* belowStair =
                dynamic_cast<const stairSection*>(below != nullptr ? findStairAt(*below, p) : nullptr);
            if (belowStair != nullptr && belowStair->getDistanceAlong(p) > belowStair->getRunLength() / 2.0 &&
                findStairHeightAt(below, p, belowStatus, belowHeight, nullptr) != nullptr) {
                --floorIndex;
                mWalkStairElevation = belowHeight;
                mWalkStair = belowStair;
                floor = below;
                continue;
            }
        }
        mEyeElevation = getHeightAboveFloor() + h;
        if (found != nullptr) {
            if (section != nullptr) {
                // Up or down the stair, by the rise of what is left of it
                // ahead, up to 72.
                under = section;
                const double length = section->getRunLength();
                const double g = section->getDistanceAlong(p);
                const Vector2 along = section->getDirectionAt(std::min(g, std::max(length - 1e-9, 0.0)));
                const double sign = along.dx * mWalkDirection.dx + along.dy * mWalkDirection.dy >= 0.0 ? 1.0 : -1.0;
                const double left = sign > 0.0 ? length - g : g;
                const double reach = sizedLength(kLookAhead);
                slope = length > 0.0 ? section->getRise() * gFineIncrement / length * sign *
                                           (std::min(reach, left) / reach) * kSlopeFactor
                                     : 0.0;
            }
            break;
        }
        if (around == nullptr) {
            // On the ground: the terrain under the eye and ahead of it.
            const double ground = floor->getTerrainElevation(p);
            const double reach = sizedLength(kTerrainLookAhead);
            const Location2 ahead(p.x + mWalkDirection.dx * reach, p.y + mWalkDirection.dy * reach);
            const double groundAhead = floor->getTerrainElevation(ahead);
            h = ground + mFloorElevation;
            slope = (groundAhead + mFloorElevation - h) / reach * kSlopeFactor;
            mEyeElevation = getHeightAboveFloor() + h;
            takeWalkDirection();
            break;
        }
        // Off the top of a stair that climbed far enough: the floor above.
        if (const auto* walked = dynamic_cast<const stairSection*>(mWalkStair)) {
            const SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
            bool listed = false;
            for (int32_t i = 0; i < objects.size() && !listed; ++i) {
                listed = objects.getAt(i) == walked;
            }
            const Vector2 along = walked->getDirectionAt(0.0);
            const bool goingUp = along.dx * mWalkDirection.dx + along.dy * mWalkDirection.dy >= 0.0;
            const Location2 farEnd = walked->getEntryPoint(goingUp);
            plan* above = document->getFloorPlan(floorIndex + 1);
            if (listed && above != nullptr &&
                std::hypot(p.x - farEnd.x, p.y - farEnd.y) <= 1.5 * getMoveDistance() &&
                std::fabs(mWalkStairElevation - mFloorElevation) > kFloorChangeRise) {
                ++floorIndex;
                floor = above;
                mWalkStair = nullptr;
                continue;
            }
        }
        int32_t status2 = 0;
        const lobject* ahead = stepOnStairsAndWalls(*floor, status2, distance);
        const auto* aheadStair = dynamic_cast<const stairSection*>(ahead);
        if (aheadStair != nullptr) {
            const double reach = sizedLength(kLookAhead);
            const Location2 further(mPosition.x + mDirection.dx * reach, mPosition.y + mDirection.dy * reach);
            int furtherStatus = -1;
            double furtherHeight = 0.0;
            // A stair entered from above belongs to the floor below.
            const plan* stairFloor = (status2 & 2) != 0 ? document->getFloorPlan(floorIndex - 1) : floor;
            if (stairFloor != nullptr &&
                findStairHeightAt(stairFloor, further, furtherStatus, furtherHeight, nullptr) == aheadStair) {
                slope = (furtherHeight - h) / reach * kSlopeFactor;
            }
        } else if ((status2 & 1) == 0) {
            takeWalkDirection();
        }
        break;
    }
    if (floorIndex != mFloorNumber) {
        mFloorNumber = static_cast<int16_t>(floorIndex);
    }
    mWalkStair = under;
    if (under != nullptr) {
        mWalkStairElevation = h;
    }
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
