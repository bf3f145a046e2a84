// The door's materials recorded by name while it travels between
// documents, passed on to its library object, leaf and hardware symbols.
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "openings/door.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

namespace {

// The symbol's own material part, if it keeps one.
MaterialObject* materialsOfDoorSymbol(lobject* symbol)
{
    // A null symbol gives null, so callers can pass empty leaf and hardware slots straight in and
    // test the result once.
    return symbol != nullptr ? symbol->getMaterialObject() : nullptr;
}

} // namespace

void door::recordMaterials(const genPlanInfo* info)
{
    // Without a given info the door finds its own: the wall's plan when it stands in a wall, else
    // its own plan pointer. If neither leads to an info, the assertion is reported and nothing is
    // recorded.
    if (info == nullptr) {
        const basePlan* home = getWall() != nullptr ? getWall()->getPlan() : getBasePlanPtr();
        const genPlanInfo* gInfo = home != nullptr ? home->getGenInfo() : nullptr;
        if (gInfo == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
            return;
        }
        info = gInfo;
    }
    // A library object records its own materials in place of the two casings, so the casing
    // numbers are captured only when there is none.
    if (getOpeningSymbol() != nullptr) {
        if (MaterialObject* own = materialsOfDoorSymbol(getOpeningSymbol())) {
            own->recordMaterials(info);
        }
    } else {
        captureMaterial(*info, kPartInteriorTrim, getCasingMaterial(0));
        captureMaterial(*info, kPartExteriorTrim, getCasingMaterial(1));
    }
    // The same choice for leaf and glass: a leaf symbol speaks for both, and the door's own
    // numbers count only without one.
    if (mDoorSymbol != nullptr) {
        if (MaterialObject* own = materialsOfDoorSymbol(mDoorSymbol)) {
            own->recordMaterials(info);
        }
    } else {
        captureMaterial(*info, kPartLeaf, mDoorMaterial);
        captureMaterial(*info, kPartGlass, getGlassMaterial());
    }
    for (baseSymbol* hardware : mHandleSymbol) {
        if (MaterialObject* own = materialsOfDoorSymbol(hardware)) {
            own->recordMaterials(info);
        }
    }
    // Captured even when hardware symbols have recorded materials of their own, unlike the casing,
    // leaf and glass numbers.
    captureMaterial(*info, kPartHardware, mHandleMaterial);
}

void door::dropRecordedMaterials()
{
    MaterialObject::dropRecordedMaterials();
    if (MaterialObject* own = materialsOfDoorSymbol(mDoorSymbol)) {
        own->dropRecordedMaterials();
    }
    for (baseSymbol* hardware : mHandleSymbol) {
        if (MaterialObject* own = materialsOfDoorSymbol(hardware)) {
            own->dropRecordedMaterials();
        }
    }
}

void door::registerMaterials(genPlanInfo& defaults)
{
    MaterialObject::registerMaterials(defaults);
    if (MaterialObject* own = materialsOfDoorSymbol(mDoorSymbol)) {
        own->registerMaterials(defaults);
    }
    for (baseSymbol* hardware : mHandleSymbol) {
        if (MaterialObject* own = materialsOfDoorSymbol(hardware)) {
            own->registerMaterials(defaults);
        }
    }
}

// Both codes lead to the one leaf symbol, and the result is null when the door has none.
baseSymbol* door::getPartObjectForCode(char partCode) const
{
    return partCode == '*' || partCode == 'o' ? mDoorSymbol : nullptr;
}

// Codes other than the two that getPartObjectForCode maps to the leaf report unlocked, even on a
// manufacturer-locked door.
bool door::isLockedForPart(char partCode) const
{
    return (partCode == '*' || partCode == 'o') && isManufacturerLocked();
}
