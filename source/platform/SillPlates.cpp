// Treated sill plates: before the platforms of a floor are framed, every
// solid foundation wall of the floor that carries a framed wall gets sill
// plates along its top, broken at the openings and joined at the corners,
// sized by the document's foundation settings.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "platform/frameBox.h"
#include "wall/IntervalList.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/foundation.h"

namespace {

using Kind = frameBox::Kind;

constexpr double kSillPi = 3.14159265358979323846;
// Curved walls are followed by chords of at most this angle.
constexpr double kChordDegrees = 15.0;
// A platform opening with this flag leaves the sill plate whole.
constexpr uint8_t kOpeningKeepsSill = 0x20;
constexpr double kIntervalTolerance = 0.001;

// The part of a foundation wall that carries what is on it, and the part of
// the wall on top that stands on it (its lower part, else its main part).
constexpr int kMainPart = 1;
constexpr int kLowerPart = 2;

// A wall part whose framing material is not framing lumber is built solid.
// Answers false when the wall has no framing material.
bool hasSolidFraming(const Wall& wall, int part, bool& known)
{
    const matDesc* material = wall.getMainLayerMaterial(part);
    known = material != nullptr;
    return known && material->getMaterialType() != matDesc::kTypeFraming;
}

// The signed distance of the point from the wall's line, positive on its
// right (across the arc of a curved wall).
double signedOffset(const Wall& wall, const Location2& point)
{
    const Location2 on = wall.getPointAlong(wall.getDistanceAlong(point));
    const Vector2 right = wall.getRightNormalAt(on);
    return (point.x - on.x) * right.dx + (point.y - on.y) * right.dy;
}

// The point at the distance along the wall (round the arc of a curved
// wall), moved sideways to its right by the offset.
Location2 offsetPointAlong(const Wall& wall, double along, double offset)
{
    if (wall.isCurved() && wall.getArcRadius() > 0.0) {
        const cirArc& arc = wall.getArc();
        const Location2& centre = arc.getCenter();
        const Location2 start = wall.getEndPoint(0);
        const double sense = arc.isClockwise() ? -1.0 : 1.0;
        // Distances along the wall are shares of its whole sweep.
        const double share = wall.getLength() > 0.0 ? along / wall.getLength() : 0.0;
        const double angle =
            std::atan2(start.y - centre.y, start.x - centre.x) + sense * std::fabs(arc.getSweep()) * share;
        const Vector2 tangent(-sense * std::sin(angle), sense * std::cos(angle), 1.0);
        const double reach = arc.getRadius();
        return Location2(centre.x + reach * std::cos(angle) + tangent.dy * offset,
                         centre.y + reach * std::sin(angle) - tangent.dx * offset);
    }
    const Location2 on = wall.getPointAlong(along);
    const Vector2 right = wall.getRightNormalAt(on);
    return Location2(on.x + right.dx * offset, on.y + right.dy * offset);
}

void takeOpenings(const Wall& from, const Wall& foundationWall, IntervalList& free)
{
    for (lobject* object : from.getOpeningList()) {
        const auto* placed = dynamic_cast<const opening*>(object);
        if (placed == nullptr) {
            continue;
        }
        if (const auto* platformOpening = dynamic_cast<const platOpen*>(placed)) {
            if ((platformOpening->getFlagByte(0) & kOpeningKeepsSill) != 0) {
                continue;
            }
        }
        // The room the framing leaves beside each jamb is the opening's
        // margin; half of it falls on each side.
        const double margin = placed->getFramingSetting(opening::kSideAllowanceSetting) * gFineIncrement;
        const double centre = foundationWall.getDistanceAlong(from.getPointAlong(placed->getPositionAlong()));
        const double half = placed->getWidth() / 2.0 + margin / 2.0;
        free.addTaken(centre - half, centre + half);
    }
}

// Where the sill runs across the foundation wall: under the middle of the
// wall on top's main layer where it stands on the foundation wall, or
// against the foundation wall's first face; kept inside its main layer.
double sillOffset(const Wall& wall, const Wall* top, const Wall* continuation, double sillWidth)
{
    const double inch = gRoundUnitsPerInch;
    double offset = 0.0;
    if (top != nullptr) {
        const double a = std::clamp(wall.getDistanceAlong(top->getEndPoint(0)), 0.0, wall.getLength());
        const double b = std::clamp(wall.getDistanceAlong(top->getEndPoint(1)), 0.0, wall.getLength());
        const Location2 under = wall.getPointAlong((a + b) / 2.0);
        const double along = top->getDistanceAlong(under);
        offset = signedOffset(wall, offsetPointAlong(*top, along, top->getMainLayerCenterOffset(kLowerPart)));
        if (continuation != nullptr) {
            const double there = continuation->getDistanceAlong(under);
            const double other = signedOffset(
                wall, offsetPointAlong(*continuation, there, continuation->getMainLayerCenterOffset(kLowerPart)));
            offset = (offset + other) / 2.0;
        }
    }
    const double face0 = wall.getLayerLineOffset(0, 0, kMainPart);
    const double face1 = wall.getLayerLineOffset(1, 0, kMainPart);
    if (top == nullptr) {
        offset = face0 + (face1 >= face0 ? 1.0 : -1.0) * sillWidth / 2.0;
    }
    const double low = std::min(face0, face1);
    const double high = std::max(face0, face1);
    if (continuation != nullptr && high - low > inch + sillWidth) {
        // Two walls meeting over a thick foundation share a sill laid to the
        // whole inch.
        offset = std::round(offset / inch) * inch;
    }
    if (high - low >= sillWidth) {
        offset = std::clamp(offset, low + sillWidth / 2.0, high - sillWidth / 2.0);
    }
    return offset;
}

// Whether the height segment describes the top of the wall's own layers.
bool segmentFitsWallType(const WallHeightSegment& segment, const Wall& wall)
{
    const int32_t count = wall.getLayerCount(kMainPart);
    return segment.getFirstLayer() <= count && segment.getLastLayer() >= 0;
}

frameBox* addSillPlate(picture& where, double width, double thickness, double bottom, const pvector& segment,
                       std::vector<frameBox*>& out)
{
    frameBox* member = createFramingMember(segment, width, where);
    member->setDepth(thickness);
    member->setEndHeights(bottom + thickness, bottom + thickness);
    member->setKind(Kind::isFloor, true);
    member->setKind(Kind::isSillPlate, true);
    out.push_back(member);
    return member;
}

// Lays the sill plate of one free stretch [from, to] along the wall, offset
// sideways from its line: one member along a straight wall, chords of at most
// 15 degrees along a curved one.
void buildSillPlateRun(double offset, double width, double thickness, double bottom, std::vector<frameBox*>& out,
                       double from, double to, const Wall& wall, picture& where)
{
    const double inch = gRoundUnitsPerInch;
    if (to <= from) {
        return;
    }
    if (!wall.isCurved()) {
        // Ends close to the wall's ends are laid level with them.
        if (from < inch) {
            from = 0.0;
        }
        if (wall.getLength() - to < inch) {
            to = wall.getLength();
        }
        addSillPlate(where, width, thickness, bottom,
                     pvector(offsetPointAlong(wall, from, offset), offsetPointAlong(wall, to, offset)), out);
        return;
    }
    if (wall.getArcRadius() <= 0.0 || wall.getLength() <= 0.0) {
        return;
    }
    const double degrees = std::fabs(wall.getArc().getSweep()) * (to - from) / wall.getLength() * 180.0 / kSillPi;
    const int32_t chords = std::max(1, int32_t(std::ceil(degrees / kChordDegrees - 1e-9)));
    const double step = (to - from) / chords;
    for (int32_t i = 0; i < chords; ++i) {
        const pvector chord(offsetPointAlong(wall, from + step * i, offset),
                            offsetPointAlong(wall, from + step * (i + 1), offset));
        if (chord.getLength() > 0.6 * width) {
            addSillPlate(where, width, thickness, bottom, chord, out);
        }
    }
}

// Sill plates that meet at a corner: an end that reaches into the other
// plate stops at its face; the other plate runs on through the corner.
void joinSillCorners(std::vector<frameBox*>& plates, double sillWidth)
{
    const double inch = gRoundUnitsPerInch;
    std::vector<std::array<bool, 2>> joined(plates.size(), {false, false});
    for (size_t i = 0; i < plates.size(); ++i) {
        for (size_t j = 0; j < plates.size(); ++j) {
            frameBox& a = *plates[i];
            frameBox& b = *plates[j];
            if (i == j || std::fabs(a.getEndHeight(0) - b.getEndHeight(0)) > inch) {
                continue;
            }
            const Vector2 da = a.getAxis().getDirection(STARTV);
            const Vector2 db = b.getAxis().getDirection(STARTV);
            if (std::fabs(da.dot(db)) > 0.2) {
                continue;
            }
            const double reach = std::min(std::max(a.getWidth(), b.getWidth()) / 2.0, 0.6 * sillWidth);
            for (int16_t end = 0; end < 2; ++end) {
                if (joined[i][size_t(end)]) {
                    continue;
                }
                const Location2 point = a.getAxis().getEndPoint(end == 0 ? STARTV : ENDV);
                const pvector& line = b.getAxis();
                // Within reach of the other's line, across it or just past
                // its end.
                const Location2 foot = line.projectPoint(point);
                const double along = line.distanceAlong(STARTV, point);
                if (std::hypot(point.x - foot.x, point.y - foot.y) > reach || along < -reach ||
                    along > line.getLength() + reach) {
                    continue;
                }
                if (!a.moveEndToLine(end == 0 ? STARTV : ENDV, b)) {
                    a.setEndCutToSegment(end, 5, line);
                }
                joined[i][size_t(end)] = true;
                // The plate it stopped against keeps its end at the corner.
                const Location2& s = line.getStart();
                const Location2 e = line.getEndPoint(ENDV);
                const bool nearStart = std::hypot(s.x - foot.x, s.y - foot.y) <= std::hypot(e.x - foot.x, e.y - foot.y);
                joined[j][nearStart ? 0 : 1] = true;
            }
        }
    }
}

// The automatic sill plates of the plan, which a new laying replaces.
void deleteAutomaticSillPlates(picture& objects)
{
    SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member != nullptr && member->which() == 68 && member->getKind(Kind::isSillPlate) &&
            !member->getKind(Kind::keepOnRebuild)) {
            objects.deleteObjectAt(i);
        }
    }
}

} // namespace

void plan::buildSillPlates()
{
    const foundation* settings = findDefaultFoundation(this);
    if (settings == nullptr) {
        return;
    }
    // The foundation keeps the plate's thickness (which the wall heights
    // allow for) and its width in stored steps.
    const double thickness = settings->getSillAllowance() * gFineIncrement;
    const double width = settings->getReservedLength() * gFineIncrement;
    if (thickness <= 0.0 || width <= 0.0) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    picture& objects = getPicture();
    deleteAutomaticSillPlates(objects);
    std::vector<frameBox*> plates;
    SparsePtrArray<Wall*>& walls = getWalls();
    for (int32_t w = 0; w < walls.size(); ++w) {
        Wall* wall = walls.getAt(w);
        if (wall == nullptr || !wall->isFoundationWall() || wall->getLength() <= 0.0) {
            continue;
        }
        bool known = false;
        if (!hasSolidFraming(*wall, kMainPart, known) && known) {
            continue;
        }
        Wall* top = wall->findWallAboveOrBelowAtMiddle(1, std::max(5.0 * inch, 0.35 * wall->getThickness()));
        Wall* continuation = nullptr;
        if (top != nullptr) {
            if (hasSolidFraming(*top, kLowerPart, known)) {
                continue;
            }
            continuation = top->findContinuationAt(wall->getPointAlong(wall->getLength() / 2.0));
            if (continuation != nullptr && top->getJoinPrecedence(*continuation) == 1) {
                std::swap(top, continuation);
            }
        }
        IntervalList free(0.0, wall->getLength(), kIntervalTolerance);
        if (top != nullptr) {
            takeOpenings(*wall, *wall, free);
            takeOpenings(*top, *wall, free);
        }
        const double offset = sillOffset(*wall, top, continuation, width);
        for (const WallHeightSegment& segment : wall->getHeightSegments()) {
            if (segment.getKind() != WallHeightSegment::kTop || !segmentFitsWallType(segment, *wall)) {
                continue;
            }
            const double low = std::min(segment.getPosition(0), segment.getPosition(1));
            const double high = std::max(segment.getPosition(0), segment.getPosition(1));
            for (const IntervalList::Interval& range : free.getFree()) {
                buildSillPlateRun(offset, width, thickness, segment.getHeight(0), plates, std::max(range.low, low),
                                  std::min(range.high, high), *wall, objects);
            }
        }
    }
    joinSillCorners(plates, width);
}
