#include "dimensions/CreateDimenLineBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/Line.h"
#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/EditObjectCopy.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

constexpr int32_t kManualDimensionCommand = 459;
constexpr int32_t kManualDimensionBehavior = 89;

const std::array kManualDimensionRegistration{
    ToolRegistration{kManualDimensionCommand, kManualDimensionBehavior, kCrossHairCursor},
};

} // namespace

CreateDimenLineBehavior::CreateDimenLineBehavior(edit& owner) : CreationBehavior(owner, true)
{
    // The indicators at the ends of lines would hide the marks being made.
    PrefMgr& prefs = getPrefMgr();
    if (prefs.getFlag(kPrefStartEndLineIndicators2)) {
        prefs.setFlag(kPrefStartEndLineIndicators2, false);
        mSavedStartEndIndicators = true;
    }
}

CreateDimenLineBehavior::~CreateDimenLineBehavior()
{
    if (mSavedStartEndIndicators) {
        getPrefMgr().setFlag(kPrefStartEndLineIndicators2, true);
    }
}

double CreateDimenLineBehavior::pixelsPerUnitOf(const TovelView& view)
{
    return std::fabs(view.getTransform().getScaleX());
}

bool CreateDimenLineBehavior::isTooShort(double planDistance, double pixelsPerUnit)
{
    return planDistance < 2.0 * gRoundUnitsPerInch && planDistance * pixelsPerUnit < 10.0;
}

void CreateDimenLineBehavior::adjustSnapAlgorithms(SnapAlgorithmList& algorithms)
{
    if (!mDragging || !getPrefMgr().getFlag(kPrefCadSnapToObject)) {
        return;
    }
    for (const int32_t kind : {7, 18, 17}) {
        const auto found = std::find_if(algorithms.begin(), algorithms.end(), [kind](const auto& algorithm) {
            return algorithm != nullptr && algorithm->getKind() == kind;
        });
        if (found != algorithms.end()) {
            algorithms.insert(found,
                              std::make_shared<ClosestPointSnapAlgorithm>(Location3(mAnchor.x, mAnchor.y, 0.0)));
            return;
        }
    }
}

bool CreateDimenLineBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    setStartPoint(getCurrentPoint());
    mAnchor = getStartPoint();
    mCurrent = mAnchor;
    mDragging = true;
    // Rooms first, so that the line finds the walls as they stand now.
    TovelView& view = getEdit().getView();
    if (auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr())) {
        floor->rebuildRooms(0, kVersionNewest);
    }
    return true;
}

std::unique_ptr<dimenLine> CreateDimenLineBehavior::buildLine(TovelView& view) const
{
    basePlan* plan = view.getBasePlanPtr();
    if (plan == nullptr) {
        VIX_THROW(kVixNullPointer, "_view.getBasePlanPtr()");
    }
    if (isTooShort(mAnchor.distanceTo(mCurrent), pixelsPerUnitOf(view))) {
        return nullptr;
    }
    // Drawn by hand, in creation mode 0, not yet in the plan.
    auto line = std::make_unique<dimenLine>(dimenLine::getAttachmentMargin(), plan, &view, 0);
    line->setBaseSegment(pvector(mAnchor, mCurrent));
    line->collectPoints(view);
    if (!line->marksFromPoints(view, pixelsPerUnitOf(view))) {
        return nullptr;
    }
    // Marks that a close zoom kept apart by a hair are one.
    line->mergeCloseMarks();
    if (line->getMarks().size() < 2) {
        return nullptr;
    }
    line->chooseReferenceMark();
    return line;
}

bool CreateDimenLineBehavior::mouseDrag(lobject* copy)
{
    mCurrent = getCurrentPoint();
    auto* feedback = dynamic_cast<dimenLine*>(copy);
    if (feedback == nullptr) {
        VIX_THROW(kVixNullPointer, "feedbackDim");
    }
    TovelView& view = getEdit().getView();
    std::unique_ptr<dimenLine> candidate;
    double s = 0.0;
    double e = 0.0;
    basePlan* plan = view.getBasePlanPtr();
    if (plan != nullptr && findLineToBreak(*plan, view, s, e) == nullptr) {
        candidate = buildLine(view);
    }
    if (candidate != nullptr) {
        feedback->takeMarksOf(*candidate);
    } else {
        feedback->getMarks().clear();
    }
    updateGuide(*feedback);
    return true;
}

bool CreateDimenLineBehavior::guideApplies(const Vector2& segment, const Vector2& drag, const Vector2& direction)
{
    constexpr double tolerance = 2.220446e-12;
    if (!(segment.length > 0.0)) {
        return false;
    }
    if (drag.isSameDirection(direction, tolerance)) {
        return segment.isSameDirection(direction, tolerance);
    }
    // A line turned against the drag: the guide runs back along it.
    return !segment.isSameDirection(direction, tolerance) && segment.isParallelTo(direction, tolerance);
}

void CreateDimenLineBehavior::updateGuide(const dimenLine& feedback)
{
    // The previous step's guide goes first.
    if (mGuide != nullptr) {
        const std::vector<EditObjectCopy>& copies = getFeedbackCopies();
        if (mGuideSlot < copies.size() && copies[mGuideSlot].getFirst() == mGuide) {
            truncateFeedbackCopies(mGuideSlot);
        }
        mGuide.reset();
    }
    pvector guide(mAnchor, mCurrent);
    if (!feedback.getMarks().empty()) {
        const Location2 end = feedback.getEndPoint();
        guide = pvector(end, mCurrent);
        if (!guideApplies(guide.getVector(), Vector2(mAnchor, mCurrent), feedback.getDirection())) {
            return;
        }
    }
    if (!(guide.getLength() > 0.0)) {
        return;
    }
    mGuide = std::make_shared<Line>(guide);
    mGuideSlot = getFeedbackCopies().size();
    addFeedbackCopy(EditObjectCopy(mGuide));
}

dimenLine* CreateDimenLineBehavior::findLineToBreak(basePlan& plan, TovelView& view, double& s, double& e) const
{
    const double scale = pixelsPerUnitOf(view);
    double search = view.getViewType() == 1 ? plan.getPickDistance() : 1.0;
    if (scale > 0.0) {
        search = std::min(search, 16.0 / scale);
    }
    const Vector2 drag(mAnchor, mCurrent);
    const double unitModule = 12.0 * gRoundUnitsPerInch;
    dimenLine* found = nullptr;
    for (lobject* object : plan.getDimensionList()) {
        auto* line = dynamic_cast<dimenLine*>(object);
        if (line == nullptr || line->getMarks().size() < 2 || !line->isShownIn(view) ||
            !line->isParallelTo(drag, 0.0001)) {
            continue;
        }
        const double distance = std::fabs(line->pointSide(mAnchor));
        if (distance > search) {
            continue;
        }
        double from = line->distanceAlong(mAnchor);
        double to = line->distanceAlong(mCurrent);
        if (!line->isSameDirection(drag, 0.0001)) {
            std::swap(from, to);
        }
        const double first = line->getMarks().front().mPosition;
        const double last = line->getMarks().back().mPosition;
        const double length = last - first;
        // Beside the line rather than along it.
        const double r = std::min(std::fabs(first - from), std::fabs(to - last));
        if (length < r && r > drag.length) {
            continue;
        }
        const double before = std::max(first - from, 0.0);
        const double beyond = std::max(to - last, 0.0);
        if (before < 0.25 * length && (beyond < 0.5 * length || beyond < 2.0 * unitModule)) {
            found = line;
            search = distance;
            s = from;
            e = to;
        }
    }
    return found;
}

void CreateDimenLineBehavior::breakLine(TovelView&, basePlan& plan, dimenLine& line, double s, double e)
{
    plan.invalidateObject(&line, -1, true);
    std::vector<lobject*> kept;
    std::vector<dimenLine*> pieces;
    // From the last gap to the first, so that splitting leaves the indexes
    // of the gaps still to visit unchanged.
    for (size_t i = line.getMarks().size() - 1; i-- > 0;) {
        const double p0 = line.getMarks()[i].mPosition;
        const double p1 = line.getMarks()[i + 1].mPosition;
        const double uncovered = std::max(s - p0, 0.0) + std::max(p1 - e, 0.0);
        if (0.25 * (p1 - p0) > uncovered) {
            if (line.getDimensionKind() == dimenLine::kDimenUnset) {
                line.setDimensionKind(dimenLine::kDimenManual);
            }
            if (std::unique_ptr<dimenLine> rest = line.split(i)) {
                pieces.push_back(rest.get());
                rest->setPlan(&plan);
                plan.getDimensionList().push_back(rest.release());
            }
        }
    }
    for (dimenLine* piece : pieces) {
        if (piece->getMarks().size() > 1) {
            kept.push_back(piece);
        }
    }
    const Vector2& d = line.getBaseSegment().getVector();
    if (line.getMarks().size() > 1 && std::fabs(d.dx) + std::fabs(d.dy) > 0.5) {
        kept.insert(kept.begin(), &line);
    } else {
        std::erase(plan.getDimensionList(), &line);
        delete &line;
    }
    // The tool's own line leaves with the gesture; the pieces are selected.
    discardObject();
    setOwnsObject(false);
    getEdit().selectObjects(kept);
    deleteOrphanCallouts(plan);
}

bool CreateDimenLineBehavior::commit(TovelView& view)
{
    if (isTooShort(mAnchor.distanceTo(mCurrent), pixelsPerUnitOf(view))) {
        return false;
    }
    basePlan* plan = view.getBasePlanPtr();
    if (plan == nullptr) {
        VIX_THROW(kVixNullPointer, "_view.getBasePlanPtr()");
    }
    double s = 0.0;
    double e = 0.0;
    if (dimenLine* toBreak = findLineToBreak(*plan, view, s, e)) {
        if (!view.ensureLayerUsable(toBreak->getEffectiveLayerId())) {
            deleteOrphanCallouts(*plan);
            return false;
        }
        breakLine(view, *plan, *toBreak, s, e);
        return true;
    }
    std::unique_ptr<dimenLine> built = buildLine(view);
    if (built == nullptr) {
        return false;
    }
    // The tool's own object becomes the new line, so it stays selected.
    auto* object = dynamic_cast<dimenLine*>(getEdit().getObject());
    if (object == nullptr) {
        VIX_THROW(kVixNullPointer, "*iter");
    }
    object->takeMarksOf(*built);
    object->setPlan(plan);
    if (!view.ensureLayerUsable(object->getEffectiveLayerId())) {
        deleteOrphanCallouts(*plan);
        return false;
    }
    registerDimensionable(plan->getDocument(), *object, plan);
    setOwnsObject(false);
    plan->getDimensionList().push_back(object);
    plan->invalidateObject(object, -1, true);
    return true;
}

bool CreateDimenLineBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    mCurrent = getCurrentPoint();
    return commit(getEdit().getView());
}
