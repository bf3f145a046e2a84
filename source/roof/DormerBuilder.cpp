// The dormer builder: the order in which a dormer's parts are made, and
// what stops a build.
#include <cmath>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "roof/roofBaseline.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kNoHostOrTooFlat = 272003201;
constexpr int32_t kHostWallAtAnAngle = 272003202;
constexpr int32_t kWallStandsInTheWay = 272003204;
constexpr int32_t kBesideAnotherDormer = 272003208;
constexpr int32_t kStandsOffItsHost = 272003206;
constexpr int32_t kRoofMissesItsHost = 272003215;
// The room rules of the current plan files.
constexpr int32_t kRoomsVersion = 1537;
// The flattest host roof a dormer stands on: 1 in 12 (within rounding).
constexpr double kFlattestSlope = 1.0 / 12.0 - 1e-12;

// A build runs once at a time: a dormer updated while one is built waits.
int gDormerBuildNesting = 0;

struct DormerBuildNesting {
    DormerBuildNesting() { ++gDormerBuildNesting; }
    ~DormerBuildNesting() { --gDormerBuildNesting; }
    DormerBuildNesting(const DormerBuildNesting&) = delete;
    DormerBuildNesting& operator=(const DormerBuildNesting&) = delete;
};

int32_t stopBuild(dormerBox& dormer, const MessageKind& kind, int32_t code)
{
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kind, code);
    dormer.removeParts();
    return code;
}

} // namespace

int32_t dormerBox::buildDormer(plan& floor, const Location2& point)
{
    const int32_t code = buildDormerSteps(floor, point);
    // A build that stopped (or found no front to fit them to) leaves the
    // openings it took from the house wall standing there again.
    returnKeptOpenings();
    return code;
}

int32_t dormerBox::buildDormerSteps(plan& floor, const Location2& point)
{
    Document* document = floor.getDocument();
    if (document == nullptr) {
        return -1;
    }
    if (gDormerBuildNesting > 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
        return -1;
    }
    const DormerBuildNesting nesting;

    // The host roof plane under the point and its slope up the roof.
    constexpr int32_t kHostKinds = Document::kRoofPlanes | Document::kSearchDown | Document::kSurfaceLayer1 |
                                   Document::kNoDormerPlanes;
    double baseHeight = 0.0;
    Roof* host = document->findRoofPlane(point, nullptr, kHostKinds, baseHeight, nullptr, -10000.0);
    Vector2 up(0.0, 1.0, 1.0);
    double slope = 0.0;
    if (host != nullptr) {
        const Vector2 along = host->getBaseline().getPvector().getVector();
        up = Vector2(along.dy, -along.dx, 1.0);
        const Location2 probe(point.x + up.dx * 3.0 * gUnitsPerFoot, point.y + up.dy * 3.0 * gUnitsPerFoot);
        slope = host->getSignedSlopeTangent(probe, 1, true);
    }
    removeParts();
    if ((mRoofFlags & 0x10) != 0) {
        floor.rebuildRooms(0, kRoomsVersion);
    }
    if (host == nullptr || slope < kFlattestSlope) {
        return stopBuild(*this, kInformation, kNoHostOrTooFlat);
    }
    setAxis(pvector(point, Vector2(up.dx, up.dy, mWallHeight / slope)));

    // The wall the front stands at: its outer face takes the front.
    const double halfWall = getDormerWallThickness() / 2.0;
    const plan::WallFilter walls = plan::ExcludeInvisibleBeam();
    Wall* hostWall = floor.findNearestWall(point, walls, false);
    if (hostWall == nullptr) {
        hostWall = floor.findNearestWall(Location2(point.x + up.dx * halfWall, point.y + up.dy * halfWall), walls,
                                         false);
    }
    if (hostWall != nullptr && isBeyondWallFace(point, *hostWall, up)) {
        hostWall = nullptr;
    }
    if (hostWall != nullptr) {
        if (!hostWall->getUnitDirection().isPerpendicularTo(up, 0.0001)) {
            return stopBuild(*this, kWarning, kHostWallAtAnAngle);
        }
        const Vector2 right = hostWall->getRightNormal();
        const int16_t side = right.isSameDirection(up, 0.0001) ? 0 : 1;
        const double shift = hostWall->getLayerLineOffset(side, 100, 1) - hostWall->getSignedDistance(point);
        move(Location3(right.dx * shift, right.dy * shift, 0.0));
        baseHeight = host->getHeightAt(getAxis().getStart().x, getAxis().getStart().y, 1);
    }
    if (isNearOtherDormer()) {
        return stopBuild(*this, kWarning, kBesideAnotherDormer);
    }

    // The roof, run into the host; its planes are the dormer's.
    PlaneRecord planes;
    PlaneRecord upper;
    const bool missed = makeDormerRoofPlanes(*host, planes, upper);
    for (size_t i = 1; i < kPlaneCount; ++i) {
        if (planes.planes[i] != nullptr) {
            setDormPlane(planes.planes[i], static_cast<int32_t>(i));
        }
        if (upper.planes[i] != nullptr) {
            setDormPlaneE(upper.planes[i], static_cast<int32_t>(i));
        }
    }
    if (missed) {
        // The message is out already.
        removeParts();
        return kRoofMissesItsHost;
    }
    if (mRoofType != kEyebrow) {
        // The ridge (or the shed's top) meets the host at its end.
        Location2 hit = getAxis().getEndPoint(ENDV);
        const Roof* top = upper.planes[kMainPlane];
        if (top == nullptr) {
            top = planes.planes[mRoofType == kShed ? kEndPlane : kMainPlane];
        }
        if (top != nullptr) {
            if (top->numEdges() > 2) {
                hit = top->getLine(2).getPvector().getEndPoint(ENDV);
            }
        }
        makeDormerFootprint(*host, hostWall, 2.0 * halfWall, hit);
    }
    if (!checkCornersOnHost(*host)) {
        removeParts();
        return kStandsOffItsHost;
    }
    if (const int32_t code = buildWalls(hostWall); code != 0) {
        return stopBuild(*this, kWarning, code == kWallInTheWay ? kWallStandsInTheWay : code);
    }
    if (hostWall != nullptr) {
        fitFootprintToWall(2.0 * halfWall);
    }
    mLastPlacement = currentPlacement();
    floor.rebuildRooms(0, kRoomsVersion);
    if (findHostWall(nullptr, false) != nullptr) {
        applyDormerMaterials();
        fitOpenings();
    }
    document->invalidateRooms();
    document->invalidateFascia();
    return 0;
}
