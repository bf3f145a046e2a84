// Platform openings: the gaps a wall or railing keeps open where a floor or
// deck meets it. A railing is covered with one opening per stretch of one
// bottom height, each sized from the wall's heights and the rooms and
// platforms beside it; the automatic ones are made again at every update.
#include "wall/WallPlatformOpenings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonMerge.h"
#include "cad/PolylineCrossings.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "openings/platOpen.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallStairOpenings.h"

namespace {

constexpr int16_t kPlatformOpeningRecord = 54;
// Openings of the layout's own making.
constexpr int16_t kLayoutOpeningKind = 4;
// An opening whose flag word has this bit takes no part in the layouts.
constexpr uint32_t kOutOfLayoutFlag = 0x20;
// At most this many openings of a wall take part in one layout.
constexpr size_t kMostLayoutOpenings = 24;
// The room type of the outside.
constexpr int16_t kOutsideRoom = 0;
// Room settings that keep a floor above from limiting an opening's top.
constexpr uint32_t kRoomKeepsOpeningTop = 0x6;

// The wall's platform openings in wall order whose flag byte is set (or,
// with byte -1, that are automatic) and that take part in layouts.
std::vector<platOpen*> layoutOpeningsOf(Wall& wall, int byte)
{
    std::vector<platOpen*> found;
    for (lobject* object : wall.getOpeningList()) {
        auto* gap = dynamic_cast<platOpen*>(object);
        if (gap == nullptr || gap->which() != kPlatformOpeningRecord ||
            (gap->getStateFlags() & kOutOfLayoutFlag) != 0) {
            continue;
        }
        const bool wanted = byte < 0 ? gap->isAutomatic() : gap->getFlagByte(byte) != 0;
        if (wanted && found.size() < kMostLayoutOpenings) {
            found.push_back(gap);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const platOpen* a, const platOpen* b) { return a->getPositionAlong() < b->getPositionAlong(); });
    return found;
}

// The wall's height of the kind at x along it from the segment covering x
// (the lower face where the two differ); false when none covers it.
bool coveringHeightAt(const Wall& wall, double x, int32_t kind, double& height, double& segmentEnd)
{
    int code = kHeightNone;
    int32_t index = -1;
    height = findSegmentHeight(wall.getHeightSegments(), x, kind, 5, 0.0, code, index);
    if (code == kHeightNone || index < 0) {
        return false;
    }
    const WallHeightSegment& s = wall.getHeightSegments()[size_t(index)];
    segmentEnd = s.getPosition(1);
    return s.getPosition(0) <= x && x <= s.getPosition(1);
}

// The four room height limits of an opening: floor, ceiling, its bottom and
// its top as heights.
struct OpeningLimits {
    double r[4] = {0.0, 0.0, 0.0, 0.0};
};

OpeningLimits limitsOf(const opening& hole)
{
    OpeningLimits limits;
    hole.getRoomHeightLimits(limits.r[0], limits.r[1], limits.r[2], limits.r[3]);
    return limits;
}

int32_t toIntegerUnits(double length)
{
    return static_cast<int32_t>(std::lround(length * gLengthSubdivisions));
}

// Whether the opening is one a platform edge leaves: marked as a floor's or
// another platform's, with no other mark and no rise. Openings a plan's
// file brings with other marks (no hole on a side, a stair's climb) are
// nothing a platform edge makes again, and stay.
bool isPlatformEdgeOpening(const platOpen& gap)
{
    const bool fromEdge =
        gap.getFlagByte(platOpen::kFlagFromRoofEdge) != 0 || gap.getFlagByte(platOpen::kFlagFromFloorEdge) != 0;
    return fromEdge && gap.getFlagByte(platOpen::kFlagSkipSide1) == 0 &&
           gap.getFlagByte(platOpen::kFlagSkipSide0) == 0 && gap.getFlagByte(platOpen::kFlagExtra) == 0 &&
           gap.getRise() == 0;
}

// Takes every platform opening the test picks off the wall and deletes it.
template <class Picks>
void deletePlatformOpeningsWhere(Wall& wall, Picks picks)
{
    std::vector<platOpen*> leaving;
    for (lobject* object : wall.getOpeningList()) {
        auto* gap = dynamic_cast<platOpen*>(object);
        if (gap != nullptr && picks(*gap)) {
            leaving.push_back(gap);
        }
    }
    for (platOpen* gap : leaving) {
        wall.detachOpening(gap);
        delete gap;
    }
}

// Moves an opening's ends to [left, right], keeping it in wall order.
void placeOpeningOver(Wall& wall, platOpen& gap, double left, double right)
{
    gap.setPositionAlong((left + right) / 2.0);
    gap.setWidth(right - left);
    gap.setPosition(wall.getPointAlong(gap.getPositionAlong()));
}

} // namespace

platOpen::platOpen(Document* document, double start, double end, int16_t kind, const Wall* wall)
    : TypedObject(document)
{
    setPositionAlong((start + end) / 2.0);
    setWidth(end - start);
    setKindValue(static_cast<uint8_t>(kind));
    if (wall != nullptr) {
        setPosition(wall->getPointAlong(getPositionAlong()));
    }
}

platForm* findFloorPlatformAcross(double position, double& start, double& end, const Wall& wall)
{
    plan* floor = wall.getFloor();
    if (floor == nullptr) {
        return nullptr;
    }
    platForm* under = findPlatformAt(floor, wall.getPointAlong(position), 2, false, false);
    if (under == nullptr) {
        return nullptr;
    }
    std::vector<mergePoint> hits;
    const int32_t count = intersectSegmentWithPolyLine(*under, wall.getReferenceLine(), hits, 64, 1000.0);
    std::vector<std::pair<double, const Line*>> along;
    for (int32_t i = 0; i < count && size_t(i) < hits.size(); ++i) {
        const mergePoint& hit = hits[size_t(i)];
        const Line* edge = hit.plin[1] != nullptr ? hit.plin[1] : hit.plin[0];
        along.emplace_back(wall.getDistanceAlong(Location2(hit.x, hit.y)), edge);
    }
    std::stable_sort(along.begin(), along.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double inch = gRoundUnitsPerInch;
    const plan::WallFilter filter = plan::ExcludeInvisibleBeamRail();
    for (size_t i = 0; i + 1 < along.size(); i += 2) {
        if (position < along[i].first || position > along[i + 1].first) {
            continue;
        }
        start = along[i].first;
        end = along[i + 1].first;
        // Where the platform's edge runs along a wall at the crossing, the
        // stretch reaches over that wall's outer layers.
        for (size_t k = 0; k < 2; ++k) {
            const Line* edge = along[i + k].second;
            if (edge == nullptr) {
                continue;
            }
            const Location2 at = wall.getPointAlong(along[i + k].first);
            const pvector& line = edge->getPvector();
            Wall* beside = floor->findNearestWallToSegment(at, &line, 6.0 * inch, 0.02, filter);
            if (beside == nullptr) {
                continue;
            }
            const Vector2 tangent = beside->getTangentAt(at);
            const Vector2 edgeWay = line.getVector();
            const int16_t side = tangent.dx * edgeWay.dx + tangent.dy * edgeWay.dy > 1.0 - 0.02 ? 0 : 1;
            const double reach =
                std::fabs(beside->getLayerLineOffset(side, 100, 0) - beside->getLayerLineOffset(side, 0, 0));
            if (k == 0) {
                start -= reach;
            } else {
                end += reach;
            }
        }
        return under;
    }
    return nullptr;
}

double getOpeningTopLimit(double top, double base, double start, double end, const Wall& wall)
{
    const double probes[3] = {start + 0.2 * (end - start), start + 0.5 * (end - start), start + 0.8 * (end - start)};
    const int16_t side = wall.getSideAt(probes[0], 0);
    if (side != 0 && side != 1) {
        return top;
    }
    for (const double at : probes) {
        if (wall.getSideAt(at, 0) != side) {
            return top;
        }
        // Selector 1 reads the links of face 0, selector 0 those of face 1.
        const RoomWallSide* outside = wall.getRoomWallSideAt(side == 0 ? 1 : 0, at, false);
        const RoomWallSide* inside = wall.getRoomWallSideAt(side == 0 ? 0 : 1, at, false);
        if (outside == nullptr || inside == nullptr || outside->roomPtr == nullptr || inside->roomPtr == nullptr) {
            return top;
        }
        if (outside->roomPtr->getRoomType() != kOutsideRoom || inside->roomPtr->getRoomType() == kOutsideRoom) {
            return top;
        }
        const roomParam* settings = inside->roomPtr->getRoomPar();
        if (settings != nullptr && (settings->getFlags() & kRoomKeepsOpeningTop) != 0) {
            return top;
        }
    }
    plan* floor = wall.getFloor();
    plan* below = floor != nullptr ? floor->getFloorBelow() : nullptr;
    if (below == nullptr) {
        return top;
    }
    // Face 0 lies on the left of the wall line, face 1 on its right; on a
    // curved wall the middle is the arc's, and across is along its radius.
    const double offset = wall.getSurfaceOffset(side, 0) + (side == 1 ? 1.0 : -1.0) * gRoundUnitsPerInch;
    const Location2 middle = wall.getPointAlong(wall.getLength() / 2.0);
    const Vector2 across = wall.getRightNormalAt(middle);
    const Location2 beyond(middle.x + across.dx * offset, middle.y + across.dy * offset);
    const platForm* over = findPlatformAt(below, beyond, 1, false, false);
    if (over == nullptr || (over->getPlatFlags() & 0x1) != 0) {
        return top;
    }
    const double underside = over->getUnderside();
    if (underside > wall.getRailingHeightLength() + base && underside < top) {
        return underside;
    }
    return top;
}

void Wall::refreshPlatformOpenings()
{
    // A railing whose openings were cut to the stairs beside it has them cut
    // again in the new layout, or its stairs' openings would be lost. Its
    // heights were settled from the ones it had, so tops raised over a
    // left-out ceiling the first time are raised already, and the new
    // layout's openings reach up to them.
    const bool fittedToStairs = (getRailingFlags() & kRailingStairOpeningsMade) != 0;
    removeAutomaticPlatformOpenings();
    layoutRailingOpenings();
    if (fittedToStairs) {
        makeStairOpenings(*this, false);
    }
}

void Wall::removeAutomaticPlatformOpenings()
{
    // The openings a railing's stairs cut go with the rest, and the railing's
    // mark with them, so that the stairs cut the next layout again: the
    // level one beside a landing looks like any other and would be lost,
    // the sloped ones kept among the new layout's openings. Without the mark
    // a stair's opening (one that rises) came from the plan's file and is
    // left: nothing here would make it again.
    const bool fittedToStairs = (getRailingFlags() & kRailingStairOpeningsMade) != 0;
    deletePlatformOpeningsWhere(*this, [fittedToStairs](const platOpen& gap) {
        return gap.isAutomatic() && (fittedToStairs || gap.getRise() == 0);
    });
    setRailingFlags(getRailingFlags() & ~kRailingStairOpeningsMade);
}

double Wall::findNextOpeningSpan(double& next, double& current, double& spanEnd) const
{
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    const double length = getLength();
    current = std::max(current, 0.0);
    next = current;
    double height = 0.0;
    bool found = false;
    bool ranOff = false;
    for (int step = 0; step < 400; ++step) {
        const double probe = std::max(next + 2.0 * inch, 3.0 * inch);
        int code = kHeightNone;
        int32_t index = -1;
        const double h = findSegmentHeight(mHeightSegments, probe, WallHeightSegment::kBase, 5, 0.0, code, index);
        if (code == kHeightNone || index < 0) {
            ranOff = true;
            break;
        }
        const double segmentEnd = mHeightSegments[size_t(index)].getPosition(1);
        if (probe > segmentEnd) {
            ranOff = true;
            break;
        }
        if (found && std::fabs(h - height) >= 0.2 * inch) {
            break;
        }
        height = h;
        found = true;
        next = segmentEnd;
    }
    if (!found) {
        height = 0.0;
        if (const plan* floor = getFloor()) {
            try {
                height = floor->getRoomPar().getFloorHeight() * gFineIncrement;
            } catch (...) {
                // A floor without room defaults: its floor stands at 0.
            }
        }
        next = length;
    } else if (ranOff) {
        next = length;
    }
    spanEnd = next;

    // At a floor platform's edge the stretch starts (ends) on the edge when
    // the floor beyond it is no higher, or on the far edge of the floor
    // beyond when that one ends within a foot.
    double s = 0.0;
    double e = 0.0;
    const platForm* across = findFloorPlatformAcross((current + next) / 2.0, s, e, *this);
    if (across != nullptr && next - current > foot) {
        if (std::fabs(s - current) <= foot) {
            double bs = 0.0;
            double be = 0.0;
            const platForm* before = findFloorPlatformAcross(current - foot, bs, be, *this);
            if (before == nullptr || before == across || before->getElevation() <= across->getElevation() + 0.01) {
                current = s;
            } else if (std::fabs(be - current) <= foot) {
                current = be;
            }
        }
        if (std::fabs(e - next) <= foot) {
            double as = 0.0;
            double ae = 0.0;
            const platForm* after = findFloorPlatformAcross(next + foot, as, ae, *this);
            if (after == nullptr || after == across || after->getElevation() <= across->getElevation() + 0.01) {
                next = e;
            } else if (std::fabs(as - next) <= foot) {
                next = as;
            }
        }
    }
    return height;
}

platOpen* Wall::addPlatformOpening(const platOpen* reference, const platOpen* templateOpening, double bottom,
                                   double start, double end)
{
    plan* floor = getFloor();
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document == nullptr) {
        getMessagingSystem().assertionFailed("source/Wall/wallhi", __LINE__, -1, "false");
        return nullptr;
    }
    auto* made = new platOpen(document, start, end, kLayoutOpeningKind, this);
    addOpening(made, kAddQuiet, true);
    const OpeningLimits limits = limitsOf(*made);
    const double foot = gUnitsPerFoot;

    if (templateOpening != nullptr) {
        made->setTopHeight(templateOpening->getBottomHeight());
    } else {
        double highest = -1e300;
        for (const double share : {0.2, 0.5, 0.8}) {
            double height = 0.0;
            double segmentEnd = 0.0;
            if (!coveringHeightAt(*this, start + share * (end - start), WallHeightSegment::kTop, height, segmentEnd)) {
                height = 16.0 * foot + limits.r[3];
            }
            highest = std::max(highest, height);
        }
        const double limit = getOpeningTopLimit(highest, limits.r[0], start, end, *this);
        made->setTopHeight(made->getTopHeight() + toIntegerUnits(limit - limits.r[3]));
    }
    int32_t lower = reference != nullptr ? reference->getTopHeight() - 1
                                         : made->getBottomHeight() + toIntegerUnits(bottom - limits.r[2]);
    lower = std::max(lower, 0);
    // A wall that is solid up to its railing height is open only above it.
    if ((mRailingFlags & 0x4) != 0 && !isInvisible()) {
        lower = getRailingHeight() - static_cast<int32_t>(std::lround(1.5 * gStepsPerInch)) + lower;
    }
    made->setBottomHeight(lower);

    // A neighbour ending where this one starts and alike in kind and heights
    // takes this one's stretch.
    for (lobject* object : mOpenings) {
        auto* other = dynamic_cast<platOpen*>(object);
        if (other == nullptr || other == made || other->which() != kPlatformOpeningRecord) {
            continue;
        }
        if (std::fabs(other->getRightEnd() - start) <= 4.0 * gRoundUnitsPerInch &&
            other->getKindValue() == made->getKindValue() && other->getTopHeight() == made->getTopHeight() &&
            other->getBottomHeight() == made->getBottomHeight()) {
            placeOpeningOver(*this, *other, other->getLeftEnd(), end);
            detachOpening(made);
            delete made;
            unlinkOpening(other);
            addOpening(other, kAddQuiet, false);
            return other;
        }
    }
    return made;
}

void Wall::fillPlatformOpeningGaps(const platOpen* reference, double start, double end, double bottom)
{
    const double gap = 6.0 * gRoundUnitsPerInch;
    // The roof-edge openings within the stretch keep their places; each gets
    // an opening of its own shape.
    std::vector<platOpen*> kept;
    for (platOpen* each : layoutOpeningsOf(*this, platOpen::kFlagFromRoofEdge)) {
        if (each->getRightEnd() > start && each->getLeftEnd() < end) {
            kept.push_back(each);
        }
    }
    double previous = start;
    for (platOpen* each : kept) {
        const double left = each->getLeftEnd();
        const double right = each->getRightEnd();
        if (left - previous > gap) {
            addPlatformOpening(reference, nullptr, bottom, previous, left);
        }
        addPlatformOpening(reference, each, bottom, left, right);
        previous = right;
    }
    if (getLength() - previous > gap) {
        addPlatformOpening(reference, nullptr, bottom, previous, end);
    }
}

void Wall::layoutRailingOpenings()
{
    if (!isRailing()) {
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    const double length = getLength();
    std::vector<platOpen*> floorOpenings;
    if (mOpenings.empty()) {
        raiseBottomToPlatform(*this);
    } else {
        floorOpenings = layoutOpeningsOf(*this, platOpen::kFlagFromFloorEdge);
    }

    // The stretches between the floor openings, and after the last one up
    // to the railing's end, are covered stretch by stretch of one bottom.
    double previousEnd = -foot;
    for (size_t i = 0; i <= floorOpenings.size(); ++i) {
        platOpen* next = i < floorOpenings.size() ? floorOpenings[i] : nullptr;
        const double left = next != nullptr ? next->getLeftEnd() : length + foot;
        const double gapStart = std::max(0.0, previousEnd);
        if (left - gapStart > 6.0 * inch) {
            const double stop = left - 0.1;
            double current = gapStart;
            for (int step = 0; step < 400 && current < stop; ++step) {
                double from = current;
                double to = 0.0;
                double reported = 0.0;
                const double bottom = findNextOpeningSpan(to, from, reported);
                if (to > left + 1.5 * getThickness()) {
                    to = left;
                }
                fillPlatformOpeningGaps(nullptr, from, to, bottom);
                if (!(reported > current)) {
                    break;
                }
                current = reported;
            }
        }
        if (next != nullptr) {
            fillPlatformOpeningGaps(next, next->getLeftEnd(), next->getRightEnd(), 0.0);
            previousEnd = next->getRightEnd();
        }
    }

    // Overlapping neighbours: the one standing lower gives way.
    std::vector<platOpen*> automatic = layoutOpeningsOf(*this, -1);
    for (size_t i = 1; i < automatic.size(); ++i) {
        platOpen& before = *automatic[i - 1];
        platOpen& after = *automatic[i];
        const double overlap = before.getRightEnd() - after.getLeftEnd();
        if (!(overlap > 0.0)) {
            continue;
        }
        const double lowBefore = limitsOf(before).r[2];
        const double lowAfter = limitsOf(after).r[2];
        if (lowBefore < lowAfter) {
            before.setPositionAlong(before.getPositionAlong() - overlap / 2.0);
            before.setWidth(before.getWidth() - overlap);
        } else if (lowAfter < lowBefore) {
            after.setPositionAlong(after.getPositionAlong() + overlap / 2.0);
            after.setWidth(after.getWidth() - overlap);
        }
    }
    // The first opening reaches 3 in before its start, the last 3 in past
    // its end, so that no sliver of railing stands at the ends.
    platOpen* first = automatic.empty() ? nullptr : automatic.front();
    platOpen* last = automatic.empty() ? nullptr : automatic.back();
    if (first != nullptr && last == nullptr) {
        getMessagingSystem().assertionFailed("source/Wall/wallhi", __LINE__, -1, "lasto != NULL");
        return;
    }
    if (first != nullptr) {
        placeOpeningOver(*this, *first, first->getLeftEnd() - 3.0 * inch, first->getRightEnd());
        placeOpeningOver(*this, *last, last->getLeftEnd(), last->getRightEnd() + 3.0 * inch);
    }
}

platOpen* makePlatformEdgeOpening(Wall& wall, double& from, double& to, plan& floor, int16_t type,
                                  const platForm& platform)
{
    const double reach = 6.1 * gRoundUnitsPerInch;
    const double length = wall.getLength();
    if (to < from) {
        std::swap(from, to);
    }
    // A passing floor's edge left its opening over the stretch itself.
    const double rawFrom = from;
    const double rawTo = to;
    if (std::fabs(from) <= reach) {
        from = 0.0;
    }
    if (std::fabs(length - to) <= reach) {
        to = length;
    }
    const int byte = platform.getPlatKind() == platForm::kFloor ? platOpen::kFlagFromFloorEdge : platOpen::kFlagFromRoofEdge;
    // The same edge met again takes its opening again, as made or as the
    // stretch left it.
    const auto over = [](const platOpen& gap, double left, double right) {
        return std::fabs(gap.getLeftEnd() - left) < 0.01 && std::fabs(gap.getRightEnd() - right) < 0.01;
    };
    for (lobject* object : wall.getOpeningList()) {
        auto* gap = dynamic_cast<platOpen*>(object);
        if (gap != nullptr && gap->getFlagByte(byte) != 0 && (over(*gap, from, to) || over(*gap, rawFrom, rawTo))) {
            gap->setKindValue(static_cast<uint8_t>(type));
            return gap;
        }
    }
    auto* made = new platOpen(floor.getDocument(), from, to, type, &wall);
    made->setFlagByte(byte, 1);
    wall.addOpening(made, Wall::kAddQuiet, true);
    return made;
}

platOpen* Wall::makeRoofEdgeOpening(pvector& segment, plan& floor, int16_t type, const platForm& platform,
                                    const Line& edgeLine)
{
    bool none = false;
    segment = edgeLine.getPvector().overlapWith(getReferenceLine(), none);
    if (none) {
        return nullptr;
    }
    double a = getDistanceAlong(segment.getStart());
    double b = getDistanceAlong(segment.getEndPoint(ENDV));
    const bool reversed = b < a;
    platOpen* made = makePlatformEdgeOpening(*this, a, b, floor, type, platform);
    segment = reversed ? pvector(getPointAlong(b), getPointAlong(a)) : pvector(getPointAlong(a), getPointAlong(b));
    return made;
}

void placePlatformOpeningOver(Wall& wall, platOpen& gap, double left, double right)
{
    if (gap.getLeftEnd() == left && gap.getRightEnd() == right) {
        return;
    }
    placeOpeningOver(wall, gap, left, right);
    // Linked again, so that it stands in the wall's list by its new place.
    if (wall.unlinkOpening(&gap)) {
        wall.addOpening(&gap, Wall::kAddQuiet, false);
    }
}

void removePlatformEdgeOpenings(Wall& wall)
{
    deletePlatformOpeningsWhere(wall, isPlatformEdgeOpening);
}

void Wall::updateBumpOutWindows()
{
    const std::vector<lobject*> hosted = mOpenings;
    for (lobject* object : hosted) {
        if (footprintOfWindow(object) != nullptr) {
            object->update();
        }
    }
    if (isFoundationWall()) {
        applyFoundationHeights();
    }
}
