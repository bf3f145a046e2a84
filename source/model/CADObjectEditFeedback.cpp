// The feedback a CAD object shows while an edit works on it.
#include "dimensions/TempDimenDefaults.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "cad/Line.h"
#include "model/CADObject.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kSource = "CadObj";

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

void CADObject::drawEditFeedback(edit&, bool) {}

void CADObject::drawEditFeedbackForPlan(edit& controller)
{
    genPlanInfo* info = planDefaultsOf(controller);
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(kSource, __LINE__, -1, "edit.getGenInfo()");
        return;
    }
    drawEditFeedback(controller, info->getTempDimenDefaults().isShown());
}
