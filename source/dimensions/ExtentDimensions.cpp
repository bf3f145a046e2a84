#include "dimensions/ExtentDimensions.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/GeometryMath.h"
#include "foundation/devTrans.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "wall/FloorWallIndex.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

constexpr double kExtentParallelTolerance = 0.0001;
// A wall counts for a side while the anchor lies along it, or this far past
// its ends (in rounded inches).
constexpr double kAlongWallReach = 12.0;
// The first distances to beat, and how far across the first search for
// bounding walls looks.
constexpr double kNoWallYet = 32766.0;
constexpr double kFirstSearchReach = 256.0;
// Object types of the openings extent lines measure, and of walls.
constexpr int16_t kFirstOpeningType = 9;
constexpr int16_t kLastOpeningType = 14;
constexpr int16_t kExtentMulledUnitType = 55;
constexpr int16_t kExtentWallType = 6;
// The point id of an opening's centre.
constexpr int16_t kExtentCentrePointId = 1;
// Display options the family words force.
constexpr int kOptionBoxFaceA = 4;
constexpr int kOptionBoxFaceB = 5;
constexpr int kOptionOpenings = 6;
constexpr int kOptionOpeningSides = 7;
constexpr int kOptionElectricals = 10;
constexpr int kOptionCentres = 11;
constexpr int kOptionMainLayerFaces = 12;
constexpr int kOptionCadPointsA = 13;
constexpr int kOptionCadPointsB = 14;
constexpr int kOptionOpeningFacesA = 17;
constexpr int kOptionBothFaces = 19;
constexpr int kOptionFacesOnlyOfCodeFour = 31;
constexpr int kOptionOpeningFacesB = 51;
// How far an opening's line reaches past the walls that bound it, in
// rounded feet, and how much further its marks may lie off it than the
// offset, in rounded inches.
constexpr double kOpeningLineReachFeet = 40.0;
constexpr double kOpeningLineMargin = 2.0;
// How near the line's meeting with a wall must lie to the wall to be on it,
// and how far (in half thicknesses) a wall mark may lie from the end of the
// opening's wall.
constexpr double kOnWallTolerance = 0.01;
constexpr double kNearEndHalfThicknesses = 1.2;

bool optionOn(const ExtentDimensions::OptionWords& words, int option)
{
    return ((words[static_cast<size_t>(option / 32)] >> (option % 32)) & 1u) != 0;
}

void setOption(ExtentDimensions::OptionWords& words, int option, bool on)
{
    const uint32_t bit = uint32_t(1) << (option % 32);
    uint32_t& word = words[static_cast<size_t>(option / 32)];
    word = on ? (word | bit) : (word & ~bit);
}

// The options both families clear, and the located faces left to the
// settings record.
void clearFamilyOptions(ExtentDimensions::OptionWords& words)
{
    for (const int option : {kOptionBoxFaceA, kOptionBoxFaceB, kOptionElectricals, kOptionCadPointsA,
                             kOptionCadPointsB, kOptionCentres, kOptionMainLayerFaces, kOptionBothFaces,
                             kOptionFacesOnlyOfCodeFour}) {
        setOption(words, option, false);
    }
}

void applyOptions(TovelView& view, const ExtentDimensions::OptionWords& words)
{
    if (auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr())) {
        if (floor->getGenInfo() != nullptr) {
            floor->setDisplayOptions(words);
        }
    } else if (auto* sheet = dynamic_cast<cadPlan*>(view.getBasePlanPtr())) {
        for (int bit = 0; bit < 128; ++bit) {
            sheet->setDisplayOption(bit, optionOn(words, bit));
        }
    }
}

const lobject* markedBy(const dimenMark& mark)
{
    return mark.object != nullptr ? mark.object : mark.getAttachedObject();
}

const Wall* wallOf(const dimenMark& mark)
{
    const lobject* marked = markedBy(mark);
    return marked != nullptr && marked->which() == kExtentWallType ? dynamic_cast<const Wall*>(marked) : nullptr;
}

// Whether the line's meeting with the wall's reference line lies on the
// wall.
bool lineMeetsWall(const dimenLine& line, const Wall& wall)
{
    const pvector& reference = wall.getPVector();
    const Vector2& d = reference.getVector();
    const Vector2& u = line.getBaseSegment().getVector();
    const Location2 p = line.getBaseSegment().getStart();
    const Location2 w = reference.getStart();
    const double denominator = u.dx * d.dy - u.dy * d.dx;
    if (wall.isCurved() || std::fabs(denominator) < 1e-12) {
        return false;
    }
    // Distance along the wall's line from its start to the meeting.
    const double s = ((p.x - w.x) * u.dy - (p.y - w.y) * u.dx) / -denominator;
    return s >= -kOnWallTolerance && s <= reference.getLength() + kOnWallTolerance;
}

// The walls that share a vertex with the wall, and the wall itself.
bool isOwnOrJoinedWall(const Wall& host, const Wall* wall)
{
    if (wall == nullptr) {
        return false;
    }
    if (wall == &host) {
        return true;
    }
    for (const WallVertexPtr& vertex : host.getVertices()) {
        if (vertex == nullptr) {
            continue;
        }
        const std::vector<Wall*>& joined = vertex->getWalls();
        if (std::find(joined.begin(), joined.end(), wall) != joined.end()) {
            return true;
        }
    }
    return false;
}

// From one mark index toward another (that one left out): of the marks on
// the opening's wall or a wall joined to it, the first whose wall the line
// meets, else the last of them; `to` when there is none.
int32_t findOwnWallMark(const dimenLine& line, int32_t from, int32_t to, const Wall& host)
{
    const std::vector<dimenMark>& marks = line.getMarks();
    const int32_t step = to >= from ? 1 : -1;
    int32_t considered = to;
    for (int32_t i = from; i != to; i += step) {
        const Wall* wall = wallOf(marks[static_cast<size_t>(i)]);
        if (!isOwnOrJoinedWall(host, wall)) {
            continue;
        }
        if (lineMeetsWall(line, *wall)) {
            return i;
        }
        considered = i;
    }
    return considered;
}

// Walking outward from one mark index toward another (that one left out):
// the first mark on a wall the line meets, or whose point lies near an end
// of the opening's wall; `to` when there is none.
int32_t findBoundingWallMark(const dimenLine& line, int32_t from, int32_t to, const Wall& host)
{
    const std::vector<dimenMark>& marks = line.getMarks();
    const int32_t step = to >= from ? 1 : -1;
    for (int32_t i = from; i != to; i += step) {
        const dimenMark& mark = marks[static_cast<size_t>(i)];
        const Wall* wall = wallOf(mark);
        if (wall == nullptr) {
            continue;
        }
        int16_t end = 0;
        const Location2 onLine = line.markLinePoint(static_cast<size_t>(i));
        if (lineMeetsWall(line, *wall) || std::fabs(host.getNearestEndDistance(onLine, end)) <=
                                              kNearEndHalfThicknesses * 0.5 * wall->getThickness()) {
            return i;
        }
    }
    return to;
}

struct SideSearch {
    const Wall* negative = nullptr;
    const Wall* positive = nullptr;
    const Wall* through = nullptr;
};

SideSearch searchSides(const std::vector<Wall*>& walls, const Location2& p, const Vector2& u, const lobject* skip,
                       bool takeUnlocated, bool& passedOver, double best[2])
{
    SideSearch found;
    best[0] = kNoWallYet;
    best[1] = kNoWallYet;
    for (const Wall* wall : walls) {
        if (wall == nullptr || wall == skip || wall->isCurved() || !wall->isParallelTo(u, kExtentParallelTolerance)) {
            continue;
        }
        if (wall->isNoLocate() && !takeUnlocated) {
            passedOver = true;
            continue;
        }
        const pvector& line = wall->getPVector();
        const Location2 w = line.getStart();
        const double t = (p.y - w.y) * u.dx - (p.x - w.x) * u.dy;
        if (std::fabs(t) <= kExtentParallelTolerance) {
            found.through = wall;
            continue;
        }
        const double at = line.distanceAlong(STARTV, p);
        const double reach = kAlongWallReach * gRoundUnitsPerInch;
        if (at < -reach || at > line.getLength() + reach) {
            continue;
        }
        const int side = t > 0.0 ? 1 : 0;
        if (std::fabs(t) < best[side]) {
            best[side] = std::fabs(t);
            (side == 1 ? found.positive : found.negative) = wall;
        }
    }
    if (found.through != nullptr) {
        if (found.negative == nullptr) {
            found.negative = found.through;
        } else if (found.positive == nullptr) {
            found.positive = found.through;
        }
    }
    return found;
}

// Where the line through p along n meets the wall's reference line.
Location2 meetWall(const Wall& wall, const Location2& p, const Vector2& n)
{
    const pvector& line = wall.getPVector();
    const Vector2& d = line.getVector();
    const Location2 w = line.getStart();
    const double denominator = n.dx * d.dy - n.dy * d.dx;
    if (std::fabs(denominator) < 1e-12) {
        return p;
    }
    const double s = ((w.x - p.x) * d.dy - (w.y - p.y) * d.dx) / denominator;
    return Location2(p.x + n.dx * s, p.y + n.dy * s);
}

// The object's own candidate points ahead of the others, each side in its
// order: where a wall in line with the object offers a point at the same
// place (its face's extension), the object's point is the one that stays.
void putOwnPointsFirst(dimenLine& line, const lobject& object)
{
    std::vector<DimensionPoint> own;
    std::vector<DimensionPoint> others;
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        const DimensionPoint& point = line.getPoint(i);
        (point.object == &object ? own : others).push_back(point);
    }
    own.insert(own.end(), others.begin(), others.end());
    for (size_t i = 0; i < own.size(); ++i) {
        line.getPoint(static_cast<int32_t>(i)) = own[i];
    }
}

} // namespace

namespace ExtentDimensions {

void findBoundingWalls(const Location2& anchor, const Vector2& direction, TovelView& view, const lobject* skip,
                       Location2& negative, Location2& positive)
{
    negative = anchor;
    positive = anchor;
    auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr());
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pPtr != NULL");
        return;
    }
    const Vector2 u(direction.dx, direction.dy, 1.0);
    const Vector2 n(-u.dy, u.dx, 1.0);
    // The walls near a stretch of the search line, first a short one, then
    // twice as long each time until a wall nearer than the stretch's reach
    // stands on both sides (no wall beyond could be nearer), or the stretch
    // reaches as far as any wall counts.
    const double alongReach = kAlongWallReach * gRoundUnitsPerInch;
    bool passedOver = false;
    double best[2] = {kNoWallYet, kNoWallYet};
    SideSearch found;
    std::vector<Wall*> near;
    for (double reach = kFirstSearchReach;; reach *= 2.0) {
        reach = std::min(reach, kNoWallYet);
        const Location2 low(anchor.x - n.dx * reach, anchor.y - n.dy * reach);
        const Location2 high(anchor.x + n.dx * reach, anchor.y + n.dy * reach);
        near = FloorWallIndex::of(*floor).wallsNear(low, high, alongReach);
        passedOver = false;
        found = searchSides(near, anchor, u, skip, false, passedOver, best);
        const bool bothNear = found.negative != nullptr && found.positive != nullptr && best[0] < reach &&
                              best[1] < reach;
        if (bothNear || !(reach < kNoWallYet)) {
            break;
        }
    }
    if (found.negative == nullptr && found.positive == nullptr && passedOver) {
        found = searchSides(near, anchor, u, skip, true, passedOver, best);
    }
    if (found.negative != nullptr) {
        negative = meetWall(*found.negative, anchor, n);
    }
    if (found.positive != nullptr) {
        positive = meetWall(*found.positive, anchor, n);
    }
}

int32_t reduceToObjectMarks(dimenLine& line, const lobject& object, const OptionWords& options)
{
    std::vector<dimenMark>& marks = line.getMarks();
    std::stable_sort(marks.begin(), marks.end(), dimenMarkLess);
    int32_t first = -1;
    int32_t last = -1;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (markedBy(marks[i]) == &object) {
            first = first < 0 ? static_cast<int32_t>(i) : first;
            last = static_cast<int32_t>(i);
        }
    }
    if (first < 0) {
        return -1;
    }
    const auto count = static_cast<int32_t>(marks.size());
    if (object.which() >= kFirstOpeningType && (object.which() <= kLastOpeningType || object.which() == kExtentMulledUnitType)) {
        const auto* placed = dynamic_cast<const opening*>(&object);
        if (placed == nullptr || placed->getWall() == nullptr) {
            return -1;
        }
        const Wall& host = *placed->getWall();
        // The walls that bound the opening along its wall: with both faces
        // located, the outermost marks of walls joined to its own wall;
        // else the nearest wall mark on either side.
        const bool bothFaces = optionOn(options, kOptionBothFaces) && !optionOn(options, kOptionFacesOnlyOfCodeFour);
        const int32_t below = bothFaces ? findOwnWallMark(line, first - 1, -1, host)
                                        : findBoundingWallMark(line, first - 1, -1, host);
        const int32_t above = bothFaces ? findOwnWallMark(line, last + 1, count, host)
                                        : findBoundingWallMark(line, last + 1, count, host);
        std::vector<dimenMark> kept;
        int32_t from = first;
        int32_t to = last;
        if (below >= 0 && !nearlyEqual(marks[static_cast<size_t>(below)].mPosition,
                                       marks[static_cast<size_t>(first)].mPosition, 10000.0)) {
            kept.push_back(marks[static_cast<size_t>(below)]);
            from = below;
        }
        if (above < count && !nearlyEqual(marks[static_cast<size_t>(above)].mPosition,
                                          marks[static_cast<size_t>(last)].mPosition, 10000.0)) {
            kept.push_back(marks[static_cast<size_t>(above)]);
            to = above;
        }
        // Within the range every mark on something other than a wall.
        for (int32_t i = from; i <= to; ++i) {
            if (wallOf(marks[static_cast<size_t>(i)]) == nullptr) {
                kept.push_back(marks[static_cast<size_t>(i)]);
            }
        }
        std::stable_sort(kept.begin(), kept.end(), dimenMarkLess);
        marks = std::move(kept);
        // The index is taken on the reduced marks, so that the opening's
        // own marks are the ones flagged.
        for (size_t i = 0; i < marks.size(); ++i) {
            if (markedBy(marks[i]) == &object) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    // The object's range and the nearest mark beyond it on either side.
    const int32_t from = std::max(0, first - 1);
    const int32_t to = std::min(count - 1, last + 1);
    std::vector<dimenMark> kept(marks.begin() + from, marks.begin() + to + 1);
    marks = std::move(kept);
    // The index is taken on the reduced marks.
    return first - from;
}

OptionWords wallOptionWords(const TovelView& view, const TempDimenDefaults& settings)
{
    OptionWords words = view.getDisplayOptions();
    clearFamilyOptions(words);
    const bool centres = settings.mCentreSwitch == 0;
    setOption(words, kOptionCentres, centres);
    setOption(words, kOptionMainLayerFaces, settings.mWallFaceSwitch != 0);
    setOption(words, kOptionBothFaces, centres && settings.mWallFacesMode != 0);
    return words;
}

OptionWords openingOptionWords(const TovelView& view, const TempDimenDefaults& settings)
{
    OptionWords words = view.getDisplayOptions();
    if (!optionOn(words, kOptionOpenings) && !optionOn(words, kOptionOpeningSides) &&
        !optionOn(words, kOptionOpeningFacesA) && !optionOn(words, kOptionOpeningFacesB)) {
        setOption(words, kOptionOpenings, true);
    }
    clearFamilyOptions(words);
    const bool centres = settings.mCentreSwitch == 0;
    setOption(words, kOptionCentres, centres);
    setOption(words, kOptionMainLayerFaces, settings.mOpeningFaceSwitch != 0);
    if (centres && settings.mOpeningFacesMode == 1) {
        setOption(words, kOptionFacesOnlyOfCodeFour, true);
    } else if (centres && settings.mOpeningFacesMode != 0) {
        setOption(words, kOptionBothFaces, true);
    }
    return words;
}

ScopedDisplayOptions::ScopedDisplayOptions(TovelView& view, const OptionWords& options)
    : mView(view), mRemembered(view.getDisplayOptions())
{
    applyOptions(mView, options);
}

ScopedDisplayOptions::~ScopedDisplayOptions()
{
    applyOptions(mView, mRemembered);
}

bool isMeasuredOpening(const lobject& object)
{
    const int16_t type = object.which();
    const auto* placed = dynamic_cast<const opening*>(&object);
    return placed != nullptr && placed->getWall() != nullptr && type >= kFirstOpeningType &&
           (type <= kLastOpeningType || type == kExtentMulledUnitType);
}

bool createExtentDimension(TovelView& view, const Location2& anchor, const Vector2& direction, lobject& object,
                           std::vector<dimenLine*>& lines, double offset, const OptionWords& options, bool keepInner)
{
    basePlan* owner = view.getBasePlanPtr();
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_view.getBasePlanPtr()");
        return false;
    }
    Location2 q0;
    Location2 q1;
    findBoundingWalls(anchor, direction, view, &object, q0, q1);
    // Well past both walls, so their points are found.
    const Vector2 n(-direction.dy, direction.dx, 1.0);
    const double reach = 10.0 * (object.getBox().getLength() + offset);
    q0 = Location2(q0.x - n.dx * reach, q0.y - n.dy * reach);
    q1 = Location2(q1.x + n.dx * reach, q1.y + n.dy * reach);
    const bool measuredOpening = isMeasuredOpening(object);
    if (measuredOpening) {
        // An opening's line runs along its wall, off it by the offset and
        // the opening's trim, and well past the walls at its ends.
        offset += static_cast<const opening&>(object).getTrimWidth() * gFineIncrement;
        const double past = kOpeningLineReachFeet * gUnitsPerFoot;
        q0 = Location2(q0.x - n.dx * past + direction.dx * offset, q0.y - n.dy * past + direction.dy * offset);
        q1 = Location2(q1.x + n.dx * past + direction.dx * offset, q1.y + n.dy * past + direction.dy * offset);
        offset += kOpeningLineMargin * gRoundUnitsPerInch;
    }
    auto line = std::make_unique<dimenLine>(owner->getDocument(), nullptr);
    line->setPlan(owner);
    line->setLengthPlan(owner);
    line->setDimensionKind(dimenLine::kDimenTransientA);
    line->setBaseSegment(pvector(q0, q1));
    line->setMargin(offset);
    {
        // The objects place their points under the family's options.
        const ScopedDisplayOptions scope(view, options);
        line->collectPoints(view);
        // An object the floor's lookups do not offer (one of the floor's
        // picture, a stair) still gives its own points.
        bool offered = false;
        for (int32_t i = 0; i < line->getPointCount() && !offered; ++i) {
            offered = line->getPoint(i).object == &object;
        }
        if (auto* own = dynamic_cast<DimensionableInterface*>(&object); own != nullptr && !offered && !measuredOpening) {
            own->addDimensionPoints(*line, view);
        }
        if (measuredOpening) {
            // An opening is measured at its centre.
            line->addObjectPoint(object, kExtentCentrePointId, object.getPosition());
        }
        putOwnPointsFirst(*line, object);
        if (!measuredOpening) {
            // The object's outermost points, and those of nothing else at
            // the same places.
            line->thinObjectPoints(object, keepInner);
        }
        const double pixelsPerUnit = std::fabs(view.getTransform().getScaleX());
        if (!line->marksFromPoints(view, pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0)) {
            return false;
        }
    }
    line->setDimensionKind(dimenLine::kDimenTransientA);
    if (line->getMarks().size() < 2) {
        return false;
    }
    const int32_t k = reduceToObjectMarks(*line, object, options);
    if (k < 0 || line->getMarks().size() < 2) {
        return false;
    }
    std::vector<dimenMark>& marks = line->getMarks();
    for (size_t i = 0; i < marks.size(); ++i) {
        const bool own = static_cast<int32_t>(i) == k || (static_cast<int32_t>(i) == k + 1 && markedBy(marks[i]) == &object);
        marks[i].mScratchFlag = own ? 1 : 0;
    }
    line->normalizeMarks();
    // The edit that lists the line owns and draws it; the plan never holds
    // it, so no way out of the edit can leave it behind.
    lines.push_back(line.release());
    return true;
}

} // namespace ExtentDimensions
