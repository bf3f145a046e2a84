// What a railing wall hands to the railing builder and to the materials list,
// and the symbol modes it takes from the plan defaults' railing prototypes.
#include <algorithm>
#include <cmath>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/moldingObject.h"
#include "stairs/stairSpec.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace wall_railing {

// The plan defaults' prototypes of a railing, a fence and a deck railing.
constexpr int kRailingDefaultKind = 4;
constexpr int kFenceDefaultKind = 15;
constexpr int kDeckRailingDefaultKind = 23;

// The newel value of the builder record that newel symbols need at least.
constexpr int16_t kNewelSymbolDetail = 14;

int32_t toDivisions(double length)
{
    return static_cast<int32_t>(std::lround(length / gFineIncrement));
}

} // namespace wall_railing

using namespace wall_railing;

// --- The builder's description --------------------------------------------------------

int32_t railingSpec::balusterCount(double length) const
{
    const double baluster = balusterSpacing * gFineIncrement;
    const double newel = newelSpacing * gFineIncrement;
    // Both spacings are divisors below, so a zero or negative one gives no balusters at all.
    if (baluster <= 0.0 || newel <= 0.0) {
        return 0;
    }
    // A baluster is dropped for each newel spacing, and truncation comes once, after the
    // subtraction. With length 30, baluster spacing 12 and newel spacing 40, 2.5 - 0.75 = 1.75
    // gives 1; truncating each quotient first would give 2.
    return static_cast<int32_t>(std::trunc(length / baluster - length / newel));
}

// Adds newels at the ends to those along the run. A run of 2.5 newel spacings with codes 0 and 5
// gives 1 + 2 = 3.
int32_t railingSpec::newelCount(double length, int16_t startCode, int16_t endCode) const
{
    if ((railingFlags & kSolid) != 0) {
        return 0;
    }
    const double newel = newelSpacing * gFineIncrement;
    int32_t count = 0;
    for (int16_t code : {startCode, endCode}) {
        // Code 5 must stay out of this list, because endPostCount counts that end and it would
        // otherwise be counted twice.
        if (code == 0 || code == 1 || code == 2 || code == 6) {
            ++count;
        }
    }
    if (newel > 0.0) {
        count += static_cast<int32_t>(std::trunc(length / newel));
    }
    // Two newels do not fit in a run shorter than two newel widths, so the count collapses to one.
    // A count of zero stays zero.
    if (length < 2.0 * newelWidth * gFineIncrement && count >= 1) {
        count = 1;
    }
    return count;
}

int32_t railingSpec::endPostCount(double length, int16_t startCode, int16_t endCode) const
{
    // The same length limit as in newelCount, so a very short run keeps at most its single newel
    // and gets no end posts.
    if ((railingFlags & kSolid) != 0 || length < 2.0 * newelWidth * gFineIncrement) {
        return 0;
    }
    return (startCode == 5 ? 1 : 0) + (endCode == 5 ? 1 : 0);
}

void Wall::fillRailingSpec(railingSpec& spec) const
{
    // The branches below skip some fields, so the reset keeps a reused record from carrying over
    // another wall's values.
    spec = railingSpec();
    spec.railingFlags = mRailingFlags;
    spec.halfRailWidth = getRailWidth() / 2.0;
    spec.railingHeight = mRailingHeight;
    spec.railValue = mRailValue;
    spec.clearHeight = getRailingHeight();
    if ((mRailingFlags & 0x10) != 0) {
        spec.overheadBeam = toDivisions(getThickness());
    }
    spec.balusterSpacing = mBalusterSpacing;
    spec.balusterWidth = mBalusterWidth;
    spec.newelSpacing = mNewelSpacing;
    // A stored newel width below 1 means the newel is as thick as the wall.
    spec.newelWidth = mNewelWidth < 1 ? toDivisions(getThickness()) : mNewelWidth;
    spec.newelHeight = mNewelHeight;
    spec.balusterMode = mSymbolModes[0];
    spec.newelMode = mSymbolModes[1];
    if (spec.newelMode == 1 || spec.newelMode == 2) {
        // Raises the value but never lowers it: 10 would become 14, while 20 would stay.
        spec.newelDetail = std::max(spec.newelDetail, kNewelSymbolDetail);
    }
    const auto* rail = dynamic_cast<const moldingObject*>(mMouldings->getAt(0));
    const bool panels = (mRailingFlags & railingSpec::kPanels) != 0;
    const bool solid = (mRailingFlags & railingSpec::kSolid) != 0;
    // The solid flag wins over the panel flag: with both set, neither this branch nor the baluster
    // branch runs.
    if (panels && !solid) {
        spec.panelWidth = mBalusterWidth;
        spec.panelSymbol = getSymbol(2);
        if (spec.panelSymbol == nullptr && mSymbolModes[2] == 1) {
            // A panel of its own: a frame of baluster width under the rail,
            // standing on a margin of an inch and a half.
            spec.panelFrameWidth = mBalusterWidth;
            spec.panelRailWidth = rail != nullptr ? rail->getProfileWidth() : 0;
            spec.panelRailHeight = rail != nullptr ? rail->getProfileHeight() : 0;
            spec.panelBottomMargin = static_cast<int32_t>(1.5 * gStepsPerInch);
            // Needs clearHeight, the rail height and the margin set first. For 1000, 100 and 50
            // the panel is 850 high; without a rail profile it would be 950.
            spec.panelHeight = spec.clearHeight - spec.panelRailHeight - spec.panelBottomMargin;
            spec.panelInnerMargin = spec.panelFrameWidth;
        }
    }
    if (!panels && !solid) {
        spec.balusterSymbol = getSymbol(0);
        spec.railHeight = getRailHeight();
    }
    spec.newelSymbol = getSymbol(1);
    // Although the method is const, it writes the wall's rail material into the wall's own
    // mouldings, so the builder finds them matching.
    const int16_t railMaterial = getMaterialNumber(0);
    for (int32_t i = 0; i < mMouldings->size(); ++i) {
        if (lobject* moulding = mMouldings->getAt(i)) {
            moulding->setMaterialNumber(0, railMaterial);
        }
    }
    // The record only borrows this list and must not be used after the list is gone.
    spec.mouldings = mMouldings.get();
    bool exterior = isFence() || isDeckRailing();
    if (!exterior) {
        // Other railings are judged by the room found at mid-length on side 0; with no room there
        // they count as interior.
        if (const RoomWallSide* link = findRoomWallSide(0, getLength() / 2.0, false);
            link != nullptr && link->roomPtr != nullptr) {
            exterior = link->roomPtr->getRoomTypeGroup() == 0;
        }
    }
    spec.exterior = exterior;
    spec.railMaterial = railMaterial;
    spec.edgeMaterial = getMaterialNumber(3);
}

// --- Defaults from the prototypes ----------------------------------------------------------

void Wall::applyRailingDefaults(int32_t kind)
{
    if (!isRailing()) {
        return;
    }
    // The fence bits are tested first, so flags 0x22000 choose 15, not 23.
    const int prototypeKind = (mRailingFlags & 0x6000) != 0    ? kFenceDefaultKind
                              : (mRailingFlags & 0x20000) != 0 ? kDeckRailingDefaultKind
                                                               : kRailingDefaultKind;
    genPlanInfo* info = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    const auto* prototype = info != nullptr ? dynamic_cast<const Wall*>(info->getDefaultObject(prototypeKind)) : nullptr;
    if (prototype == nullptr) {
        getMessagingSystem().assertionFailed(__FILE__, __LINE__, -1, "defWall != NULL");
        return;
    }
    // Only slots 0 (balusters) and 1 (newels) take defaults; the panel slot 2 is left as it is.
    // The check also guards the array index below.
    if (kind != 0 && kind != 1) {
        return;
    }
    const int16_t mode = prototype->mSymbolModes[size_t(kind)];
    mSymbolModes[size_t(kind)] = mode;
    if (mode == 2) {
        if (const baseSymbol* symbol = prototype->getSymbol(kind)) {
            // The wall gets a clone, so it does not share the symbol object that belongs to the
            // plan's prototype.
            setSymbol(kind, static_cast<baseSymbol*>(symbol->clone()));
        }
    }
}
