// The material slots of a stair section and the plan defaults they fall
// back on.
#include <array>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "shape/moldingObject.h"
#include "stairs/stairSection.h"

namespace {

// The plan default kind of each slot; -1: the slot has no default.
constexpr std::array<int, stairSection::kNumberOfStairMaterials> kStairSlotDefaultKinds{21, 1, 20, 0, 19,
                                                                                       19, 20, -1, 2};

// Climbs from the section to its picture, the plan owning it, and that plan's document. The result
// is null when any link is absent or the picture's owner is not a plan, so callers test it before
// use.
const genPlanInfo* stairPlanDefaults(const stairSection& section)
{
    const picture* owner = section.getPicture();
    const auto* floor = owner != nullptr ? dynamic_cast<const plan*>(owner->getOwner()) : nullptr;
    const Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    return document != nullptr ? document->getGenInfo() : nullptr;
}

} // namespace

int16_t stairSection::getMaterialNumber(int32_t part) const
{
    return getMaterialNumber(part, false);
}

// A stored number wins whatever useDefaults says; the fallback is only for a slot holding
// kMaterialFromDefault. Even with useDefaults the result can be kMaterialFromDefault, as for an
// unset slot 7, which has no default kind.
int16_t stairSection::getMaterialNumber(int32_t part, bool useDefaults) const
{
    if (part < 0 || part >= kNumberOfStairMaterials) {
        return kMaterialFromDefault;
    }
    const int16_t stored = mFields.materials[size_t(part)];
    if (stored != kMaterialFromDefault || !useDefaults) {
        return stored;
    }
    // Tested here although getDefaultMaterialNumber tests it too: that one returns quietly, while
    // this reports the missing defaults.
    if (stairPlanDefaults(*this) == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return kMaterialFromDefault;
    }
    return getDefaultMaterialNumber(part);
}

int16_t stairSection::getDefaultMaterialNumber(int32_t part) const
{
    const genPlanInfo* defaults = stairPlanDefaults(*this);
    // The range test must stay ahead of the table lookup, which is unchecked. Part 4 asks the plan
    // for kind 19; part 7 finds -1 and gets kMaterialFromDefault.
    if (defaults == nullptr || part < 0 || part >= kNumberOfStairMaterials || kStairSlotDefaultKinds[size_t(part)] < 0) {
        return kMaterialFromDefault;
    }
    return defaults->getDefaultMaterialNumber(kStairSlotDefaultKinds[size_t(part)]);
}

void stairSection::setMaterialNumber(int32_t part, int16_t material)
{
    if (part < 0 || part >= kNumberOfStairMaterials) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "which < numberOfStairMaterials");
        return;
    }
    // Stored before the handrails are updated, because getMaterialNumber below reads this slot
    // back.
    mFields.materials[size_t(part)] = material;
    if (part != kRailingMaterialSlot) {
        return;
    }
    // The handrails are drawn in the railing's material: a resolved number
    // when one is chosen, else they follow the section.
    const int16_t railing = material != kMaterialFromDefault && stairPlanDefaults(*this) != nullptr
                                ? getMaterialNumber(kRailingMaterialSlot, true)
                                : kMoldingFollowsOwner;
    SparsePtrArray<moldingObject*>& moldings = getHandrailMoldings();
    for (int32_t i = 0; i < moldings.size(); ++i) {
        if (moldingObject* molding = moldings.getAt(i)) {
            molding->setMaterialNumber(0, railing);
        }
    }
}

void stairSection::collectMaterialIds(std::set<int16_t>& ids) const
{
    for (int32_t slot = 0; slot < kNumberOfStairMaterials; ++slot) {
        // Slot 5 counts only while mNewelSymbol is empty, and slot 6 only while mBalusterSymbol
        // is.
        if (slot == 7 || (slot == 5 && !mNewelSymbol.isEmpty()) || (slot == 6 && !mBalusterSymbol.isEmpty())) {
            continue;
        }
        // Defaults are asked for only when they can be reached, which keeps a section outside a
        // plan from raising the assertion; kMaterialFromDefault itself may then enter the set.
        ids.insert(getMaterialNumber(slot, stairPlanDefaults(*this) != nullptr));
    }
}
