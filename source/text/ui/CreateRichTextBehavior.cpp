#include "text/CreateRichTextBehavior.h"

#include <memory>

#include "app/basePlanWindow.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/TovelView.h"
#include "text/TextBox.h"

void placeTextBoxAtAnchor(TextBox& box, const Location2& anchor)
{
    const pvector& axis = box.getAxis();
    const Vector2& down = axis.getVector();
    // The reading direction: the axis turned by +90 degrees.
    const double acrossX = -down.dy;
    const double acrossY = down.dx;
    const double half = box.getWidth() / 2.0;
    double shift = half;
    switch (box.getAlignment()) {
    case 1:
    case 4:
        shift = 0.0;
        break;
    case 2:
        shift = -half;
        break;
    default:
        break;
    }
    box.setAxis(pvector(Location2(anchor.x + acrossX * shift, anchor.y + acrossY * shift), down));
}

CreateRichTextBehavior::CreateRichTextBehavior(edit& owner) : CreationBehavior(owner, true) {}

bool CreateRichTextBehavior::mouseDown(lobject* copy)
{
    if (getMouseButton() == 1) {
        return false;
    }
    if (!CreationBehavior::mouseDown(copy)) {
        return false;
    }
    if (auto* box = dynamic_cast<TextBox*>(getEdit().getObject())) {
        mDefaultDown = box->getAxis().getVector();
        mDefaultWidth = box->getWidth();
        mSized = true;
        box->setWidth(0.0);
        box->setAxis(pvector(getStartPoint(), Vector2(0.0, 0.0)));
    }
    return true;
}

bool CreateRichTextBehavior::mouseDrag(lobject*)
{
    if (auto* box = dynamic_cast<TextBox*>(getEdit().getObject())) {
        box->setFromCorners(getStartPoint(), getCurrentPoint());
    }
    return true;
}

bool CreateRichTextBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    TovelView& view = controller.getView();
    auto* box = dynamic_cast<TextBox*>(controller.getObject());
    if (box == nullptr) {
        return false;
    }
    // A click on a box the mode can edit is that box's.
    if (controller.withinClickTolerance()) {
        if (basePlanWindow* window = view.getWindow();
            window != nullptr && window->hasObjectAt(view, controller.getDownPoint())) {
            return false;
        }
    }
    // Where the button went down, in the plan.
    const Location2 anchor = getStartPoint();
    if (mSized) {
        box->setAxis(pvector(anchor, mDefaultDown));
        box->setWidth(mDefaultWidth);
    }
    if (box->openDialog(controller) == 0) {
        return false;
    }
    box->fitToText();
    placeTextBoxAtAnchor(*box, anchor);
    // An empty text places nothing.
    if (box->isEmpty() || !view.ensureLayerUsable(box->getEffectiveLayerId())) {
        return false;
    }
    basePlan* target = controller.getBasePlanPtr();
    if (target == nullptr) {
        VIX_THROW(kVixNullPointer, "getEdit().getBasePlanPtr()");
    }
    setOwnsObject(false);
    placeIntoPlan(*box, *target);
    box->registerWithDocument(target, false);
    return true;
}

TextBox* createTextBoxWithArrow(TovelView& view, const Location2& point)
{
    if (view.getGenInfo() == nullptr) {
        VIX_THROW(kVixNullPointer, "view.getGenInfo()");
    }
    std::unique_ptr<TextBox> box(createDefaultTextBox(view.getDocument()));
    box->setAddArrow(true);
    edit* asking = new edit(view);
    asking->setObject(box.get());
    const int32_t result = box->openDialog(*asking);
    asking->setObject(nullptr);
    edit::destroy(asking);
    if (result == 0 || box->isEmpty()) {
        return nullptr;
    }
    box->fitToText();
    placeTextBoxAtAnchor(*box, point);
    return box.release();
}
