#include "roof/roofBaseline.h"

#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "roof/Roof.h"

namespace {

constexpr const char* kRoofBaselineSource = "RoofBaseline";
// A baseline without its roof plane.
constexpr int kRoofBaselineWithoutPlane = 272000002;

} // namespace

void roofBaseline::setOwner(lobject* owner)
{
    if (owner == nullptr) {
        getMessagingSystem().assertionFailed(kRoofBaselineSource, 27, -1, "rp != NULL");
        return;
    }
    mOwner = owner;
}

Roof* roofBaseline::getRoof() const
{
    // The second baseline of a curved plane reaches its plane through the
    // curve record, which does not yet know its plane.
    auto* plane = isCurveBaseline() ? nullptr : dynamic_cast<Roof*>(mOwner);
    if (plane == nullptr) {
        getMessagingSystem().assertionFailed(kRoofBaselineSource, 50, -1,
                                             isCurveBaseline() ? "cur != NULL && cur->getROwner() != NULL"
                                                               : "rp != NULL");
        throw VixException(kRoofBaselineSource, isCurveBaseline() ? 59 : 52, kRoofBaselineWithoutPlane);
    }
    return plane;
}

int32_t roofBaseline::update(int32_t mode)
{
    Line::update(mode);
    Roof* plane = getRoof();
    if (!isCurveBaseline()) {
        plane->recompute();
        plane->propagateBaseline();
    }
    return plane->update(mode);
}
