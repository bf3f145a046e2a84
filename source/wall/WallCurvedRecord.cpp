// The curved wall of old files: a wall record followed by the arc of its
// reference line, checked against the wall's end points and turned into an
// ordinary curved wall.
#include <algorithm>
#include <cmath>

#include "cad/ArcGeometry.h"
#include "cad/cirArc.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "wall/Wall.h"

namespace {

// The source these records' messages name.
constexpr const char* kCurvedRecordSource = "cirwall";

constexpr long long kCurvedAnglesRepaired = 272002324;
constexpr long long kCurvedCentreTooFar = 272002323;
constexpr long long kCurvedChordTooLong = 272002322;

// Angles further apart than this disagree; a difference this close to a
// half turn is the old writer's habit of naming the other side's angle.
constexpr double kAngleSlack = 0.1;
// A point this close to the centre in both coordinates has no angle.
constexpr double kCentreSlack = 0.00001;
// The points of the old layouts, kept in the record and no longer used.
constexpr int32_t kOldPointCount = 16;
constexpr size_t kPointBytes = 16;

void skipPointList(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A curved wall record holds a negative point count.");
    }
    stream.checkCount(count, kPointBytes);
    stream.skip(static_cast<size_t>(count) * kPointBytes);
}

// Whether no straight wall of the floor starts within reach of the point.
bool noStraightWallStartsNear(plan& floor, const Location2& point, double reach)
{
    auto& walls = floor.getWalls();
    for (int32_t slot = 0; slot < walls.size(); ++slot) {
        const Wall* wall = walls.getAt(slot);
        if (wall != nullptr && !wall->isCurved() && wall->getReferenceLine().getStart().distanceTo(point) <= reach) {
            return false;
        }
    }
    return true;
}

} // namespace

baseIOStream& cirWall_v11::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // The wall record reads its reference line into an arc.
    setReferenceLine(cirArc());
    Wall::read(stream);
    const auto* readLine = dynamic_cast<const cirArc*>(&getRefLine());
    cirArc arc = readLine != nullptr ? *readLine : cirArc();
    const pvector chord = getReferenceLine();

    // The arc: before the option byte was stored with it, the wall's old
    // flag word carried it and the wall reader put it on the arc already.
    ArcGeometry geometry = arc.getArcGeometry();
    geometry.read(stream);
    if (v < kVersionArcNoPadPair) {
        stream.skip(2);
    }
    if (v < kVersionCurvedWallPointLists) {
        stream.checkCount(kOldPointCount, kPointBytes);
        stream.skip(kOldPointCount * kPointBytes);
    } else if (v < kVersionCurvedWallNoPointLists) {
        skipPointList(stream);
        skipPointList(stream);
    }

    // The angles the wall's ends stand at; the stored ones give way to them.
    double angles[2] = {0.0, 0.0};
    const Location2 ends[2] = {chord.getEndPoint(STARTV), chord.getEndPoint(ENDV)};
    auto atCentre = [&](const Location2& p) {
        return std::fabs(p.x - geometry.center.x) < kCentreSlack && std::fabs(p.y - geometry.center.y) < kCentreSlack;
    };
    if (!atCentre(ends[0]) && !atCentre(ends[1])) {
        for (int i = 0; i < 2; ++i) {
            angles[i] = std::atan2(ends[i].y - geometry.center.y, ends[i].x - geometry.center.x);
        }
        const int d = geometry.direction == 1 ? 1 : 0;
        if (angles[1 - d] > angles[d]) {
            angles[d] += 2.0 * Vector2::kPi;
        }
    }
    bool disagrees = false;
    for (int i = 0; i < 2; ++i) {
        const double difference = std::fabs(geometry.angle[i] - angles[i]);
        // A difference of a half turn is taken without a word.
        if (difference > kAngleSlack && std::fabs(difference - Vector2::kPi) > kAngleSlack) {
            disagrees = true;
        }
    }
    if (disagrees) {
        getMessagingSystem().report(kCurvedRecordSource, 100, kWarning, kCurvedAnglesRepaired);
    }
    geometry.angle[STARTV] = angles[0];
    geometry.angle[ENDV] = angles[1];
    arc.setArcGeometry(geometry);
    // The wall's ends stay where the wall record put them.
    arc.setPvector(chord);
    setReferenceLine(arc);

    // A record whose arc cannot be the wall's goes once the file is read.
    auto* floor = dynamic_cast<plan*>(getBasePlanPtr());
    auto discard = [&](int assertLine, int reportLine, long long code) {
        if (floor == nullptr) {
            getMessagingSystem().assertionFailed(kCurvedRecordSource, assertLine, -1, "getBasePlanPtrAs<plan>() != NULL");
            return;
        }
        floor->discardObject(this);
        getMessagingSystem().report(kCurvedRecordSource, reportLine, kWarning, code);
    };
    const double unitScale = gRoundUnitsPerInch;
    if (std::max(std::fabs(geometry.center.x), std::fabs(geometry.center.y)) > 100000.0 * unitScale) {
        if (floor == nullptr) {
            getMessagingSystem().assertionFailed(kCurvedRecordSource, 106, -1, "getBasePlanPtrAs<plan>() != NULL");
        } else if (noStraightWallStartsNear(*floor, geometry.center, 25000.0 * unitScale)) {
            discard(106, 116, kCurvedCentreTooFar);
        }
    } else if (chord.getLength() > 2.0 * geometry.radius + 0.0001) {
        discard(120, 122, kCurvedChordTooLong);
    }
    return stream;
}
