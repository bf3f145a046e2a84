// The feedback a CAD object shows while an edit works on it.
#include <memory>
#include <vector>

#include "dimensions/TempDimenDefaults.h"
#include "dimensions/dimenLine.h"
#include "foundation/Units.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "cad/Line.h"
#include "model/CADObject.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kCADObjectEditFeedbackSource = "CadObj";

// The plan defaults an edit works with: those of its plan, else of its view.
genPlanInfo* planDefaultsOf(const edit& controller)
{
    if (const basePlan* plan = controller.getPlan()) {
        if (genPlanInfo* info = plan->getGenInfo()) {
            return info;
        }
    }
    return controller.getView().getGenInfo();
}

} // namespace

pvector CADObject::getEditedLine(const edit& controller) const
{
    if (const Line* line = controller.getSelectedEdgeLine()) {
        return line->getBox();
    }
    const int32_t edge = controller.getSelectedEdge();
    if (edge >= 0 && edge < numEdges()) {
        return getEdgeBox(edge);
    }
    return getBox();
}

namespace {

// The temporary dimensions stand this far off the segment, in rounded inches.
constexpr double kTempDimensionOffset = 48.0;
// The kind of the extent dimensions an edit draws and forgets.
constexpr int16_t kTempDimensionKind = 5;

// The segment of this object that the edit works on: the edge line it
// picked when that is one of this object's own, else its edge of the
// picked number, else the box line. An edited copy has edge lines of its
// own, so the one picked on the original stands only for its number.
pvector editedSegmentOf(const CADObject& object, const edit& controller)
{
    if (const Line* line = controller.getSelectedEdgeLine()) {
        if (line == &object || static_cast<const void*>(line->getOwnerPolyLine()) == &object) {
            return line->getBox();
        }
    }
    const int32_t edge = controller.getSelectedEdge();
    if (edge >= 0 && edge < object.numEdges()) {
        return object.getEdgeBox(edge);
    }
    return object.getBox();
}

} // namespace

void CADObject::drawEditFeedback(edit& controller, bool shown)
{
    drawingContext* context = controller.getFeedbackContext();
    if (!shown || context == nullptr) {
        return;
    }
    const pvector segment = editedSegmentOf(*this, controller);
    const double length = segment.getLength();
    if (!(length > 0.0)) {
        return;
    }
    // The whole segment, and where the pointer's projection splits it.
    std::vector<pvector> measured{segment};
    const double along = segment.distanceAlong(STARTV, controller.getPlanPoint());
    const double margin = length * 1e-6;
    if (along > margin && along < length - margin) {
        const Location2 split = segment.getPointAlong(along, STARTV);
        measured.emplace_back(segment.getStart(), split);
        measured.emplace_back(split, segment.getEndPoint(ENDV));
    }
    const double offset = kTempDimensionOffset * gRoundUnitsPerInch;
    const basePlan* plan = controller.getPlan();
    for (const pvector& part : measured) {
        const std::unique_ptr<dimenLine> dimension(dimenLine::makeMeasuring(part, offset, kTempDimensionKind, plan));
        dimension->normalise();
        dimension->drawObject(*context);
    }
}

void CADObject::drawEditFeedbackForPlan(edit& controller)
{
    genPlanInfo* info = planDefaultsOf(controller);
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(kCADObjectEditFeedbackSource, __LINE__, -1, "edit.getGenInfo()");
        return;
    }
    drawEditFeedback(controller, info->getTempDimenDefaults().isShown());
}
