// The question of the allowed-angles command of an edit area and what the
// answer does.
#include "dialogs/allowedAngDlg.h"
#include "document/Document.h"
#include "edit/CreateEditAreaBehavior.h"
#include "edit/EditAreaPolyline.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/TovelView.h"

bool EditAreaAllowedAnglesCommand::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    auto* area = dynamic_cast<EditAreaPolyline*>(controller.getObject());
    if (area == nullptr) {
        return false;
    }
    TovelView& view = controller.getView();
    area->analyzeWallAngles(view);
    int16_t count = 0;
    const int16_t choice =
        askAllowedAnglesAction(&view, area->getAngles(), area->getAngleWeights(), area->getOnAngleLength(), count);
    if (choice < 0) {
        return false;
    }
    Location2 pivot = controller.getPlanPoint();
    controller.getSnappedPoint(pivot);
    Document* document = view.getDocument();
    return area->applyAllowedAnglesChoice(choice, count, pivot, document != nullptr ? document->getGenInfo() : nullptr);
}
