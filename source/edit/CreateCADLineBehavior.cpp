#include "edit/CreateCADLineBehavior.h"

#include <array>

#include "app/TovelView.h"
#include "document/basePlan.h"
#include "edit/CreateCurveStrategy.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "model/lobject.h"

namespace {

constexpr int32_t kCode = 71;
constexpr int32_t kCursor = kCrossHairCursor;

// The commands that draw with this behaviour.
const std::array kRegistrations{
    ToolRegistration{20092, kCode, kCursor}, ToolRegistration{835, kCode, kCursor},
    ToolRegistration{20124, kCode, kCursor}, ToolRegistration{20128, kCode, kCursor},
    ToolRegistration{844, kCode, kCursor},   ToolRegistration{20203, kCode, kCursor},
    ToolRegistration{848, kCode, kCursor},   ToolRegistration{20204, kCode, kCursor},
    ToolRegistration{20206, kCode, kCursor}, ToolRegistration{20207, kCode, kCursor},
    ToolRegistration{20208, kCode, kCursor}, ToolRegistration{20209, kCode, kCursor},
    ToolRegistration{20205, kCode, kCursor},
};

} // namespace

bool isSplineLineMode(int32_t mode)
{
    switch (mode) {
    case 20128:
    case 20203:
    case 20204:
    case 20205:
    case 20207:
    case 20209:
        return true;
    default:
        return false;
    }
}

CreateCADLineBehavior::CreateCADLineBehavior(edit& owner, bool createNow) : CreationBehavior(owner, createNow)
{
    if (isSplineLineMode(owner.getMode())) {
        mStrategy = std::make_unique<CreateSplineStrategy>(*this);
    } else {
        mStrategy = std::make_unique<CreateLineStrategy>(*this);
    }
}

CreateCADLineBehavior::~CreateCADLineBehavior() = default;

bool CreateCADLineBehavior::mouseDown(lobject* copy)
{
    CreationBehavior::mouseDown(copy);
    return mStrategy->begin();
}

bool CreateCADLineBehavior::mouseDrag(lobject* copy)
{
    return copy != nullptr && mStrategy->update(*copy);
}

bool CreateCADLineBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject* copy)
{
    // The ends go onto the object that is placed, the new object itself.
    lobject* object = getEdit().getObject();
    lobject* target = object != nullptr ? object : copy;
    if (target == nullptr || !mStrategy->commit(*target)) {
        return false;
    }
    if (object == nullptr) {
        return true;
    }
    TovelView& view = getEdit().getView();
    // A line may not go onto a locked layer (a hidden one is offered to be
    // shown first); refused, it stays owned and ends with the gesture.
    if (!view.ensureLayerUsable(object->getEffectiveLayerId())) {
        return false;
    }
    basePlan* bPlan = view.getBasePlanPtr();
    if (bPlan == nullptr) {
        VIX_THROW(kVixNullPointer, "bPlan");
    }
    setOwnsObject(false);
    placeIntoPlan(*object, *bPlan);
    return true;
}

bool CreateCADLineBehavior::isFinished() const
{
    return mStrategy->isFinished();
}

bool CreateCADLineBehavior::rebuildsFeedbackEachUpdate() const
{
    return mStrategy->rebuildsFeedbackEachUpdate();
}

bool CreateCADLineBehavior::actsOnClick() const
{
    return mStrategy->isCentreArcMode();
}
