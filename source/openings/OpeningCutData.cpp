// How an opening cuts the layers of its wall: its cut kind and its
// rough-opening allowances.
#include "openings/opening.h"

namespace {

// Object kinds that keep their own size in the wall's layers.
constexpr int16_t kCutPlatformOpeningKind = 54;
constexpr int16_t kCutBayWindowKind = 11;
constexpr int16_t kCutBowWindowKind = 12;

} // namespace

std::array<int16_t, 3> opening::getRoughOpeningAllowances() const
{
    return mRoughOpening;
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
