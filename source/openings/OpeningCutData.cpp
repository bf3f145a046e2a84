// How an opening cuts the layers of its wall: its cut kind and its
// rough-opening allowances.
#include "openings/opening.h"

#include "document/plan.h"
#include "wall/Wall.h"

namespace {

// Object kinds that keep their own size in the wall's layers.
constexpr int16_t kCutPlatformOpeningKind = 54;
constexpr int16_t kCutBayWindowKind = 11;
constexpr int16_t kCutBowWindowKind = 12;
// The slot of the plan's default door among its default objects.
constexpr int kCutDefaultDoorSlot = 1;

} // namespace

std::array<int16_t, 3> opening::getRoughOpeningAllowances() const
{
    std::array<int16_t, 3> values = mRoughOpening;
    // What the opening leaves unset the plan's default door gives.
    const Wall* wall = getWall();
    const plan* floor = wall != nullptr ? wall->getFloor() : nullptr;
    if (floor == nullptr || floor->getGenInfo() == nullptr) {
        return values;
    }
    const auto* door = dynamic_cast<const opening*>(floor->getDefaultObject(kCutDefaultDoorSlot));
    if (door == nullptr || door == this) {
        return values;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == kNoAllowance) {
            values[i] = door->mRoughOpening[i];
        }
    }
    return values;
}

void opening::setRoughOpeningAllowance(RoughOpeningAllowance which, int16_t value)
{
    mRoughOpening.at(static_cast<size_t>(which)) = value;
}

bool opening::takesRoughOpeningAllowances() const
{
    const int16_t kind = which();
    return kind != kCutPlatformOpeningKind && kind != kCutBayWindowKind && kind != kCutBowWindowKind;
}
