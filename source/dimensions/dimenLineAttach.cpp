// Tying a mark of a dimension line to the object point under the pointer:
// what the plan's search finds at the point decides, and each kind of object
// says which of its points the mark takes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "electrical/Electrical.h"
#include "images/BillBoard.h"
#include "model/CADObject.h"
#include "model/DimensionableInterface.h"
#include "model/FindInfo.h"
#include "model/LayerID.h"
#include "model/LayerOwner.h"
#include "model/layerSet.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "stairs/path.h"
#include "text/calloutBase.h"
#include "wall/Wall.h"
#include "wall/WallPart.h"

namespace {

// The layers whose display decides which of a wall's lines a mark may take:
// the main layer's lines, and the layer lines.
constexpr int32_t kMainLayerLinesLayer = -75;
constexpr int32_t kWallLayerLinesLayer = -17;

// The candidate among the marks whose place along the line is nearest p's;
// false for none within the reach (no limit below 0). Of equally near ones
// the first stays.
bool nearestAlongLine(const dimenLine& line, std::vector<dimenMark>& candidates, const Location2& p, double reach,
                      dimenMark& found)
{
    const double at = line.distanceAlong(p);
    double best = std::numeric_limits<double>::max();
    bool any = false;
    for (dimenMark& candidate : candidates) {
        const double d = std::fabs(line.markPosition(candidate) - at);
        if ((reach < 0.0 || d <= reach) && d < best) {
            best = d;
            found = candidate;
            any = true;
        }
    }
    return any;
}

// The boundary of the wall's layers (of its part) whose line lies nearest p.
int32_t nearestWallLayer(const Wall& wall, int part, const Location2& p)
{
    const int32_t count = wall.getPartLineCount(part);
    int32_t nearest = -1;
    double best = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < count; ++i) {
        const std::unique_ptr<Line> boundary(wall.getPart(part).makeLayerLine(i));
        if (boundary == nullptr) {
            continue;
        }
        const pvector& line = boundary->getPvector();
        const double d = line.projectPoint(p).distanceTo(p);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

// The crossing kind without the second-crossing step of curved walls.
int16_t baseWallKind(int16_t kind)
{
    return kind > Wall::kCrossingCodeStep ? int16_t(kind - Wall::kCrossingCodeStep) : kind;
}

// Whether the view (or, searching without one, the plan) shows the object:
// its layer is displayed there.
bool showsObject(const LayerOwner& shown, const lobject& object)
{
    return shown.isLayerDisplayed(object.getEffectiveLayerId());
}

// The first object of the search at p in the sheet (or in its CAD picture
// alone) that a mark could be tied to and that the view shows.
lobject* firstMarkableAt(basePlan& sheet, TovelView* view, const Location2& p, double tolerance, int32_t mode,
                         bool pictureOnly, const dimenLine& self)
{
    const LayerOwner& shown = view != nullptr ? static_cast<const LayerOwner&>(*view) : sheet;
    FindInfo info(tolerance);
    info.mPoint = p;
    info.mPoint2 = p;
    info.mPlan = &sheet;
    info.mView = view;
    info.mMode = mode;
    const std::shared_ptr<layerSet> layers = sheet.getLayerSet();
    info.mLayerSet = layers.get();
    // Dimension lines, rooms and the like never take a mark; letting them
    // be found first would hide the object under them.
    info.mFilter = [&shown, &self, pictureOnly](lobject* object) {
        if (object == nullptr || object == &self || !showsObject(shown, *object)) {
            return false;
        }
        if (pictureOnly) {
            return dynamic_cast<CADObject*>(object) != nullptr;
        }
        return dynamic_cast<Wall*>(object) != nullptr || dynamic_cast<opening*>(object) != nullptr ||
               dynamic_cast<cabinet*>(object) != nullptr || dynamic_cast<path*>(object) != nullptr ||
               dynamic_cast<Electrical*>(object) != nullptr || dynamic_cast<calloutBase*>(object) != nullptr ||
               dynamic_cast<BillBoard*>(object) != nullptr ||
               (dynamic_cast<CADObject*>(object) != nullptr &&
                dynamic_cast<DimensionableInterface*>(object) != nullptr);
    };
    if (pictureOnly) {
        picture* own = sheet.getSheetPicture();
        if (own == nullptr) {
            return nullptr;
        }
        for (int32_t i = 0; i < own->getObjectList().size(); ++i) {
            if (lobject* object = own->getObjectList().getAt(i)) {
                info.consider(*object);
            }
        }
    } else {
        sheet.findObjects(info);
    }
    return info.getResults().empty() ? nullptr : info.getResults().front().mObject;
}

// Which point of the object a mark takes, by the kind of object.
class MarkObjectRules {
public:
    // Without a view the plan's layers say what is shown, and paths, whose
    // points depend on the view, take no mark.
    MarkObjectRules(const dimenLine& line, dimenMark& mark, const Location2& p, double tolerance, basePlan& sheet,
                    TovelView* view)
        : mLine(line), mMark(mark), mPoint(p), mTolerance(tolerance), mSheet(sheet), mView(view),
          mShown(view != nullptr ? static_cast<const LayerOwner&>(*view) : sheet)
    {
    }

    bool markObject(lobject& object)
    {
        if (auto* placed = dynamic_cast<opening*>(&object)) {
            return markOpening(*placed);
        }
        if (auto* wall = dynamic_cast<Wall*>(&object)) {
            return markWall(*wall);
        }
        if (auto* box = dynamic_cast<cabinet*>(&object)) {
            return markNearestAlong(object, *box);
        }
        if (auto* run = dynamic_cast<path*>(&object)) {
            return markPath(*run);
        }
        if (dynamic_cast<Electrical*>(&object) != nullptr || dynamic_cast<calloutBase*>(&object) != nullptr ||
            dynamic_cast<BillBoard*>(&object) != nullptr) {
            return attach(dimenLine::makeMark(&object, 0));
        }
        if (dynamic_cast<CADObject*>(&object) != nullptr) {
            if (auto* face = dynamic_cast<DimensionableInterface*>(&object)) {
                return markNearestAlong(object, *face);
            }
        }
        return false;
    }

private:
    bool attach(const dimenMark& found)
    {
        mMark = found;
        mMark.setAttachedObject(found.object);
        return true;
    }

    // An opening offers its centre.
    bool markOpening(opening& placed) { return attach(dimenLine::makeMark(&placed, 1)); }

    bool markNearestAlong(lobject& object, DimensionableInterface& face)
    {
        std::vector<dimenMark> candidates;
        face.getDimensionMarks(mLine, candidates);
        for (dimenMark& candidate : candidates) {
            candidate.object = &object;
        }
        dimenMark found;
        return nearestAlongLine(mLine, candidates, mPoint, mTolerance, found) && attach(found);
    }

    // A path takes the point it offers the line nearest the pointer.
    bool markPath(path& run)
    {
        if (mView == nullptr) {
            return false;
        }
        dimenLine probe(mLine);
        probe.clearPoints();
        run.addDimensionPoints(probe, *mView);
        const DimensionPoint* nearest = nullptr;
        for (int32_t i = 0; i < probe.getPointCount(); ++i) {
            const DimensionPoint& point = probe.getPoint(i);
            if (point.object == &run &&
                (nearest == nullptr || point.point.distanceTo(mPoint) < nearest->point.distanceTo(mPoint))) {
                nearest = &point;
            }
        }
        if (nearest == nullptr) {
            return false;
        }
        dimenMark mark = dimenLine::makeMark(*nearest);
        mark.object = &run;
        return attach(mark);
    }

    bool markWallOpeningAt(Wall& wall)
    {
        FindInfo info(mTolerance);
        info.mPoint = mPoint;
        info.mPoint2 = mPoint;
        info.mView = mView;
        info.mPlan = &mSheet;
        const std::shared_ptr<layerSet> layers = mSheet.getLayerSet();
        info.mLayerSet = layers.get();
        for (lobject* held : std::vector<lobject*>(wall.getOpeningList())) {
            if (held != nullptr && dynamic_cast<opening*>(held) != nullptr && showsObject(mShown, *held)) {
                info.consider(*held);
            }
        }
        if (info.getResults().empty()) {
            return false;
        }
        return markOpening(*static_cast<opening*>(info.getResults().front().mObject));
    }

    bool markWall(Wall& wall)
    {
        const Vector2& d = mLine.getBaseSegment().getVector();
        const Vector2 wallDirection = wall.getDirection();
        const bool across = std::fabs(d.dx * wallDirection.dx + d.dy * wallDirection.dy) <= 0.0001;
        if (!across && markWallOpeningAt(wall)) {
            return true;
        }
        const double reach = std::fabs(0.5 * wall.getThickness() + mTolerance);
        int16_t end = -1;
        if (!wall.isCurved() && d.isParallelTo(wallDirection, 0.0001)) {
            // Along the line a wall is taken only at an end.
            for (int16_t e = 0; e < 2; ++e) {
                if (wall.getEndPoint(e).distanceTo(mPoint) <= reach) {
                    end = e;
                }
            }
            if (end < 0) {
                return false;
            }
        }
        picture* drawing = mSheet.getSheetPicture();
        if (drawing != nullptr && drawing->showsCentreMarks() && wall.isCurved() &&
            wall.getArcCenter().distanceTo(mPoint) <= mTolerance) {
            dimenMark centre = dimenLine::makeMark(&wall, 0);
            centre.flag2 = 1;
            centre.part = int16_t(wall.getCurrentPart());
            return attach(centre);
        }
        std::vector<dimenMark> offered;
        wall.getDimensionMarks(mLine, offered);
        // The main layer's lines beside the surfaces and the wall line: its
        // face on each side and its middle.
        std::vector<dimenMark> candidates = offered;
        for (const dimenMark& mark : offered) {
            const int16_t step = mark.kind > Wall::kCrossingCodeStep ? Wall::kCrossingCodeStep : 0;
            const int16_t base = baseWallKind(mark.kind);
            const int16_t main = base == 4 ? 2 : base == 5 ? 7 : base == 1 ? 3 : -1;
            if (main >= 0) {
                dimenMark layerMark = mark;
                layerMark.kind = int16_t(main + step);
                candidates.push_back(layerMark);
            }
        }
        if (end >= 0) {
            for (dimenMark& candidate : candidates) {
                candidate.vertex = int16_t(wall.getVertexIndex(wall.getEndVertex(end)));
            }
        }
        const bool mainLinesShown = mShown.isLayerDisplayed(LayerID(kMainLayerLinesLayer));
        const bool layerLinesShown = mShown.isLayerDisplayed(LayerID(kWallLayerLinesLayer));
        std::erase_if(candidates, [&](const dimenMark& mark) {
            const int16_t kind = baseWallKind(mark.kind);
            if (mainLinesShown && (kind == 1 || kind == 4 || kind == 5)) {
                return true;
            }
            return !mainLinesShown && !layerLinesShown && (kind == 3 || kind == 6 || kind == 7);
        });
        dimenMark found;
        if (!nearestAlongLine(mLine, candidates, mPoint, -1.0, found)) {
            return false;
        }
        const int16_t kind = baseWallKind(found.kind);
        if (kind != 1 && kind != 4 && kind != 5) {
            const int32_t layer = nearestWallLayer(wall, found.part == 0 ? wall.getCurrentPart() : found.part, mPoint);
            if (layer >= 0) {
                found.setPointIndex(layer);
            }
        }
        if (!showsObject(mShown, wall) || found.kind == 0) {
            return false;
        }
        found.object = &wall;
        return attach(found);
    }

    const dimenLine& mLine;
    dimenMark& mMark;
    Location2 mPoint;
    double mTolerance;
    basePlan& mSheet;
    TovelView* mView;
    const LayerOwner& mShown;
};

} // namespace

bool dimenLine::attachMarkAt(dimenMark& mark, const Location2& p, TovelView& view, lobject* snapped) const
{
    basePlan* sheet = view.getBasePlanPtr() != nullptr ? view.getBasePlanPtr() : mPlan;
    if (sheet == nullptr) {
        return false;
    }
    return attachMarkIn(*sheet, &view, mark, p, std::max(view.getPickTolerance(), 0.0101), snapped);
}

bool dimenLine::attachMarkIn(basePlan& sheet, TovelView* view, dimenMark& mark, const Location2& p,
                             double tolerance, lobject* snapped) const
{
    // The object the pointer snapped to, when the view shows it.
    if (snapped != nullptr && snapped != this && !kindIsAxisLocked(mKind) &&
        showsObject(view != nullptr ? static_cast<const LayerOwner&>(*view) : sheet, *snapped)) {
        MarkObjectRules rules(*this, mark, p, tolerance, sheet, view);
        if (rules.markObject(*snapped)) {
            return true;
        }
    }
    // A line locked to an axis measures the plan's CAD drawing: the first
    // CAD object at the point.
    lobject* found = firstMarkableAt(sheet, view, p, tolerance, 3, kindIsAxisLocked(mKind), *this);
    if (found == nullptr) {
        return false;
    }
    MarkObjectRules rules(*this, mark, p, tolerance, sheet, view);
    return rules.markObject(*found);
}

bool dimenLine::isDeadMark(const dimenMark& mark)
{
    if (mark.object == nullptr) {
        return true;
    }
    // A cabinet's fixture and front appliance points go with the symbols.
    if (const auto* box = dynamic_cast<const cabinet*>(mark.object)) {
        return (mark.kind == cabinet::kFixturePoint && box->getFixtureSymbol() == nullptr) ||
               (mark.kind == cabinet::kFrontAppliancePoint && !box->hasFrontAppliance());
    }
    return false;
}

bool dimenLine::reattachMark(dimenMark& mark) const
{
    if (mPlan == nullptr) {
        return false;
    }
    // Where the mark stood: along the line by its position, beside it by
    // its distance.
    const Vector2 d = getDirection();
    const Vector2 n = getRightPerpendicular();
    const Location2& s = mBaseSegment.getStart();
    const Location2 at(s.x + d.dx * mark.mPosition + n.dx * mark.mDistance,
                       s.y + d.dy * mark.mPosition + n.dy * mark.mDistance);
    dimenMark found;
    if (!attachMarkIn(*mPlan, nullptr, found, at, std::max(mPlan->getPickDistance(), 0.0101))) {
        return false;
    }
    // The mark keeps its own extension line settings and number offset.
    found.mExtension = mark.mExtension;
    found.mTextOffset = mark.mTextOffset;
    mark = found;
    return true;
}

void dimenLine::purgeDeadMarks()
{
    const bool reattach = mPlan != nullptr && !kindIsTransient(mKind);
    std::erase_if(mMarks, [&](dimenMark& mark) { return isDeadMark(mark) && !(reattach && reattachMark(mark)); });
}

void dimenLine::updateWallLayerIndexes()
{
    if (kindIsAxisLocked(mKind)) {
        return;
    }
    for (size_t i = 0; i < mMarks.size(); ++i) {
        dimenMark& mark = mMarks[i];
        const auto* wall = dynamic_cast<const Wall*>(mark.object);
        if (wall == nullptr || (wall->isCurved() && mark.flag1 != 0)) {
            continue;
        }
        const int part = mark.part == 0 ? wall->getCurrentPart() : mark.part;
        const int32_t layer = nearestWallLayer(*wall, part, markObjectPoint(i));
        if (layer != -1 && layer != mark.mPointIndex) {
            if (mPlan != nullptr) {
                mPlan->invalidateObject(this, -1, true);
            }
            mark.setPointIndex(layer);
        }
    }
}
