// Where a window's shutters can stand beside its jambs, and the boxes its
// window symbols (curtains, blinds, surround, capital, sill) fill on the
// faces of its wall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Openings closer than this along their wall meet.
double meetingDistance()
{
    return 0.5 * gRoundUnitsPerInch;
}

// The slots of the window symbols.
constexpr int kCurtainSlot = 0;
constexpr int kBlindSlot = 1;
constexpr int kSurroundSlot = 2;
constexpr int kCapitalSlot = 3;
constexpr int kSillSlot = 4;
// The option bits that put a lintel in place of the casing over the head,
// inside and outside.
constexpr uint32_t kInteriorLintelFlag = 0x80000;
constexpr uint32_t kExteriorLintelFlag = 0x100000;
// The frame sizes of the frame's bottom, side and top widths.
constexpr int kFrameBottomSize = 4;
constexpr int kFrameSideSize = 5;
constexpr int kFrameTopSize = 6;

// A size in sub-units as a length; an unset size is none.
double treatmentLength(int16_t size)
{
    return size == opening::kSizeFromDefault ? 0.0 : size * gFineIncrement;
}

} // namespace

// A window's own value wins whenever it differs from kSizeFromDefault, so a stored 0 is a real
// position and does not fall through to the default.
int16_t nwindow::getResolvedTreatmentPosition(int n) const
{
    const int16_t own = getTreatmentPosition(n);
    return own != kSizeFromDefault ? own : getDefaultTreatmentPosition(n);
}

// Reads the default window's stored value, not its resolved one. The lookup therefore goes one
// level deep and ends at the built-in values below, even when this window is itself the default
// window.
int16_t nwindow::getDefaultTreatmentPosition(int n) const
{
    if (const nwindow* fallback = getDefaultWindow()) {
        const int16_t value = fallback->getTreatmentPosition(n);
        if (value != kSizeFromDefault) {
            return value;
        }
    }
    const int32_t inch = gStepsPerInch;
    switch (n) {
    case 0:
    case 1:
    case 2:
        return static_cast<int16_t>(inch);
    case 3:
    case 4:
        return static_cast<int16_t>(12 * inch);
    case 5:
        // Position 5 is a whole width, the window's own plus 12 inches: a 36 inch window gets 48,
        // or 6 beyond each side. The clamp keeps the result below kSizeFromDefault, so it can't
        // read as unset.
        return static_cast<int16_t>(
            std::clamp<long>(std::lround(getWidth() / gFineIncrement) + 12 * inch, 0, kSizeFromDefault - 1));
    default:
        return 0;
    }
}

// State 0 hides a symbol even if the slot still holds one. Callers must expect null for other
// states too, as a slot can be empty.
const baseSymbol* nwindow::getShownWindowSymbol(int slot) const
{
    if (slot < 0 || slot >= kSymbolCount || getSymbolStateOf(slot) == 0) {
        return nullptr;
    }
    return getWindowSymbol(slot);
}

// Left and right are measured from the window's centre. With presentOnly false, slots without a
// symbol get their boxes as well.
std::vector<nwindow::TreatmentBox> nwindow::getTreatmentBoxes(bool exterior, bool presentOnly) const
{
    std::vector<TreatmentBox> boxes;
    const double width = getWidth();
    // The curtain and capital extents include more than the width, so without this exit they could
    // give boxes for a window of no width.
    if (width <= 0.0) {
        return boxes;
    }
    const double half = width / 2.0;
    const double bottom = getBottomHeight() * gFineIncrement;
    const double top = getTopHeight() * gFineIncrement;
    const double inch = gRoundUnitsPerInch;
    const uint32_t flags = getStateFlags();
    const auto position = [&](int n) { return getResolvedTreatmentPosition(n) * gFineIncrement; };
    const auto casingOf = [&](int face) {
        const uint32_t suppressed = face == 1 ? kExteriorCasingSuppressed : kInteriorCasingSuppressed;
        return (flags & suppressed) != 0 ? 0.0 : std::max(0.0, getSizeLength(face));
    };
    const auto add = [&](int slot, double left, double right, double low, double high) {
        if (presentOnly && getShownWindowSymbol(slot) == nullptr) {
            return;
        }
        // Drops empty or inverted boxes, such as a blind whose frame sides take up the whole
        // width.
        if (right > left && high > low) {
            boxes.push_back({slot, left, right, low, high});
        }
    };
    if (!exterior) {
        const double casing = casingOf(0);
        // A lintel changes only the height over the head; the sides still use the casing width.
        const double head = (flags & kInteriorLintelFlag) != 0 ? std::max(0.0, getSizeLength(2)) : casing;
        const double reach = half + casing + position(0);
        // Position 1 is the curtain's lower edge as a height of its own, not an offset from the
        // window's bottom.
        add(kCurtainSlot, -reach, reach, position(1), top + position(2) + head);
        // Within the frame, a tenth of a nominal inch clear of it all round.
        const double side = treatmentLength(getResolvedFrameSize(kFrameSideSize));
        const double blindHalf = half - side - 0.1 * inch;
        const double blindTop = top - treatmentLength(getResolvedFrameSize(kFrameTopSize)) - 0.1 * inch;
        double blindBottom = bottom + treatmentLength(getResolvedFrameSize(kFrameBottomSize)) + 0.1 * inch;
        if (const baseSymbol* blind = getShownWindowSymbol(kBlindSlot)) {
            const double own = blind->getDimension(2);
            // A blind's own height counts only below a third of the space: in 48 inches, a 12 inch
            // blind hangs 12 down from the top, while a 16 inch one fills the space.
            if (own > 0.0 && own * 3.0 < blindTop - blindBottom) {
                blindBottom = blindTop - own;
            }
        }
        add(kBlindSlot, -blindHalf, blindHalf, blindBottom, blindTop);
        return boxes;
    }
    const double casing = casingOf(1);
    const double reveal = std::max(0.0, getSizeLength(5));
    const double cased = casing + reveal;
    const bool hasCasing = casing > 0.0;
    // The reveal widens the sides only together with a casing: casing 3 and reveal 1 give 4, no
    // casing gives 0.
    const double beside = hasCasing ? cased : 0.0;
    const double head =
        hasCasing ? ((flags & kExteriorLintelFlag) != 0 ? std::max(0.0, getSizeLength(3)) : casing) + reveal : 0.0;
    add(kSurroundSlot, -half - beside, half + beside, bottom - cased, top + head);
    const double capitalHalf = position(5) / 2.0;
    add(kCapitalSlot, -capitalHalf, capitalHalf, top + head, top + head + position(3));
    // One inch comes off the projection, so a projection of 1 inch ends flush with the casing and
    // 3 inches reaches 2 past it.
    const double sillHalf = half + beside + (getSillProjectionOf(1) * gFineIncrement - inch);
    const double sillTop = bottom - beside;
    add(kSillSlot, -sillHalf, sillHalf, sillTop - position(4), sillTop);
    return boxes;
}

// Bits are only cleared here; a neighbour that moves away does not bring a shutter back through
// this method.
void nwindow::updateNeighbourJoins()
{
    const Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const double start = getPositionAlong() - getWidth() / 2.0;
    const double end = getPositionAlong() + getWidth() / 2.0;
    uint32_t flags = mTreatmentFlags;
    for (const lobject* object : wall->getOpeningList()) {
        const auto* other = dynamic_cast<const opening*>(object);
        if (other == nullptr || other == this) {
            continue;
        }
        const double otherStart = other->getPositionAlong() - other->getWidth() / 2.0;
        const double otherEnd = other->getPositionAlong() + other->getWidth() / 2.0;
        // The distance counts in both directions, so a small gap and a small overlap both meet,
        // but a neighbour overlapping by more than the tolerance does not.
        if (std::fabs(otherEnd - start) <= meetingDistance()) {
            flags &= ~kShutterAtStart;
        }
        if (std::fabs(otherStart - end) <= meetingDistance()) {
            flags &= ~kShutterAtEnd;
        }
    }
    mTreatmentFlags = flags;
}
